#include "export/rewrite_recovery.h"

#include <QHash>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sig {

namespace {

// The header's first line; then "key value" lines, an empty line, and the old bytes to the end:
//     boot 3f9a1c2e / pid 4242 / file <the file's name, percent-encoded> / inode <n> /
//     old <size> / new <size> / chunks <16 hex digits for each kChunk bytes of the new content>
const QByteArray kHeading = QByteArrayLiteral("signature-designer recovery");
constexpr qsizetype kChunk = 4096;
constexpr qsizetype kDigestLength = 16;

struct Recovery
{
    QByteArray boot;
    QByteArray fileName;
    quint64 inode = 0;
    qsizetype newSize = 0;
    QByteArray chunks; // kDigestLength hex digits per chunk of the new content
    QByteArray old;
};

// FNV-1a: the same digest on every machine and in every run.
QByteArray digest(const char *bytes, qsizetype size)
{
    quint64 hash = 14695981039346656037ULL;
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ULL;
    return QByteArray::number(hash, 16).rightJustified(kDigestLength, '0');
}

QByteArray chunkDigests(const QByteArray &bytes)
{
    QByteArray digests;
    for (qsizetype at = 0; at < bytes.size(); at += kChunk)
        digests += digest(bytes.constData() + at, std::min(kChunk, bytes.size() - at));
    return digests;
}

QByteArray recoveryContent(const std::string &path, const struct stat &file, const QByteArray &old,
                           const QByteArray &bytes)
{
    const WriterStamp writer = thisWriter();
    return kHeading + "\nboot " + writer.boot + "\npid " + QByteArray::number(writer.pid) + "\nfile " +
           QByteArray::fromStdString(nameOf(path)).toPercentEncoding() + "\ninode " +
           QByteArray::number(quint64(file.st_ino)) + "\nold " + QByteArray::number(old.size()) + "\nnew " +
           QByteArray::number(bytes.size()) + "\nchunks " + chunkDigests(bytes) + "\n\n" + old;
}

std::optional<Recovery> parseRecovery(const QByteArray &content)
{
    const qsizetype end = content.indexOf("\n\n");
    const QList<QByteArray> lines = content.left(std::max<qsizetype>(end, 0)).split('\n');
    if (end < 0 || lines.constFirst() != kHeading)
        return std::nullopt;
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype space = line.indexOf(' ');
        fields.insert(line.left(space), space < 0 ? QByteArray() : line.mid(space + 1));
    }
    Recovery kept;
    bool inode = false, oldSize = false, newSize = false;
    kept.boot = fields.value("boot");
    kept.fileName = QByteArray::fromPercentEncoding(fields.value("file"));
    kept.inode = fields.value("inode").toULongLong(&inode);
    kept.newSize = fields.value("new").toLongLong(&newSize);
    kept.chunks = fields.value("chunks");
    kept.old = content.mid(end + 2);
    const qsizetype chunks = (kept.newSize + kChunk - 1) / kChunk;
    if (!inode || !newSize || !(fields.value("old").toLongLong(&oldSize) == kept.old.size() && oldSize) ||
        kept.fileName.isEmpty() || kept.fileName.contains('/') || kept.chunks.size() != chunks * kDigestLength)
        return std::nullopt;
    return kept;
}

// Whether the chunk `index` of `now` holds the new content's bytes there, whole.
bool holdsNewChunk(const QByteArray &now, const Recovery &kept, qsizetype index)
{
    const qsizetype at = index * kChunk;
    const qsizetype length = std::min(kChunk, kept.newSize - at);
    return length > 0 && at + length <= now.size() &&
           digest(now.constData() + at, length) == kept.chunks.mid(index * kDigestLength, kDigestLength);
}

// Whether `now` is what a rewrite of the old bytes into the new ones leaves when it stops part-way:
// the new bytes up to some point (whole chunks, then the chunk it stopped in), the old bytes after
// it, at a length the rewrite passes through (the old one, the new one, or between them while the file
// grows). All of the new bytes at their own length is a finished rewrite, not a part-written one.
bool leftPartWritten(const QByteArray &now, const Recovery &kept)
{
    const qsizetype length = now.size(), oldSize = kept.old.size();
    if (now == kept.old)
        return false; // not begun
    if (length != oldSize && length != kept.newSize && !(oldSize < length && length <= kept.newSize))
        return false;
    qsizetype index = 0;
    while (holdsNewChunk(now, kept, index))
        ++index;
    if (length == kept.newSize && index * kChunk >= length)
        return false; // finished
    // Past the chunk it stopped in, the old bytes.
    const qsizetype after = std::min(length, (index + 1) * kChunk);
    return after == length || (length <= oldSize && now.mid(after) == kept.old.mid(after, length - after));
}

