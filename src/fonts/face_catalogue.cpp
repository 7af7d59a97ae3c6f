#include "fonts/face_catalogue.h"

#include "fonts/face_kinds.h"
#include "fonts/font_record.h"
#include "fonts/font_system_stamps.h"
#include "fonts/fontconfig_cache.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStandardPaths>

#include <array>
#include <utility>
#include <cstdio>

namespace sig {

namespace {


QString face(const char *name)
{
    return QString::fromLatin1(name);
}

// The folder named by SIGNATURE_FONTS_DIR alone when it is set (tests use it to play a broken
// install); else the installed copy first, then the source tree the program was built from.
QStringList fontFolders()
{
    const QString forced = qEnvironmentVariable("SIGNATURE_FONTS_DIR");
    if (!forced.isEmpty())
        return {forced};
    const QString appDir = QCoreApplication::applicationDirPath();
    return {QDir(appDir).filePath(QStringLiteral(SIGNATURE_FONTS_FROM_BIN)), QStringLiteral(SIGNATURE_FONTS_BUILD_DIR)};
}

// The first folder that holds any of the bundled files, or the first folder.
QDir bundledFolder(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const CatalogueFace &bundled : catalogueFaces())
            if (dir.exists(face(bundled.file)))
                return dir;
    }
    return QDir(folders.constFirst());
}

// Whether the tiles' files are registered; font registrations are one per process, and so is this.
struct Registration
{
    QMutex guard;   // of `done`
    QMutex loading; // one thread registers, the others wait for it
    bool done = false;
    bool onlyWhenAsked = false; // registerTileFacesOnlyWhenAsked: ensureTileFaces leaves them alone
    QStringList fromCache;      // tile files fontconfig knows from its cache, before the font list was read
    bool cacheAsked = false;    // registerTileFacesFromCache ran: fontconfig would list a pattern twice
};

Registration &registration()
{
    static Registration state;
    return state;
}

// The tiles' bundled files that are not in the folder they are looked for in.
QStringList absentTileFiles()
{
    const QDir dir = bundledFolder(fontFolders());
    QStringList absent;
    for (const BundledFace &bundled : bundledFaces())
        if (!dir.exists(face(bundled.file)))
            absent.append(face(bundled.file));
    return absent;
}

QStringList &missingFiles()
{
    static QStringList missing;
    return missing;
}

// Said once however often the faces are installed: a broken install is one fact, not one per call.
void reportMissingFiles(const QStringList &missing, const QStringList &folders)
{
    static bool reported = false;
    if (missing.isEmpty() || reported)
        return;
    reported = true;
    const QString text = QStringLiteral("签名设计：找不到随程序附带的字体文件 %1（查找位置：%2），"
                                        "用到它们的签名改用其他字体。\n")
                             .arg(missing.join(QStringLiteral("、")), folders.join(QStringLiteral("、")));
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// The bundled file of the face meant to stand in for `requested`, if that is one.
QString standInFile(const QString &requested)
{
    for (const FaceSubstitution &entry : faceSubstitutions()) {
        if (requested != QString::fromUtf16(entry.requested) || entry.substitutes.isEmpty())
            continue;
        for (const BundledFace &bundled : bundledFaces())
            if (entry.substitutes.constFirst() == face(bundled.family))
                return face(bundled.file);
    }
    return {};
}

} // namespace


std::span<const FaceSubstitution> faceSubstitutions()
{
    // No free seal-script face exists; ZCOOL XiaoWei's engraved, antique strokes stand closest. The
    // hard-pen running hand has its own free face in Long Cang, whose few missing rare characters
    // come from the next cursive faces rather than from a body-text face. The caption's Song face is
    // a serif that is already loaded for the desktop: at 9 points it reads as the Song it stands for.
    static const std::array<FaceSubstitution, 7> table = {{
        {u"方正小篆体", {face("ZCOOL XiaoWei"), face("Noto Serif CJK SC"), face("AR PL UMing CN")}},
        {u"方正黄草简体", {face("Liu Jian Mao Cao"), face("Zhi Mang Xing")}},
        {u"方正硬笔行书简体",
         {face("Long Cang"), face("Zhi Mang Xing"), face("Ma Shan Zheng"), face("LXGW WenKai"), face("AR PL UKai CN")},
         true},
        {u"叶根友签名体", {face("Zhi Mang Xing"), face("Liu Jian Mao Cao")}},
        {u"华文行楷", {face("Great Vibes"), face("Dancing Script")}},
        {u"华文隶书", {face("Dancing Script"), face("Great Vibes")}},
        {u"宋体", {face("Noto Serif CJK SC"), face("AR PL UMing CN"), face("Noto Sans CJK SC")}},
    }};
    return table;
}

std::span<const BundledFace> bundledFaces()
{
    static constexpr std::array<BundledFace, 7> files = {{
        {"ZCOOL XiaoWei", "ZCOOLXiaoWei-Regular.ttf"},
        {"Liu Jian Mao Cao", "LiuJianMaoCao-Regular.ttf"},
        {"Long Cang", "LongCang-Regular.ttf"},
        {"Zhi Mang Xing", "ZhiMangXing-Regular.ttf"},
        {"Ma Shan Zheng", "MaShanZheng-Regular.ttf"},
        {"Great Vibes", "GreatVibes-Regular.ttf"},
        {"Dancing Script", "DancingScript-Regular.ttf"},
    }};
    return files;
}

