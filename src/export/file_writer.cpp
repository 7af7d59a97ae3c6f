#include "export/file_writer.h"

#include "export/file_io.h"
#include "export/rewrite_recovery.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sig {

namespace {

WriteOutcome failure(WriteFailure kind, int error = 0, OldContent old = OldContent::Untouched)
{
    return {false, kind, error, old, 0};
}

const WriteOutcome kWritten{true, WriteFailure::None, 0, OldContent::Untouched, 0};

// Follows symbolic links until the name is no link: the file itself, or the name it is to get.
// Returns 0 or the error that stopped it.
int resolveLinks(std::string &path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat seen = {};
        if (::lstat(path.c_str(), &seen) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(seen.st_mode))
            return 0;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return errno;
        target.resize(static_cast<std::size_t>(length));
        path = !target.empty() && target.front() == '/' ? target : folderOf(path) + target;
    }
    return ELOOP;
}

// Gives the new file the old one's owner, group and mode; false when the system does not allow it.
bool takeOwnerAndMode(int fd, const struct stat &old)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the change of owner, which clears the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

enum class Replacement { Done, Failed, NotHere };

// The bytes into a temporary file beside the target, flushed, then renamed onto the name: over what
// is there when `replace`, else only while nothing is (AlreadyExists otherwise). NotHere (and nothing
// left behind) when the folder takes no new file or the old file's owner cannot be kept.
Replacement replaceAtomically(const std::string &path, const QByteArray &bytes, const struct stat *old, bool replace,
                              WriteOutcome &outcome)
{
    std::string temporary;
    Descriptor file(createLockedTemporary(path, temporary));
    if (!file.valid()) {
        outcome = failure(WriteFailure::CannotCreateTemporary, errno, OldContent::None);
        return Replacement::NotHere;
    }
    if (old != nullptr && !takeOwnerAndMode(file.get(), *old)) {
        ::unlink(temporary.c_str());
        return Replacement::NotHere;
    }
    // A second descriptor keeps the lock until the file has its name, so that nobody clearing the
    // folder takes it for a dead writer's; the first is closed before, to hear of a failed write.
    const Descriptor lock(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    int error = lock.valid() ? writeAll(file.get(), bytes, 0) : errno;
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    if (error == 0)
        error = file.close();
    if (error == 0 && replace)
        error = ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    else if (error == 0)
        error = renameWithoutReplacing(temporary, path);
    if (error != 0) {
        ::unlink(temporary.c_str());
        outcome = !replace && error == EEXIST ? failure(WriteFailure::AlreadyExists, EEXIST)
                                              : failure(WriteFailure::WriteFailed, error,
                                                        old != nullptr ? OldContent::Untouched : OldContent::None);
        return Replacement::Failed;
    }
    syncFolder(folderOf(path));
    outcome = kWritten;
    return Replacement::Done;
}

WriteOutcome writeNew(const std::string &path, const QByteArray &bytes, bool replace)
{
    WriteOutcome outcome;
    replaceAtomically(path, bytes, nullptr, replace, outcome);
    return outcome;
}

// Puts the old bytes back after a rewrite that failed with `writeError`, and says whether that worked.
WriteOutcome restoreOldBytes(int fd, const QByteArray &old, int writeError)
{
    int error = writeAll(fd, old, 0);
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(old.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    WriteOutcome outcome =
        failure(WriteFailure::WriteFailed, writeError, error == 0 ? OldContent::Restored : OldContent::RestoreFailed);
    outcome.restoreError = error;
    return outcome;
}

// Rewrites the file through its own name, keeping its inode (so its owner, mode and other links). The
// old bytes are read and kept in a recovery file beside it first (rewrite_recovery.h), so that even a
// kill part-way leaves them for the next run to put back, and they are put back at once if the new
// ones cannot all be written. Where no recovery file can be made, nothing is written.
WriteOutcome rewriteInPlace(const std::string &path, const QByteArray &bytes)
{
    Descriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat seen = {};
    int error = !file.valid() ? errno : ::fstat(file.get(), &seen) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(seen.st_mode))
        return failure(WriteFailure::NotRegularFile);
    QByteArray old;
    if (error == 0)
        error = readAll(file.get(), old);
    if (error != 0)
        return failure(WriteFailure::CannotReadOldContent, error);
    Descriptor recovery(-1);
    if (const int kept = keepOldBytes(path, seen, old, bytes, recovery))
        return kept == EBUSY ? failure(WriteFailure::WriteFailed, EBUSY)
                             : failure(WriteFailure::CannotKeepOldCopy, kept);
    error = writeAll(file.get(), bytes, 0);
    if (error == 0 && ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    const WriteOutcome outcome = error == 0 ? kWritten : restoreOldBytes(file.get(), old, error);
    if (outcome.oldContent != OldContent::RestoreFailed)
        dropOldBytes(path, seen); // else it stays, and the next run puts the old bytes back
    return outcome;
}

// The existing regular file at `path` may be written by this user: opening it for writing proves it,
// as the system sees permissions. Fills `seen` with what was opened.
int openForWritingCheck(const std::string &path, struct stat &seen)
{
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid())
        return errno;
    return ::fstat(file.get(), &seen) == 0 ? 0 : errno;
}

WriteOutcome writeOverExisting(const std::string &path, const QByteArray &bytes, const struct stat &found)
{
    if (!S_ISREG(found.st_mode))
        return failure(WriteFailure::NotRegularFile); // never opened: opening a FIFO or a device can block or act
    struct stat old = {};
    if (const int error = openForWritingCheck(path, old))
        return failure(WriteFailure::OpenForWritingRefused, error);
    if (!S_ISREG(old.st_mode))
        return failure(WriteFailure::NotRegularFile);
    // A rewrite in place that a kill cut short left the file part-written: its old bytes go back first.
    if (const int error = settleEarlierRewrite(folderOf(path), old)) {
        if (error == EBUSY) // another writer is rewriting it now
            return failure(WriteFailure::WriteFailed, EBUSY);
        return {false, WriteFailure::WriteFailed, error, OldContent::RestoreFailed, error};
    }
    if (old.st_nlink > 1)
        return rewriteInPlace(path, bytes);
    WriteOutcome outcome;
    if (replaceAtomically(path, bytes, &old, true, outcome) == Replacement::NotHere)
        return rewriteInPlace(path, bytes);
    return outcome;
}

} // namespace

WriteOutcome WriteToFile(const QString &fileName, const QByteArray &bytes, WritePolicy policy)
{
    if (fileName.isEmpty())
        return failure(WriteFailure::NoFileName, 0, OldContent::None);
    if (bytes.isEmpty())
        return failure(WriteFailure::NothingToWrite);
    std::string path = QFile::encodeName(fileName).toStdString();
    if (const int error = policy.followLinks ? resolveLinks(path) : 0)
        return failure(WriteFailure::CannotLookUp, error);
    struct stat found = {};
    if (::lstat(path.c_str(), &found) == 0) {
        if (!policy.replaceExisting)
            return failure(WriteFailure::AlreadyExists, EEXIST);
        if (S_ISLNK(found.st_mode) && !policy.followLinks)
            return writeNew(path, bytes, true); // the link itself is replaced
        return writeOverExisting(path, bytes, found);
    }
    if (errno != ENOENT)
        return failure(WriteFailure::CannotLookUp, errno);
    return writeNew(path, bytes, policy.replaceExisting);
}

} // namespace sig
