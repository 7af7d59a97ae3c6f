#include "cli/batch_input.h"

#include "cli/batch_rows.h"
#include "cli/write_failure_text.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sig {

namespace {

// One read, again when a signal cuts it short or when a pipe left non-blocking by the program that
// made it has nothing yet (then after waiting for it); the bytes read, or -1 with errno set.
qint64 readOnce(int fd, char *data, qint64 maxSize, qint64 offset)
{
    for (;;) {
        const ssize_t got = offset >= 0 ? ::pread(fd, data, std::size_t(maxSize), off_t(offset))
                                        : ::read(fd, data, std::size_t(maxSize));
        if (got >= 0)
            return got;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
                return -1;
        } else if (errno != EINTR) {
            return -1;
        }
    }
}

// A second reader of a regular file, from `start` on, that moves no shared offset (pread).
class FileCopyReader final : public QIODevice
{
public:
    FileCopyReader(int fd, qint64 start)
        : m_fd(fd)
        , m_offset(start)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = readOnce(m_fd, data, maxSize, m_offset);
        if (got < 0)
            setErrorString(systemErrorInEnglish(errno));
        else
            m_offset += got;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    int m_fd;
    qint64 m_offset;
};

} // namespace

BatchInput::~BatchInput()
{
    if (m_owned && m_fd >= 0)
        ::close(m_fd);
}

QString BatchInput::openList(const QString &name)
{
    const bool standardInput = name == QLatin1String("-");
    m_fd = standardInput ? STDIN_FILENO : ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return systemErrorInEnglish(errno);
    m_owned = !standardInput;
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        return systemErrorInEnglish(errno);
    if (S_ISDIR(info.st_mode))
        return systemErrorInEnglish(EISDIR);
    if (S_ISREG(info.st_mode))
        m_start = ::lseek(m_fd, 0, SEEK_CUR);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return {};
}

qint64 BatchInput::countShardRows(const Shard &shard, ExportFormat format) const
{
    if (m_start < 0)
        return -1;
    FileCopyReader copy(m_fd, m_start);
    BatchRowReader reader(copy, {format, false});
    qint64 rows = 0;
    for (BatchRow row; reader.next(row);)
        rows += shard.takes(row.number) ? 1 : 0;
    return rows;
}

qint64 BatchInput::readData(char *data, qint64 maxSize)
{
    const qint64 got = readOnce(m_fd, data, maxSize, -1);
    if (got < 0)
        setErrorString(systemErrorInEnglish(errno));
    return got;
}

} // namespace sig
