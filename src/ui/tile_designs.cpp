#include "ui/tile_designs.h"

#include "fonts/face_catalogue.h"
#include "fonts/face_kinds.h"
#include "fonts/font_file.h"
#include "fonts/gallery.h"
#include "model/tile_set.h"
#include "ui/settings.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

// A face name the tiles ask for (a commercial face or 宋体): drawn by its stand-ins when it is missing.
bool isRequestedFace(const QString &face)
{
    const auto faces = faceSubstitutions();
    return std::any_of(faces.begin(), faces.end(), [&face](const FaceSubstitution &row) {
        return face.compare(QString::fromUtf16(row.requested), Qt::CaseInsensitive) == 0;
    });
}

// A number as the tooltip shows it: to two decimals, without trailing zeros; a minus sign, not a hyphen.
QString shown(double value, bool withSign)
{
    const double rounded = std::round(value * 100.0) / 100.0;
    QString text = QString::number(std::fabs(rounded), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (rounded < 0)
        return QStringLiteral("−") + text;
    return withSign ? QStringLiteral("+") + text : text;
}

// Zero, as far as the tooltip shows it.
bool shownAsZero(double value)
{
    return std::round(value * 100.0) == 0.0;
}

} // namespace

bool designFaceUsable(const Design &design)
{
    if (!design.faceFile.isEmpty())
        return QFileInfo(design.faceFile).isFile() &&
               loadFontFile(design.faceFile).contains(design.face, Qt::CaseInsensitive);
    if (design.face.isEmpty() || isRequestedFace(design.face))
        return true;
    // A face of the program's own beyond the tiles' is registered only when first asked for.
    if (catalogueFace(design.face) && !QFontDatabase::hasFamily(design.face))
        registerCatalogueFaces();
    return QFontDatabase::hasFamily(design.face);
}

void applyRememberedTileDesigns(TileSet &tiles)
{
    const std::unique_ptr<QSettings> settings = programSettings();
    for (qint32 k = 1; k <= tiles.TileFonts().count(); ++k) {
        const std::optional<Design> design = loadTileDesign(*settings, k);
        if (design && designFaceUsable(*design))
            tiles.setDesign(k, design);
    }
}

void setTileDesign(TileSet &tiles, int tile, const std::optional<Design> &design)
{
    tiles.setDesign(tile, design);
    saveTileDesign(*programSettings(), tile, tiles.design(tile)); // as the tile keeps it: clamped
}

QString designDescription(const Design &design, const QString &faceText)
{
    QStringList parts{faceText};
    parts.append(design.points ? shown(*design.points, false) + QStringLiteral(" 磅") : QStringLiteral("适合宽度"));
    if (!shownAsZero(design.spacing))
        parts.append(QStringLiteral("字距 %1 磅").arg(shown(design.spacing, true)));
    if (!shownAsZero(design.slant))
        parts.append(QStringLiteral("倾斜 %1°").arg(shown(design.slant, false)));
    if (!shownAsZero(design.weight)) {
        const QString how = design.weight > 0 ? QStringLiteral("加粗") : QStringLiteral("减细");
        parts.append(QStringLiteral("笔画%1 %2 磅").arg(how, shown(std::fabs(design.weight), false)));
    }
    return QStringLiteral("设计：") + parts.join(QStringLiteral("，"));
}

} // namespace sig
