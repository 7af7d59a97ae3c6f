#include "fonts/fontconfig_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace sig {

namespace {

struct ConfigRelease
{
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
struct CacheRelease
{
    void operator()(FcCache *cache) const { FcDirCacheUnload(cache); }
};
struct SetRelease
{
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};

// A configuration that names only where the cache is kept. Without any rule of the system's
// configuration, the patterns read are the files' own, as the toolkit's registration of a file makes
// them, and the cache can only be written into `cacheFolder`.
std::unique_ptr<FcConfig, ConfigRelease> cacheOnlyConfig(const QString &cacheFolder)
{
    std::unique_ptr<FcConfig, ConfigRelease> config(FcConfigCreate());
    const QByteArray text =
        "<fontconfig><cachedir>" + QFile::encodeName(cacheFolder.toHtmlEscaped()) + "</cachedir></fontconfig>";
    if (!config ||
        !FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8 *>(text.constData()), FcFalse))
        return {};
    return config;
}

// The current configuration's application fonts, made if there are none yet (an empty set is only
// made by adding a file, so a file that cannot exist is added, as the toolkit does itself).
FcFontSet *applicationFonts()
{
    FcFontSet *set = FcConfigGetFonts(nullptr, FcSetApplication);
    if (set == nullptr) {
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(":/non-existent"));
        set = FcConfigGetFonts(nullptr, FcSetApplication);
    }
    return set;
}

QString patternFileName(FcPattern *pattern)
{
    FcChar8 *file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return {};
    return QFileInfo(QFile::decodeName(reinterpret_cast<const char *>(file))).fileName();
}

} // namespace

QStringList addFontsFromFolderCache(const QString &folder, const QStringList &files, const QString &cacheFolder)
{
    // One spelling of the folder, one cache file: fontconfig names the cache after the path as given.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || !QDir().mkpath(cacheFolder))
        return {};
    const std::unique_ptr<FcConfig, ConfigRelease> config = cacheOnlyConfig(cacheFolder);
    if (!config)
        return {};
    const QByteArray path = QFile::encodeName(canonical);
    const std::unique_ptr<FcCache, CacheRelease> cache(
        FcDirCacheRead(reinterpret_cast<const FcChar8 *>(path.constData()), FcFalse, config.get()));
    const std::unique_ptr<FcFontSet, SetRelease> cached(cache ? FcCacheCopySet(cache.get()) : nullptr);
    FcFontSet *application = cached ? applicationFonts() : nullptr;
    if (application == nullptr)
        return {};
    QStringList added;
    for (int k = 0; k < cached->nfont; ++k) {
        FcPattern *pattern = cached->fonts[k];
        const QString name = patternFileName(pattern);
        if (!files.contains(name))
            continue;
        FcPatternReference(pattern); // the application set owns what it is given
        if (!FcFontSetAdd(application, pattern)) {
            FcPatternDestroy(pattern);
            continue;
        }
        if (!added.contains(name))
            added.append(name);
    }
    return added;
}

} // namespace sig
