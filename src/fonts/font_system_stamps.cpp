#include "fonts/font_system_stamps.h"

#include <QDir>
#include <QFile>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

namespace sig {

namespace {

void appendEach(QList<QByteArray> &paths, FcStrList *list)
{
    if (list == nullptr)
        return;
    for (FcChar8 *entry = FcStrListNext(list); entry != nullptr; entry = FcStrListNext(list))
        paths.append(QByteArray(reinterpret_cast<const char *>(entry)));
    FcStrListDone(list);
}

// The version of the FreeType library loaded, which may differ from the one built against.
QByteArray freeTypeVersion()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return "FreeType unknown";
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return "FreeType " + QByteArray::number(major) + '.' + QByteArray::number(minor) + '.' + QByteArray::number(patch);
}

// Where 50-user.conf and the environment make fontconfig look for a user's configuration: absent
// places are stamped too, so that one appearing is seen.
QList<QByteArray> userConfigurationPlaces()
{
    const QByteArray home = QFile::encodeName(QDir::homePath());
    QByteArray config = qgetenv("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = home + "/.config";
    QList<QByteArray> places{config, config + "/fontconfig", config + "/fontconfig/fonts.conf",
                             config + "/fontconfig/conf.d", home + "/.fonts.conf", home + "/.fonts.conf.d"};
    for (const char *variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
        if (qEnvironmentVariableIsSet(variable))
            places.append(qgetenv(variable));
    return places;
}

} // namespace

QByteArray fileStamp(const QByteArray &path)
{
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0)
        return path + " missing";
    return path + ' ' + QByteArray::number(qint64(status.st_size)) + ' ' +
           QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(status.st_mtim.tv_nsec));
}

QByteArrayList fontSystemStamps()
{
    // The configuration Qt's font database uses; its start reads every folder's cache and finds the
    // folders below the configured ones, so the lists hold them all.
    FcConfig *config = FcConfigGetCurrent();
    QList<QByteArray> paths;
    appendEach(paths, FcConfigGetFontDirs(config));
    appendEach(paths, FcConfigGetConfigFiles(config));
    appendEach(paths, FcConfigGetConfigDirs(config));
    paths += userConfigurationPlaces();
    QByteArrayList stamps{freeTypeVersion(), "fontconfig " + QByteArray::number(FcGetVersion())};
    for (const QByteArray &path : paths)
        stamps.append(fileStamp(path));
    return stamps;
}

} // namespace sig
