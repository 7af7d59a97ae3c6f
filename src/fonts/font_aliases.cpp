#include "fonts/font_aliases.h"

#include "fonts/font_system_stamps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    KeptAliases kept;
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
    if (!known.loaded) {
        known.loaded = true;
        known.kept = readKeptAliases(aliasFile(), currentKey());
    }
    const auto kept = known.kept.byFamily.constFind(family);
    if (kept != known.kept.byFamily.constEnd())
        return *kept;
    const QString alias = askFontconfig(family);
    if (keepable(family) && keepable(alias)) {
        known.kept.byFamily.insert(family, alias);
        writeKeptAliases(aliasFile(), known.kept); // a new answer: once, unless the font system changed
    }
    return alias;
}

KeptAliases readKeptAliases(const QString &path, const QByteArray &key)
{
    KeptAliases aliases{key, {}};
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMostAliasFileBytes)
        return aliases;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.constFirst() != key)
        return aliases;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() == 2 && !fields[0].isEmpty())
            aliases.byFamily.insert(QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]));
    }
    return aliases;
}

bool writeKeptAliases(const QString &path, const KeptAliases &aliases)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    QByteArray bytes = aliases.key + '\n';
    for (auto it = aliases.byFamily.constBegin(); it != aliases.byFamily.constEnd(); ++it)
        bytes += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace sig
