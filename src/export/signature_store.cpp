#include "export/signature_store.h"

#include "export/file_io.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sig {

namespace {

class RealDisk final : public SignatureDisk
{
public:
    std::vector<Item> list(const QString &folder) override
    {
        std::vector<Item> items;
        const QDir dir(folder);
        const QFileInfoList infos =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &info : infos)
            items.push_back({info.fileName(), info.isFile(), info.lastModified().toUTC()});
        return items;
    }

    // Opened without following into a FIFO's wait (O_NONBLOCK), its size looked at before any byte is
    // read, and never more than the cap read, whatever the file does meanwhile.
    Read read(const QString &path, qint64 cap) override
    {
        Read out;
        Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        struct stat info{};
        if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
            out.systemError = errno;
            return out;
        }
        if (!S_ISREG(info.st_mode)) {
            out.notRegular = true;
            return out;
        }
        if (info.st_size > cap) {
            out.tooLarge = true;
            return out;
        }
        out.bytes.resize(qsizetype(info.st_size));
        qsizetype done = 0;
        for (;;) {
            if (done == out.bytes.size())
                out.bytes.resize(std::min<qsizetype>(qsizetype(cap) + 1, done + 4096 + 1));
            const ssize_t got = ::read(fd.get(), out.bytes.data() + done, std::size_t(out.bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                out.systemError = errno;
                out.bytes.clear();
                return out;
            }
            done += got;
            if (got == 0 || done > cap)
                break;
        }
        out.tooLarge = done > cap; // grew while being read
        out.bytes.resize(out.tooLarge ? 0 : done);
        return out;
    }

    WriteOutcome write(const QString &path, const QByteArray &bytes, WritePolicy policy) override
    {
        return WriteToFile(path, bytes, policy);
    }

    int remove(const QString &path) override
    {
        return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
    }

    // QDir says only whether; the last mkdir's errno says why (EACCES when it left none).
    int makeFolder(const QString &folder) override
    {
        errno = 0;
        return QDir().mkpath(folder) ? 0 : (errno != 0 ? errno : EACCES);
    }
};

QString suffix()
{
    return QString::fromLatin1(kSignatureFileSuffix);
}

// Cuts `text` to at most `bytes` bytes of UTF-8, never inside a character.
QString cutToBytes(const QString &text, qsizetype bytes)
{
    QString out;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype size = text.mid(i, length).toUtf8().size();
        if (used + size > bytes)
            break;
        out += text.mid(i, length);
        used += size;
        i += length;
    }
    return out;
}

} // namespace

std::unique_ptr<SignatureDisk> realSignatureDisk()
{
    return std::make_unique<RealDisk>();
}

QString defaultSignaturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/signatures");
}

QString signatureFileStem(const QString &title)
{
    QString stem;
    for (const QChar c : title.simplified()) {
        const bool bad = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                         QStringLiteral("/\\:*?\"<>|").contains(c);
        stem += bad ? QLatin1Char('_') : c;
    }
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1); // a hidden name would not be listed
    stem = cutToBytes(stem, 150).trimmed();
    return stem.isEmpty() ? QStringLiteral("签名") : stem;
}

SignatureStore::SignatureStore(QString folder, std::unique_ptr<SignatureDisk> disk)
    : m_folder(std::move(folder))
    , m_disk(std::move(disk))
{}

QString SignatureStore::pathOf(const QString &fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

StoreEntry SignatureStore::readEntry(const SignatureDisk::Item &item) const
{
    StoreEntry entry;
    entry.fileName = item.name;
    entry.title = item.name.chopped(suffix().size());
    entry.modified = item.modified;
    if (!item.regular) { // a folder, a FIFO, a dangling link: never opened
        entry.problem = EntryProblem::NotRegularFile;
        return entry;
    }
    const SignatureDisk::Read read = m_disk->read(pathOf(item.name), kMaxSignatureFileBytes);
    if (read.notRegular)
        entry.problem = EntryProblem::NotRegularFile;
    else if (read.systemError != 0)
        entry.problem = EntryProblem::CannotRead;
    else if (read.tooLarge)
        entry.problem = EntryProblem::TooLarge;
    entry.systemError = read.systemError;
    if (entry.problem != EntryProblem::None)
        return entry;
    SignatureFileResult decoded = decodeSignatureFile(read.bytes);
    if (!decoded.signature) {
        entry.problem = EntryProblem::BadContent;
        entry.content = decoded.error;
        entry.detail = decoded.detail;
        entry.version = decoded.version;
        return entry;
    }
    entry.title = decoded.signature->title;
    entry.signature = std::move(decoded.signature);
    return entry;
}

std::vector<StoreEntry> SignatureStore::list() const
{
    std::vector<StoreEntry> entries;
    for (const SignatureDisk::Item &item : m_disk->list(m_folder)) {
        if (item.name.startsWith(QLatin1Char('.')) || !item.name.endsWith(suffix()) || item.name == suffix())
            continue;
        entries.push_back(readEntry(item));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const StoreEntry &a, const StoreEntry &b) {
        return a.modified != b.modified ? a.modified > b.modified : a.fileName > b.fileName;
    });
    return entries;
}

StoreResult SignatureStore::save(const QString &title, const SignatureArt &art, const QDateTime &now)
{
    StoreResult result;
    if (const int error = m_disk->makeFolder(m_folder); error != 0) {
        result.outcome = {false, WriteFailure::CannotCreateTemporary, error, OldContent::None, 0};
        return result;
    }
    const QByteArray bytes = encodeSignatureFile({title, now.toUTC(), art});
    const QString stem = signatureFileStem(title);
    // The name is taken only while it is free (the writer's own check), so two saves, or a file
    // made meanwhile, never meet; the next number is tried instead.
    for (int n = 1; n <= 10'000; ++n) {
        result.fileName = (n == 1 ? stem : stem + QStringLiteral("-%1").arg(n)) + suffix();
        result.outcome = m_disk->write(pathOf(result.fileName), bytes, WritePolicy{false, false});
        if (result.outcome.failure != WriteFailure::AlreadyExists)
            break;
    }
    return result;
}

StoreResult SignatureStore::replace(const StoreEntry &entry, const SignatureArt &art, const QDateTime &now)
{
    StoreResult result;
    result.fileName = entry.fileName;
    // Read again just before: the file may have changed since it was listed, and a file that is no
    // signature now is the user's to look at, never to lose.
    const StoreEntry current = readEntry({entry.fileName, true, entry.modified});
    if (!entry.readable() || !current.readable()) {
        result.refusedUnreadable = true;
        return result;
    }
    const QByteArray bytes = encodeSignatureFile({current.signature->title, now.toUTC(), art});
    result.outcome = m_disk->write(pathOf(entry.fileName), bytes, WritePolicy{true, false});
    return result;
}

StoreResult SignatureStore::remove(const StoreEntry &entry)
{
    StoreResult result;
    result.fileName = entry.fileName;
    const int error = m_disk->remove(pathOf(entry.fileName));
    result.outcome.written = error == 0;
    result.outcome.systemError = error;
    result.outcome.failure = error == 0 ? WriteFailure::None : WriteFailure::WriteFailed;
    return result;
}

} // namespace sig
