#include "fonts/font_file.h"

#include "fonts/font_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QSaveFile>

namespace sig {

namespace {

// The characters of `text` that `font` has no glyph for, each once, white space aside.
QString missingCharacters(const QRawFont &font, const QString &text)
{
    QString missing;
    const QList<uint> characters = text.toUcs4();
    for (const uint ucs4 : characters) {
        if (QChar::isSpace(ucs4) || font.supportsCharacter(ucs4))
            continue;
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&ucs4), 1);
        if (!missing.contains(one))
            missing += one;
    }
    return missing;
}

bool sameBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// Where the copy goes: the source's own name, or that name with a number when another file has it.
// An existing file with the same bytes is the copy already.
QString copyPath(const QDir &folder, const QString &fileName, const QByteArray &bytes)
{
    const QFileInfo name(fileName);
    QString candidate = folder.filePath(fileName);
    for (int n = 2; QFileInfo::exists(candidate) && !sameBytes(candidate, bytes); ++n) {
        const QString numbered = QStringLiteral("%1-%2").arg(name.completeBaseName()).arg(n);
        candidate = folder.filePath(name.suffix().isEmpty() ? numbered : numbered + u'.' + name.suffix());
    }
    return candidate;
}

// The bytes of a font file fit to add, or the reason it is not.
QString readFontBytes(const QString &source, QByteArray &bytes)
{
    const QFileInfo info(source);
    if (!info.exists())
        return QStringLiteral("找不到文件 %1。").arg(source);
    if (!info.isFile())
        return QStringLiteral("%1 不是文件。").arg(source);
    if (info.size() == 0)
        return QStringLiteral("文件是空的，不是字体文件。");
    if (info.size() > kMaxFontFileBytes)
        return QStringLiteral("文件有 %1 MB，字体文件最大 %2 MB。")
            .arg(info.size() / (1024 * 1024))
            .arg(kMaxFontFileBytes / (1024 * 1024));
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件：%1").arg(file.errorString());
    bytes = file.readAll();
    if (bytes.size() != info.size())
        return QStringLiteral("无法读取文件：%1").arg(file.errorString());
    return {};
}

QString writeCopy(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("无法把字体复制到 %1：%2").arg(path, file.errorString());
    return {};
}

// What registering a file came to: its families, or why it was refused.
struct LoadedFile
{
    QStringList families;
    QString refusal;
};

QHash<QString, LoadedFile> &loadedFiles()
{
    static QHash<QString, LoadedFile> loaded; // by absolute path
    return loaded;
}

QString sameFamilyRefusal(const QString &family)
{
    return QStringLiteral("已有名为“%1”的字体（随程序附带或已安装）；再添加同名的字体文件，其他用它的签名也会改变。"
                          "要用这个字体，请在列表中选择它。")
        .arg(family);
}

// Registers a file unless it draws nothing or holds an installed family. The family the file names
// itself is checked before it is registered; other names the font system finds in it only after, and
// such a file is unregistered again (which makes the font system read every added file anew).
LoadedFile registerFile(const QString &path)
{
    const QStringList installed = QFontDatabase::families();
    const QRawFont probe(path, 36);
    if (probe.isValid() && !drawsAnyGlyph(probe))
        return {{}, QStringLiteral("字体“%1”的字形都是空白的（文件可能不完整或已损坏）。").arg(probe.familyName())};
    if (probe.isValid() && installed.contains(probe.familyName(), Qt::CaseInsensitive))
        return {{}, sameFamilyRefusal(probe.familyName())};
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            QFontDatabase::removeApplicationFont(id);
            return {{}, sameFamilyRefusal(family)};
        }
    }
    return {families, {}};
}

} // namespace

bool coversText(const QRawFont &font, const QString &text)
{
    return font.isValid() && missingCharacters(font, text).isEmpty();
}

QStringList loadFontFile(const QString &path, QString *refusal)
{
    QHash<QString, LoadedFile> &loaded = loadedFiles();
    const QString key = QFileInfo(path).absoluteFilePath();
    auto known = loaded.constFind(key);
    if (known == loaded.constEnd())
        known = loaded.insert(key, registerFile(key));
    if (refusal != nullptr)
        *refusal = known->refusal;
    return known->families;
}

QString fontFileHolding(const QString &family)
{
    const QHash<QString, LoadedFile> &loaded = loadedFiles();
    for (auto it = loaded.constBegin(); it != loaded.constEnd(); ++it)
        if (it.value().families.contains(family, Qt::CaseInsensitive))
            return it.key();
    return {};
}

void rememberFontFile(const QString &path, const QStringList &families)
{
    loadedFiles().insert(QFileInfo(path).absoluteFilePath(), {families, {}});
}

AddedFont addFontFile(const QString &source, const QString &text, const QString &folder)
{
    QByteArray bytes;
    if (const QString error = readFontBytes(source, bytes); !error.isEmpty())
        return {{}, {}, error};
    const QRawFont font(bytes, 36);
    if (!font.isValid())
        return {{}, {}, QStringLiteral("这不是可用的字体文件（可用的格式：TTF、OTF、TTC、WOFF、WOFF2）。")};
    if (const QString missing = missingCharacters(font, text); !missing.isEmpty())
        return {{}, {}, QStringLiteral("字体“%1”没有这些字的字形：%2").arg(font.familyName(), missing)};
    if (const QString blank = blankCharacters(font, text); !blank.isEmpty())
        return {{}, {}, QStringLiteral("用字体“%1”写这些字，写出来是空白：%2（文件可能不完整或已损坏）。")
                            .arg(font.familyName(), blank)};
    const QDir dir(folder);
    const bool hadFolder = dir.exists();
    if (!dir.mkpath(QStringLiteral(".")))
        return {{}, {}, QStringLiteral("无法建立字体文件夹 %1。").arg(folder)};
    const QString path = copyPath(dir, QFileInfo(source).fileName(), bytes);
    const bool existed = QFileInfo::exists(path);
    QString error = existed ? QString() : writeCopy(path, bytes);
    QString refusal;
    const QStringList families = error.isEmpty() ? loadFontFile(path, &refusal) : QStringList();
    if (error.isEmpty() && families.isEmpty())
        error = refusal.isEmpty() ? QStringLiteral("字体系统无法载入这个文件。") : refusal;
    if (error.isEmpty())
        return {families.constFirst(), path, {}};
    // Nothing of a failed attempt stays behind, not even a folder made for it.
    if (!existed)
        QFile::remove(path);
    if (!hadFolder)
        QDir().rmdir(folder);
    return {{}, {}, error};
}

} // namespace sig
