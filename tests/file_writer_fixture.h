#pragma once

// What the file writer's tests share: reading and making files, what a folder holds, a file-size
// limit, and the old and new contents they write.

#include "export/file_writer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

inline struct stat statOf(const QString &path, bool followLinks = true)
{
    struct stat seen = {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &seen) : ::lstat(name.constData(), &seen)) != 0)
        seen.st_mode = 0;
    return seen;
}

// Why a write failed, for a failing check's message.
inline QByteArray whyNot(const sig::WriteOutcome &outcome)
{
    return "failure " + QByteArray::number(int(outcome.failure)) + ": " + std::strerror(outcome.systemError);
}

// What the tests start from, and what they write.
inline const QByteArray kOld = QByteArray("an older picture the user wants to keep\n").repeated(100);
inline const QByteArray kNew = QByteArray("BM") + QByteArray(324052, '\x5a');

// Makes writes in this process fail with EFBIG beyond `bytes`, as a full disk would end them, until
// destroyed. The hard limit stays, so the soft one can be raised back.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_kept);
        const rlimit lowered{bytes, m_kept.rlim_max};
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_kept);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_kept{};
    bool m_active = false;
};
