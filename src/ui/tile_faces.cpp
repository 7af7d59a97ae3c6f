#include "ui/tile_faces.h"

#include "fonts/font_file.h"
#include "model/tile_set.h"
#include "ui/settings.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

namespace sig {

namespace {

bool usable(const RememberedTileFace &face)
{
    if (face.file.isEmpty())
        return QFontDatabase::hasFamily(face.family);
    return QFileInfo(face.file).isFile() && loadFontFile(face.file).contains(face.family);
}

void remember(int tile, const QString &family, const QString &file)
{
    const std::unique_ptr<QSettings> settings = programSettings();
    RememberedTileFace face = loadTileFace(*settings, tile);
    face.family = family;
    face.file = file;
    saveTileFace(*settings, tile, face);
}

} // namespace

QString fontDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/fonts");
}

void applyRememberedTileFaces(TileSet &tiles)
{
    const std::unique_ptr<QSettings> settings = programSettings();
    for (qint32 k = 1; k <= tiles.TileFonts().count(); ++k) {
        const RememberedTileFace face = loadTileFace(*settings, k);
        tiles.setShrinksToFit(k, face.shrinkToFit);
        if (!face.family.isEmpty() && usable(face))
            tiles.chooseFace(k, {face.family, face.file});
    }
}

void setTileFace(TileSet &tiles, int tile, const QString &family, const QString &file)
{
    tiles.chooseFace(tile, {family, file});
    remember(tile, family, file);
}

void restoreTileFace(TileSet &tiles, int tile)
{
    tiles.chooseFace(tile, {});
    remember(tile, {}, {});
}

void setTileShrinksToFit(TileSet &tiles, int tile, bool on)
{
    tiles.setShrinksToFit(tile, on);
    const std::unique_ptr<QSettings> settings = programSettings();
    RememberedTileFace face = loadTileFace(*settings, tile);
    face.shrinkToFit = on;
    saveTileFace(*settings, tile, face);
}

} // namespace sig
