#pragma once

#include "export/signature_store.h"

#include <QSet>

// The real disk, except that the files named in `unreadable` cannot be read (EACCES), as a file
// of another user's would be: the tests run as root in CI, where every file can be read.
class FakeSignatureDisk final : public sig::SignatureDisk
{
public:
    explicit FakeSignatureDisk(QSet<QString> unreadable)
        : m_real(sig::realSignatureDisk())
        , m_unreadable(std::move(unreadable))
    {}

    std::vector<Item> list(const QString &folder) override { return m_real->list(folder); }
    Read read(const QString &path, qint64 cap) override
    {
        if (m_unreadable.contains(path.section(QLatin1Char('/'), -1)))
            return {{}, EACCES, false, false};
        return m_real->read(path, cap);
    }
    sig::WriteOutcome write(const QString &path, const QByteArray &bytes, sig::WritePolicy policy) override
    {
        return m_real->write(path, bytes, policy);
    }
    int remove(const QString &path) override { return m_real->remove(path); }
    int makeFolder(const QString &folder) override { return m_real->makeFolder(folder); }

private:
    std::unique_ptr<sig::SignatureDisk> m_real;
    QSet<QString> m_unreadable;
};
