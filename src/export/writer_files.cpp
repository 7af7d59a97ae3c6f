#include "export/writer_files.h"

#include "export/file_io.h"
#include "export/rewrite_recovery.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace sig {

namespace {

const QByteArray kTemporaryMarker = QByteArrayLiteral(".signature-designer-tmp-");
const QByteArray kRecoveryMarker = QByteArrayLiteral(".signature-designer-recovery-");
constexpr qsizetype kNameMax = 255; // bytes in a file name, on every common Linux file system

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f');
}
bool isBase36(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z');
}
bool allOf(const QByteArray &text, qsizetype least, qsizetype most, bool (*accepted)(char))
{
    return text.size() >= least && text.size() <= most && std::all_of(text.begin(), text.end(), accepted);
}

// The boot a temporary file's name gives, "<boot>-<pid>-<random>" after the marker; empty when the
// name is no temporary file's.
QByteArray temporaryBoot(const QByteArray &name)
{
    const qsizetype marker = name.lastIndexOf(kTemporaryMarker);
    if (!name.startsWith('.') || marker < 2) // a dot and at least one byte of the target before it
        return {};
    const QList<QByteArray> parts = name.mid(marker + kTemporaryMarker.size()).split('-');
    if (parts.size() != 3 || !allOf(parts[0], 8, 8, isHex) || !allOf(parts[1], 1, 10, isDigit) ||
        !allOf(parts[2], 1, 7, isBase36))
        return {};
    return parts[0];
}

// At most `most` bytes of `name`, never half of a UTF-8 character.
QByteArray cutAtCharacter(const QByteArray &name, qsizetype most)
{
    if (name.size() <= most)
        return name;
    qsizetype end = std::max<qsizetype>(most, 0);
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.left(end);
}

// 8 hex digits of the running kernel's boot id: a new one at every boot, and another on every machine.
QByteArray bootTag()
{
    QFile bootId(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!bootId.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("00000000");
    const QByteArray tag = bootId.readAll().replace('-', QByteArray()).left(8);
    return allOf(tag, 8, 8, isHex) ? tag : QByteArrayLiteral("00000000");
}

// Removes the temporary file `name` in `folder` (with its final slash) if its writer is gone.
bool removeIfGone(const std::string &folder, const QByteArray &name)
{
    const std::string path = folder + name.toStdString();
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat seen = {};
    if (!file.valid() || ::fstat(file.get(), &seen) != 0 || !S_ISREG(seen.st_mode) ||
        !writerIsGone(file.get(), temporaryBoot(name), seen))
        return false;
    struct stat named = {};
    if (::lstat(path.c_str(), &named) != 0 || named.st_ino != seen.st_ino || named.st_dev != seen.st_dev)
        return false;
    return ::unlink(path.c_str()) == 0;
}

// The names in `folder` that are the writer's files.
QList<QByteArray> writerFilesIn(const std::string &folder)
{
    QList<QByteArray> names;
    const std::unique_ptr<DIR, int (*)(DIR *)> entries(::opendir(folder.c_str()), &::closedir);
    if (!entries)
        return names;
    while (const dirent *entry = ::readdir(entries.get())) {
        const QByteArray name(entry->d_name);
        if (writerFileKind(name) != WriterFileKind::None)
            names.append(name);
    }
    return names;
}

} // namespace

WriterFileKind writerFileKind(const QByteArray &name)
{
    if (!temporaryBoot(name).isEmpty())
        return WriterFileKind::Temporary;
    if (name.startsWith(kRecoveryMarker) && allOf(name.mid(kRecoveryMarker.size()), 1, 20, isDigit))
        return WriterFileKind::Recovery;
    return WriterFileKind::None;
}

WriterStamp thisWriter()
{
    static const QByteArray boot = bootTag(); // the same for the life of the process
    return {boot, qint64(::getpid())};
}

QByteArray temporaryFileName(const QByteArray &target, const WriterStamp &writer, quint32 random)
{
    const QByteArray stamp =
        kTemporaryMarker + writer.boot + '-' + QByteArray::number(writer.pid) + '-' + QByteArray::number(random, 36);
    return '.' + cutAtCharacter(target, kNameMax - 1 - stamp.size()) + stamp;
}

QByteArray recoveryFileName(quint64 inode)
{
    return kRecoveryMarker + QByteArray::number(inode);
}

ClearedFolder clearAbandonedWriterFiles(const QString &folder)
{
    std::string base = QFile::encodeName(folder).toStdString();
    if (!base.empty() && base.back() != '/')
        base += '/';
    ClearedFolder cleared;
    // The names are read first: removing entries while the folder is read may make it skip others.
    for (const QByteArray &name : writerFilesIn(base.empty() ? std::string(".") : base)) {
        if (writerFileKind(name) == WriterFileKind::Temporary) {
            cleared.temporariesRemoved += removeIfGone(base, name) ? 1 : 0;
            continue;
        }
        bool atWork = false;
        if (const std::optional<SettledRewrite> settled = settleRecoveryFile(base, name, atWork))
            cleared.rewrites.append(*settled);
    }
    return cleared;
}

} // namespace sig
