#include "fonts/fontconfig_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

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

// Whether one of `files` in `folder` was written after `cacheFile`.
bool changedSince(const QByteArray &folder, const QStringList &files, const FcChar8 *cacheFile)
{
    struct stat cacheStatus = {};
    if (::stat(reinterpret_cast<const char *>(cacheFile), &cacheStatus) != 0)
        return true;
    const auto later = [](const timespec &a, const timespec &b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    for (const QString &file : files) {
        struct stat status = {};
        const QByteArray path = folder + '/' + QFile::encodeName(file);
        if (::stat(path.constData(), &status) == 0 && later(status.st_mtim, cacheStatus.st_mtim))
            return true;
    }
    return false;
}

// The folder's cache, made again when one of `files` changed after it was written: fontconfig itself
// checks only the folder's time, which a file overwritten in place leaves as it was.
std::unique_ptr<FcCache, CacheRelease> folderCache(const QByteArray &folder, const QStringList &files, FcConfig *config)
{
    const auto *dir = reinterpret_cast<const FcChar8 *>(folder.constData());
    FcChar8 *cacheFile = nullptr;
    std::unique_ptr<FcCache, CacheRelease> cache(FcDirCacheLoad(dir, config, &cacheFile));
    if (cache && (cacheFile == nullptr || changedSince(folder, files, cacheFile)))
        cache.reset();
    if (cacheFile != nullptr)
        FcStrFree(cacheFile);
    if (!cache)
        cache.reset(FcDirCacheRead(dir, FcTrue, config));
    return cache;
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
    const std::unique_ptr<FcCache, CacheRelease> cache = folderCache(QFile::encodeName(canonical), files, config.get());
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
