#include "render/tile_renderer.h"

#include "render/draw_surface.h"
#include "render/real_to_integer.h"
#include "render/text_run.h"

#include <QGuiApplication>

#include <algorithm>

namespace sig {

namespace {

// The size a name is set in: the romanised one smaller.
qint64 namePoints(const TileJob &job)
{
    return job.english ? 28 : 36;
}

// Sets the largest point size, at most `points`, at which `name` is no wider than `room` pixels (1 point
// when none is). Widths grow about in proportion to the size, so the first guess is nearly right and a
// long name costs a few measurements, not one per point.
void shrinkToFit(TileCanvas &canvas, const QString &name, qint64 points, double room)
{
    const auto fits = [&](qint64 size) {
        canvas.setFontSize(size);
        return double(canvas.TextWidth(name)) <= room;
    };
    const int width = canvas.TextWidth(name);
    if (double(width) <= room)
        return;
    qint64 size = std::clamp(qint64(double(points) * std::max(room, 0.0) / double(width)), qint64(1), points);
    while (size > 1 && !fits(size))
        --size;
    while (size < points && fits(size + 1))
        ++size;
    canvas.setFontSize(size);
}

} // namespace

void renderTile(TileCanvas &canvas, const TileJob &job, bool inverted, double scale)
{
    canvas.Clear();
    canvas.setTextColor(inverted ? kWhite : kBlack);
    canvas.setBackColor(inverted ? kBlack : kWhite);
    canvas.setFontFaceName(QStringLiteral("宋体"));
    canvas.setFontSize(9);
    canvas.setFontBold(false);
    if (job.withCaption) {
        const int corner = qRound(5 * scale);
        canvas.WriteAt(corner, corner, job.caption);
    }
    canvas.setFontFaceName(job.face);
    canvas.setFontSize(36);
    canvas.setFontBold(false);
    if (job.english) {
        canvas.setFontSize(28);
        canvas.setFontBold(false);
    }
    if (job.shrinkToFit)
        shrinkToFit(canvas, job.name, namePoints(job), double(canvas.Width()) - 8.0 * scale);
    // Centred as at scale 1 and then multiplied, so that a larger copy is the tile enlarged: the
    // half pixel that truncation drops at scale 1 is dropped at every scale.
    const double x = (double(canvas.Width()) - double(canvas.TextWidth(job.name))) / scale / 2.0;
    const double y = (double(canvas.Height()) - double(canvas.TextHeight(job.name))) / scale / 2.0;
    canvas.WriteAt(low32(RealToInteger(double(RealToInteger(x)) * scale)),
                   low32(RealToInteger(double(RealToInteger(y)) * scale)), job.name);
}

QList<char32_t> undrawableCharacters(const TileJob &job)
{
    // The face and size renderTile writes the name in; which characters a font can draw does not depend
    // on the size, so a shrunk name has the same ones.
    FontRecord record;
    record.faceName = storedFaceName(job.face);
    record.emPixels = pointsToPixels(namePoints(job), kBaseDpi);
    return undrawableCharacters(RunFont(fontFromRecord(record, record.emPixels)), job.name);
}

QSize scaledTileSize(double scale)
{
    return QSize(qRound(kTileSize.width() * scale), qRound(kTileSize.height() * scale)).expandedTo(QSize(1, 1));
}

QImage renderTileRaster(const TileJob &job, bool inverted, double scale, double baseDpi)
{
    // Made in the scheme's background, so that setting it is no change and the raster is made once.
    DrawSurface surface(scaledTileSize(scale), inverted ? kBlack : kWhite, baseDpi * scale, Qt::white,
                        QGuiApplication::font());
    renderTile(surface, job, inverted, scale);
    return surface.raster();
}
} // namespace sig
