#include "render/tile_renderer.h"

#include "fonts/face_catalogue.h"

#include "render/design_shape.h"
#include "render/draw_surface.h"
#include "render/real_to_integer.h"
#include "render/text_run.h"
#include "render/vector_canvas.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

// The caption's height and its distance from the tile's top: a designed name keeps clear of it, and
// keeps as far from the bottom, so that it sits in the middle.
constexpr double kCaptionBand = 17.0;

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

// The tile's own design: fitted to the tile less its margins and the caption's band above and below,
// the ink centred on the canvas.
void drawDesignedName(TileCanvas &canvas, const TileJob &job, double scale, QSize inset)
{
    Design design = *job.design;
    if (design.face.isEmpty())
        design.face = job.face;
    canvas.setFontFaceName(design.face);
    const double tileWidth = double(canvas.Width() - 2 * inset.width());
    const double tileHeight = double(canvas.Height() - 2 * inset.height());
    const QSizeF room(tileWidth - 2.0 * kDesignMargin * scale, tileHeight - 2.0 * kCaptionBand * scale);
    const DesignShape shape = shapeDesign(job.name, design, kBaseDpi * scale, room);
    if (shape.inkBounds.isEmpty())
        return;
    const QPointF centre(canvas.Width() / 2.0, canvas.Height() / 2.0);
    const DesignShape placed = translatedShape(shape, centre - shape.inkBounds.center());
    canvas.fillInk(placed.fill, placed.strokeWidth, job.name);
}

} // namespace

void renderTileCaption(TileCanvas &canvas, const TileJob &job, bool inverted, double scale, QSize inset)
{
    ensureTileFaces(); // the faces are registered when first drawn in, not at start
    canvas.Clear();
    canvas.setTextColor(inverted ? kWhite : kBlack);
    canvas.setBackColor(inverted ? kBlack : kWhite);
    canvas.setFontFaceName(QStringLiteral("宋体"));
    canvas.setFontSize(9);
    canvas.setFontBold(false);
    if (job.withCaption) {
        const int corner = qRound(5 * scale);
        canvas.WriteAt(corner + inset.width(), corner + inset.height(), job.caption);
    }
}

void renderTileName(TileCanvas &canvas, const TileJob &job, double scale, QSize inset)
{
    ensureTileFaces();
    if (job.design) {
        drawDesignedName(canvas, job, scale, inset);
        return;
    }
    canvas.setFontFaceName(job.face);
    canvas.setFontSize(36);
    canvas.setFontBold(false);
    if (job.english) {
        canvas.setFontSize(28);
        canvas.setFontBold(false);
    }
    if (job.shrinkToFit)
        shrinkToFit(canvas, job.name, namePoints(job), double(canvas.Width() - 2 * inset.width()) - 8.0 * scale);
    // Centred as at scale 1 and then multiplied, so that a larger copy is the tile enlarged: the
    // half pixel that truncation drops at scale 1 is dropped at every scale.
    // On a wider canvas the name keeps the tile's own position, inset: the picture around the tile
    // is the tile's, pixel for pixel.
    const double tileWidth = double(canvas.Width() - 2 * inset.width());
    const double tileHeight = double(canvas.Height() - 2 * inset.height());
    const double x = (tileWidth - double(canvas.TextWidth(job.name))) / scale / 2.0;
    const double y = (tileHeight - double(canvas.TextHeight(job.name))) / scale / 2.0;
    canvas.WriteAt(low32(RealToInteger(double(RealToInteger(x)) * scale)) + inset.width(),
                   low32(RealToInteger(double(RealToInteger(y)) * scale)) + inset.height(), job.name);
}

void renderTile(TileCanvas &canvas, const TileJob &job, bool inverted, double scale, QSize inset)
{
    renderTileCaption(canvas, job, inverted, scale, inset);
    renderTileName(canvas, job, scale, inset);
}

QList<char32_t> undrawableCharacters(const TileJob &job)
{
    ensureTileFaces();
    // The face and size renderTile writes the name in; which characters a font can draw does not depend
    // on the size, so a shrunk name has the same ones.
    FontRecord record;
    record.faceName = storedFaceName(job.design && !job.design->face.isEmpty() ? job.design->face : job.face);
    record.emPixels = pointsToPixels(namePoints(job), kBaseDpi);
    return undrawableCharacters(RunFont(fontFromRecord(record, record.emPixels)), job.name);
}

QSize scaledTileSize(double scale)
{
    return QSize(qRound(kTileSize.width() * scale), qRound(kTileSize.height() * scale)).expandedTo(QSize(1, 1));
}

TileFrame exportedTileFrame(const TileJob &job, double scale)
{
    const QSize tile = scaledTileSize(scale);
    VectorCanvas canvas(tile, kBaseDpi * scale, QGuiApplication::font(), VectorCanvas::Clip::None);
    renderTile(canvas, job, true, scale);
    const QRectF ink = canvas.inkBounds();
    if (ink.isEmpty() || QRectF(QPointF(0, 0), QSizeF(tile)).contains(ink))
        return {tile, QSize(0, 0)};
    const double margin = 0.04 * tile.height();
    const auto grow = [margin](double low, double high, int side) {
        const double reach = std::max({0.0, margin - low, high + margin - side});
        return std::min(int(std::ceil(reach)), (kMaxExportSide - side) / 2);
    };
    const QSize inset(grow(ink.left(), ink.right(), tile.width()), grow(ink.top(), ink.bottom(), tile.height()));
    return {tile + 2 * inset, inset};
}

QImage renderTileRaster(const TileJob &job, bool inverted, double scale, const TileFrame &frame)
{
    DrawSurface surface(frame.size, inverted ? kBlack : kWhite, kBaseDpi * scale, Qt::white, QGuiApplication::font());
    renderTile(surface, job, inverted, scale, frame.inset);
    return surface.raster();
}

void prepareTextDrawingForThreads()
{
    // A caption drawn as every tile draws its own, so that its face and size are the captions'.
    TileJob caption;
    caption.caption = QStringLiteral("签");
    const std::unique_ptr<DrawSurface> surface = tileSurface(true, 1.0);
    renderTileCaption(*surface, caption, true, 1.0);
}

std::unique_ptr<DrawSurface> tileSurface(bool inverted, double scale, double baseDpi)
{
    // Made in the scheme's background, so that setting it is no change and the raster is made once.
    return std::make_unique<DrawSurface>(scaledTileSize(scale), inverted ? kBlack : kWhite, baseDpi * scale,
                                         Qt::white, QGuiApplication::font());
}

QImage renderTileRaster(const TileJob &job, bool inverted, double scale, double baseDpi)
{
    const std::unique_ptr<DrawSurface> surface = tileSurface(inverted, scale, baseDpi);
    renderTile(*surface, job, inverted, scale);
    return surface->raster();
}
} // namespace sig
