#include "fonts/font_aliases.h"

#include "fonts/font_system_stamps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>

namespace sig {

namespace {

constexpr qint64 kMostAliasFileBytes = 1 << 20;

struct KnownAliases
{
    QMutex guard;
    bool loaded = false;
    QByteArray key; // what the kept answers were asked under
    QHash<QString, QString> byFamily;
};

KnownAliases &knownAliases()
{
    static KnownAliases known;
    return known;
}

QString aliasFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("font-aliases"));
}

QByteArray currentKey()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(fontSystemStamps().join('\n'));
    hash.addData(QByteArrayView("\nQt "));
    hash.addData(QByteArrayView(qVersion()));
    return hash.result().toHex();
}

// The file: the key on the first line, then "family<TAB>alias" lines, UTF-8. Anything else, or another
// key, and the file is ignored (and written anew with the next answer).
void load(KnownAliases &known)
{
    known.loaded = true;
    known.key = currentKey();
    QFile file(aliasFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostAliasFileBytes)
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.constFirst() != known.key)
        return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() == 2)
            known.byFamily.insert(QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]));
    }
}

void save(const KnownAliases &known)
{
    const QString path = aliasFile();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return;
    QByteArray bytes = known.key + '\n';
    for (auto it = known.byFamily.constBegin(); it != known.byFamily.constEnd(); ++it)
        bytes += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

// What the toolkit's font database does for QFontDatabase::hasFamily on fontconfig.
QString askFontconfig(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    if (pattern == nullptr)
        return family;
    const QByteArray name = family.toUtf8();
    if (!name.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcChar8 *first = nullptr;
    FcPatternGetString(pattern, FC_FAMILY, 0, &first);
    const QString resolved = QString::fromUtf8(reinterpret_cast<const char *>(first));
    FcPatternDestroy(pattern);
    return resolved;
}

bool keepable(const QString &family)
{
    return !family.contains(QLatin1Char('\t')) && !family.contains(QLatin1Char('\n'));
}

} // namespace

QString familyAliasOf(const QString &family)
{
    KnownAliases &known = knownAliases();
    const QMutexLocker lock(&known.guard);
    if (!known.loaded)
        load(known);
    const auto kept = known.byFamily.constFind(family);
    if (kept != known.byFamily.constEnd())
        return *kept;
    const QString alias = askFontconfig(family);
    if (keepable(family) && keepable(alias)) {
        known.byFamily.insert(family, alias);
        save(known);
    }
    return alias;
}

} // namespace sig
