#include "export/file_io.h"

#include "export/writer_files.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sig {

namespace {

// How old a file of a writer whose lock cannot tell (another kernel's, or no locks at all) must be
// before it is taken for a dead writer's: far longer than any write takes.
constexpr std::time_t kSafeAgeSeconds = 24 * 60 * 60;

// Written by a kernel that boot ids tell apart and that none could be found for.
constexpr char kUnknownBoot[] = "00000000";

// Whether `name` still names the file open as `fd`: someone clearing the folder may have removed it
// in the moment between its creation and its lock.
bool stillNamed(int fd, const std::string &name)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
           opened.st_dev == named.st_dev;
}

} // namespace

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int Descriptor::close()
{
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int Descriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void Descriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string &path)
{
    return path.substr(folderOf(path).size());
}

int writeAll(int fd, const QByteArray &bytes, off_t offset)
{
    const char *next = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, next, left, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        next += written;
        left -= static_cast<std::size_t>(written);
        offset += written;
    }
    return 0;
}

int readAll(int fd, QByteArray &bytes)
{
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        bytes.append(buffer, got);
        offset += got;
    }
}

void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int renameWithoutReplacing(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // NFS, for one, renames only over whatever is there; a link is never made over anything.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str()); // if it stays, it is one more name of the same complete file, cleared later
    return 0;
}

int createLockedTemporary(const std::string &path, std::string &name)
{
    const std::string folder = folderOf(path);
    const QByteArray target = QByteArray::fromStdString(nameOf(path));
    const WriterStamp writer = thisWriter();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const quint32 random = QRandomGenerator::global()->generate();
        name = folder + temporaryFileName(target, writer, random).toStdString();
        Descriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (!file.valid()) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Where the file system has no locks, the file goes unlocked: clearing then waits a day.
        const bool taken = ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!taken && stillNamed(file.get(), name))
            return file.release();
        // Someone clearing the folder had it first and removes it: another name.
    }
    errno = EEXIST;
    return -1;
}

bool writerIsGone(int fd, const QByteArray &boot, const struct stat &seen)
{
    const bool olderThanAnyWrite = std::time(nullptr) - seen.st_mtime > kSafeAgeSeconds;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK && olderThanAnyWrite;
    const QByteArray here = thisWriter().boot;
    // Another kernel's lock may not reach this one (a network folder mounted without locks).
    return (boot == here && here != kUnknownBoot) || olderThanAnyWrite;
}

} // namespace sig