QStringList bundledFontFiles()
{
    const QDir dir = bundledFolder(fontFolders());
    QStringList files;
    for (const CatalogueFace &bundled : catalogueFaces())
        if (dir.exists(face(bundled.file)))
            files.append(dir.filePath(face(bundled.file)));
    return files;
}

void installFaceSubstitutions()
{
    for (const FaceSubstitution &entry : faceSubstitutions()) {
        QFont::insertSubstitutions(QString::fromUtf16(entry.requested), entry.substitutes);
        if (entry.fillGaps)
            fillGapsFromSubstitutes(QString::fromUtf16(entry.requested));
    }
}

int installTileFaces()
{
    const int loaded = loadTileFaces();
    reportMissingFiles(missingFiles(), fontFolders());
    return loaded;
}

QStringList bundledFontFolders()
{
    return fontFolders();
}

int loadTileFaces()
{
    const QDir dir = bundledFolder(fontFolders());
    int loaded = 0;
    QStringList missing;
    for (const BundledFace &bundled : bundledFaces()) {
        const QString file = face(bundled.file);
        if (registeredFromCache(file) ||
            (dir.exists(file) && QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0))
            ++loaded;
        else
            missing.append(file);
    }
    installFaceSubstitutions();
    // A face resolved before these files were there must be looked for again.
    forgetInstalledFamilies();
    missingFiles() = missing;
    Registration &state = registration();
    const QMutexLocker lock(&state.guard);
    state.done = true;
    return loaded;
}

void ensureTileFaces()
{
    Registration &state = registration();
    {
        const QMutexLocker lock(&state.guard);
        if (state.done || state.onlyWhenAsked)
            return;
    }
    // Registration on first use happens on the thread that draws first; the window draws on its own.
    const QMutexLocker lock(&state.loading);
    if (!tileFacesRegistered())
        installTileFaces();
}

bool tileFacesRegistered()
{
    Registration &state = registration();
    const QMutexLocker lock(&state.guard);
    return state.done;
}

void registerTileFacesOnlyWhenAsked()
{
    Registration &state = registration();
    const QMutexLocker lock(&state.guard);
    state.onlyWhenAsked = true;
}

void noteMissingTileFaces()
{
    installFaceSubstitutions();
    if (tileFacesRegistered())
        return;
    missingFiles() = absentTileFiles();
    reportMissingFiles(missingFiles(), fontFolders());
}

void registerTileFacesFromCache()
{
    {
        Registration &state = registration();
        const QMutexLocker lock(&state.guard);
        if (std::exchange(state.cacheAsked, true))
            return;
    }
    const QDir dir = bundledFolder(fontFolders());
    QStringList present;
    for (const BundledFace &bundled : bundledFaces())
        if (dir.exists(face(bundled.file)))
            present.append(face(bundled.file));
    const QString cacheFolder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("fontconfig"));
    const QStringList added = addFontsFromFolderCache(dir.path(), present, cacheFolder);
    Registration &state = registration();
    const QMutexLocker lock(&state.guard);
    state.fromCache += added;
}

bool registeredFromCache(const QString &fileName)
{
    Registration &state = registration();
    const QMutexLocker lock(&state.guard);
    return state.fromCache.contains(fileName);
}

bool tileFacesFromCache()
{
    const QDir dir = bundledFolder(fontFolders());
    for (const BundledFace &bundled : bundledFaces())
        if (dir.exists(face(bundled.file)) && !registeredFromCache(face(bundled.file)))
            return false;
    return true;
}

void removeAllRegisteredFaces()
{
    // The toolkit clears fontconfig's application fonts with its own: the cached ones go too.
    QFontDatabase::removeAllApplicationFonts();
    Registration &state = registration();
    const QMutexLocker lock(&state.guard);
    state.fromCache.clear();
}

QByteArrayList tileFaceFileStamps()
{
    const QDir dir = bundledFolder(fontFolders());
    QByteArrayList stamps;
    for (const BundledFace &bundled : bundledFaces())
        stamps.append(fileStamp(QFile::encodeName(QFileInfo(dir.filePath(face(bundled.file))).absoluteFilePath())));
    return stamps;
}

const QStringList &missingBundledFiles()
{
    return missingFiles();
}

QString faceDescription(const QString &requested, const QFont &font)
{
    ensureTileFaces();
    const QString drawn = QFontInfo(font).family();
    if (drawn.compare(requested, Qt::CaseInsensitive) == 0)
        return requested;
    QString description = requested + QStringLiteral(" → ") + drawn;
    const QString file = missingFiles().isEmpty() ? QString() : standInFile(requested);
    if (!file.isEmpty() && missingFiles().contains(file))
        description += QStringLiteral("（缺少字体文件 %1）").arg(file);
    return description;
}

} // namespace sig