// Puts the old bytes back into the file the recovery file was made for, when it is still part-written.
// Returns 0 or the errno that stopped it; `result` says which.
int putBack(const std::string &folder, const Recovery &kept, SettledRewrite::Result &result)
{
    result = SettledRewrite::Result::LeftAsItIs;
    const std::string path = folder + kept.fileName.toStdString();
    Descriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid())
        return errno == ENOENT || errno == ELOOP ? 0 : errno; // gone, or a link now: another file
    struct stat seen = {};
    if (::fstat(file.get(), &seen) != 0)
        return errno;
    QByteArray now;
    if (!S_ISREG(seen.st_mode) || quint64(seen.st_ino) != kept.inode)
        return 0;
    if (const int error = readAll(file.get(), now))
        return error;
    if (!leftPartWritten(now, kept))
        return 0;
    int error = writeAll(file.get(), kept.old, 0);
    if (error == 0 && ::ftruncate(file.get(), static_cast<off_t>(kept.old.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    if (error == 0)
        result = SettledRewrite::Result::PutBack;
    return error;
}

} // namespace

int keepOldBytes(const std::string &path, const struct stat &file, const QByteArray &old, const QByteArray &bytes,
                 Descriptor &recovery)
{
    const std::string folder = folderOf(path);
    std::string staging;
    Descriptor copy(createLockedTemporary(path, staging));
    if (!copy.valid())
        return errno;
    int error = writeAll(copy.get(), recoveryContent(path, file, old, bytes), 0);
    if (error == 0 && ::fsync(copy.get()) != 0)
        error = errno;
    // Under its own name only when none is there: another writer's recovery file says it is at work.
    if (error == 0)
        error = renameWithoutReplacing(staging, folder + recoveryFileName(quint64(file.st_ino)).toStdString());
    if (error != 0) {
        ::unlink(staging.c_str());
        return error == EEXIST ? EBUSY : error;
    }
    syncFolder(folder); // the recovery file is there, on the disk, before the file changes
    recovery.reset(copy.release());
    return 0;
}

void dropOldBytes(const std::string &path, const struct stat &file)
{
    ::unlink((folderOf(path) + recoveryFileName(quint64(file.st_ino)).toStdString()).c_str());
}

int settleEarlierRewrite(const std::string &folder, const struct stat &file)
{
    const QByteArray name = recoveryFileName(quint64(file.st_ino));
    struct stat seen = {};
    if (::lstat((folder + name.toStdString()).c_str(), &seen) != 0)
        return 0; // the usual case, found out in one look-up
    bool atWork = false;
    const std::optional<SettledRewrite> settled = settleRecoveryFile(folder, name, atWork);
    return atWork ? EBUSY : settled ? settled->error : 0;
}

std::optional<SettledRewrite> settleRecoveryFile(const std::string &folder, const QByteArray &name, bool &atWork)
{
    atWork = false;
    const std::string path = folder + name.toStdString();
    Descriptor recovery(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat seen = {};
    QByteArray content;
    if (!recovery.valid() || ::fstat(recovery.get(), &seen) != 0 || !S_ISREG(seen.st_mode) ||
        readAll(recovery.get(), content) != 0)
        return std::nullopt;
    // A recovery file gets its name complete: what cannot be read as one is left for the user to see.
    const std::optional<Recovery> kept = parseRecovery(content);
    if (!kept)
        return std::nullopt;
    if (!writerIsGone(recovery.get(), kept->boot, seen)) {
        atWork = true;
        return std::nullopt;
    }
    SettledRewrite settled{kept->fileName, name, SettledRewrite::Result::LeftAsItIs, 0};
    settled.error = putBack(folder, *kept, settled.result);
    if (settled.error != 0) {
        settled.result = SettledRewrite::Result::Failed; // the recovery file stays for the next try
        return settled;
    }
    ::unlink(path.c_str());
    syncFolder(folder);
    return settled;
}

} // namespace sig
