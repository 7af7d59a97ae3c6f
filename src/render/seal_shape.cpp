#include "render/seal_shape.h"

#include "fonts/font_record.h"
#include "fonts/gallery.h"
#include "model/tile_catalogue.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QLineF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace sig {

namespace {

// The size glyphs are taken at before being stretched to their cells.
constexpr double kReferencePixels = 256.0;
// The gap between characters and around them, as a share of the seal's width.
constexpr double kGapShare = 0.035;
// A character's ink is stretched from at least this share of the em each way (see stretchedCharacter).
constexpr double kLeastInkShare = 0.4;

QString faceOf(const Seal &seal)
{
    return seal.face.isEmpty() ? QString::fromUtf16(DefaultTileFonts[0]) : seal.face;
}

// A uniform number in [0, 1) from the generator's own words, which the standard fixes, so that a seed
// gives the same seal on every machine (the library's distributions are not fixed by the standard).
double unit(std::mt19937 &random)
{
    return double(random()) / 4294967296.0;
}

// A small irregular blob: a bite out of the ink.
QPainterPath blob(QPointF centre, double radius, std::mt19937 &random)
{
    constexpr int kCorners = 9;
    QPolygonF corners;
    const double turn = unit(random) * 2.0 * std::numbers::pi;
    for (int i = 0; i < kCorners; ++i) {
        const double angle = turn + 2.0 * std::numbers::pi * i / kCorners;
        const double r = radius * (0.5 + 0.5 * unit(random));
        corners.append(centre + QPointF(r * std::cos(angle), r * std::sin(angle)));
    }
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

// Points along a path's edges, picked by the share of their whole length: the path is flattened once,
// as asking the path itself measures all of it again for every point.
class EdgePoints
{
public:
    explicit EdgePoints(const QPainterPath &path)
    {
        for (const QPolygonF &contour : path.toSubpathPolygons()) {
            for (qsizetype i = 1; i < contour.size(); ++i) {
                const QLineF segment(contour[i - 1], contour[i]);
                if (segment.length() <= 0)
                    continue;
                m_total += segment.length();
                m_segments.push_back({segment, m_total});
            }
        }
    }
    bool isEmpty() const { return m_segments.empty(); }
    QPointF at(double share) const
    {
        const double length = share * m_total;
        const auto found = std::lower_bound(m_segments.begin(), m_segments.end(), length,
                                            [](const Segment &segment, double l) { return segment.end < l; });
        const Segment &segment = found == m_segments.end() ? m_segments.back() : *found;
        const double into = segment.line.length() - (segment.end - length);
        return segment.line.pointAt(std::clamp(into / segment.line.length(), 0.0, 1.0));
    }

private:
    struct Segment
    {
        QLineF line;
        double end = 0; // the length from the path's start to this segment's end
    };
    std::vector<Segment> m_segments;
    double m_total = 0;
};

// Bites at random points along `edge`, of radii from `least` to `most`.
void biteAlong(QPainterPath &bites, const QPainterPath &edge, int count, double least, double most,
               std::mt19937 &random)
{
    const EdgePoints points(edge);
    if (points.isEmpty())
        return;
    for (int i = 0; i < count; ++i) {
        const QPointF at = points.at(unit(random));
        bites.addPath(blob(at, least + (most - least) * unit(random), random));
    }
}

// 做旧: nicks in the border's outer and inner edges, wear along the characters' edges and specks over
// the whole seal, all from the seed.
QPainterPath wornBites(const SealGeometry &geometry, const QPainterPath &characters, QSize size, quint32 seed)
{
    std::mt19937 random(seed);
    const double w = std::min(size.width(), size.height());
    QPainterPath bites;
    biteAlong(bites, geometry.outer, 10, 0.012 * w, 0.035 * w, random);
    biteAlong(bites, geometry.inner, 8, 0.008 * w, 0.02 * w, random);
    biteAlong(bites, characters, 36, 0.004 * w, 0.012 * w, random);
    for (int i = 0; i < 30; ++i) {
        const QPointF at(unit(random) * size.width(), unit(random) * size.height());
        bites.addPath(blob(at, (0.002 + 0.005 * unit(random)) * w, random));
    }
    bites.setFillRule(Qt::WindingFill);
    return bites;
}

double signedArea(const QPolygonF &polygon)
{
    double twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2.0;
}

// The boolean operations give their outline for the odd-even rule, every contour turning the same
// way; the SVG and PDF writers fill by the non-zero rule. Each contour is turned one way when an even
// number of others hold it (an outer edge) and the other way when an odd number do (a hole), which
// fills the same area under both rules. The contours are polygons already.
QPainterPath nonZeroOutline(const QPainterPath &oddEven)
{
    const QList<QPolygonF> contours = oddEven.toSubpathPolygons();
    std::vector<QRectF> bounds;
    bounds.reserve(std::size_t(contours.size()));
    for (const QPolygonF &contour : contours)
        bounds.push_back(contour.boundingRect());
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (qsizetype i = 0; i < contours.size(); ++i) {
        if (contours[i].size() < 3)
            continue;
        const QPointF probe = contours[i].first();
        int depth = 0;
        for (qsizetype j = 0; j < contours.size(); ++j) {
            if (j != i && bounds[std::size_t(j)].contains(probe) && contours[j].containsPoint(probe, Qt::OddEvenFill))
                ++depth;
        }
        QPolygonF contour = contours[i];
        if ((signedArea(contour) > 0) != (depth % 2 == 0))
            std::reverse(contour.begin(), contour.end());
        path.addPolygon(contour);
        path.closeSubpath();
    }
    return path;
}

QPainterPath outline(SealShape shape, const QRectF &rect, double corner)
{
    QPainterPath path;
    if (shape == SealShape::Square)
        path.addRoundedRect(rect, corner, corner);
    else
        path.addEllipse(rect);
    return path;
}

// The rim's characters: as large as the ring between the border and the middle allows, and no wider
// than the step between their centres.
std::vector<PlacedCell> rimCells(const SealLayout &layout, const SealGeometry &geometry)
{
    const QRectF inner = geometry.inner.boundingRect();
    const double a = inner.width() / 2.0, b = inner.height() / 2.0;
    const double step = layout.cells.size() > 1
                            ? std::abs(layout.cells[1].angle - layout.cells[0].angle) * std::numbers::pi / 180.0
                            : std::numbers::pi;
    double side = 0.28 * std::min(a, b) * 2.0;
    for (int i = 0; i < 3; ++i) {
        const double radius = std::min(a, b) - geometry.gap - side / 2.0;
        side = std::min(side, 0.95 * 2.0 * radius * std::sin(step / 2.0));
    }
    std::vector<PlacedCell> cells;
    for (const SealCell &cell : layout.cells) {
        const double theta = cell.angle * std::numbers::pi / 180.0;
        const QPointF centre = inner.center() + QPointF((a - geometry.gap / 2.0 - side / 2.0) * std::sin(theta),
                                                        -(b - geometry.gap / 2.0 - side / 2.0) * std::cos(theta));
        cells.push_back({cell.text, QRectF(centre - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), cell.angle});
    }
    return cells;
}

} // namespace

QSize sealPixelSize(const Seal &requested)
{
    const Seal seal = clampedSeal(requested);
    const int height = std::max(1, int(std::lround(seal.sizeMm / 25.4 * seal.dpi)));
    const int width = seal.shape == SealShape::Oval ? std::max(1, int(std::lround(height * kOvalAspect))) : height;
    return {width, height};
}

QRawFont sealFont(const Seal &seal)
{
    registerCatalogueFaces(); // any face of the gallery
    const QString face = faceOf(seal);
    QFont font(installedFamilyFor(face).value_or(face));
    font.setPixelSize(int(kReferencePixels));
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
}

QStringList sealMissingCharacters(const QStringList &characters, const Seal &seal)
{
    const QRawFont font = sealFont(seal);
    QStringList missing;
    for (const QString &character : characters) {
        const char32_t c = character.toUcs4().value(0);
        if (!font.isValid() || !font.supportsCharacter(c)) {
            if (!missing.contains(character))
                missing.append(character);
        }
    }
    return missing;
}

SealGeometry sealGeometry(const Seal &requested, QSize size)
{
    const Seal seal = clampedSeal(requested);
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    const double w = std::min(whole.width(), whole.height());
    const double border = seal.border * w;
    SealGeometry geometry;
    geometry.gap = kGapShare * w;
    geometry.outer = outline(seal.shape, whole, 0.03 * w);
    const QRectF inner = whole.adjusted(border, border, -border, -border);
    geometry.inner = outline(seal.shape, inner, std::max(0.0, 0.03 * w - border));
    const double half = geometry.gap / 2.0;
    if (seal.shape == SealShape::Square) {
        geometry.carved = inner.adjusted(half, half, -half, -half);
    } else {
        // The rectangle inside the ellipse, a little past the inscribed one: a character's ink rarely
        // reaches its cell's corners.
        const QSizeF carved(inner.width() * 0.74, inner.height() * 0.74);
        geometry.carved = QRectF(inner.center() - QPointF(carved.width() / 2, carved.height() / 2), carved);
    }
    return geometry;
}

QPainterPath stretchedCharacter(const QRawFont &font, const QString &character, const QRectF &cell, double gap)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(character);
    if (glyphs.isEmpty() || glyphs.first() == 0)
        return {};
    const QPainterPath glyph = font.pathForGlyph(glyphs.first());
    QRectF ink = glyph.boundingRect();
    if (ink.isEmpty())
        return {};
    const double least = kLeastInkShare * font.pixelSize();
    if (ink.width() < least)
        ink.adjust(-(least - ink.width()) / 2, 0, (least - ink.width()) / 2, 0);
    if (ink.height() < least)
        ink.adjust(0, -(least - ink.height()) / 2, 0, (least - ink.height()) / 2);
    const QRectF target = cell.adjusted(gap / 2, gap / 2, -gap / 2, -gap / 2);
    if (target.isEmpty())
        return {};
    QTransform place = QTransform::fromTranslate(-ink.left(), -ink.top()) *
                       QTransform::fromScale(target.width() / ink.width(), target.height() / ink.height()) *
                       QTransform::fromTranslate(target.left(), target.top());
    QPainterPath stretched = place.map(glyph);
    stretched.setFillRule(Qt::WindingFill);
    return stretched;
}

std::vector<PlacedCell> placedCells(const SealLayout &layout, const SealGeometry &geometry)
{
    if (layout.rim)
        return rimCells(layout, geometry);
    std::vector<PlacedCell> cells;
    const QRectF &c = geometry.carved;
    for (const SealCell &cell : layout.cells) {
        const QRectF rect(c.left() + cell.rect.left() * c.width(), c.top() + cell.rect.top() * c.height(),
                          cell.rect.width() * c.width(), cell.rect.height() * c.height());
        cells.push_back({cell.text, rect, 0.0});
    }
    return cells;
}

SealPicture sealPicture(const QStringList &characters, const Seal &requested)
{
    const Seal seal = clampedSeal(requested);
    SealPicture picture;
    picture.size = sealPixelSize(seal);
    const SealGeometry geometry = sealGeometry(seal, picture.size);
    const QRawFont font = sealFont(seal);
    QPainterPath carved;
    carved.setFillRule(Qt::WindingFill);
    for (const PlacedCell &cell : placedCells(sealLayout(characters, seal.shape), geometry)) {
        const QPainterPath glyph = stretchedCharacter(font, cell.text, cell.rect, geometry.gap);
        const QTransform turn = QTransform::fromTranslate(-cell.rect.center().x(), -cell.rect.center().y()) *
                                QTransform().rotate(cell.rotation) *
                                QTransform::fromTranslate(cell.rect.center().x(), cell.rect.center().y());
        carved.addPath(cell.rotation == 0 ? glyph : turn.map(glyph));
    }
    // One outline, so that the vector files and the pixels are filled by the same non-zero rule.
    QPainterPath ink = seal.style == SealStyle::Zhu ? geometry.outer.subtracted(geometry.inner).united(carved)
                                                    : geometry.outer.subtracted(carved);
    if (seal.wearSeed)
        ink = ink.subtracted(wornBites(geometry, carved, picture.size, *seal.wearSeed));
    picture.ink = nonZeroOutline(ink);
    return picture;
}

QImage sealCoverage(const SealPicture &picture)
{
    QImage coverage(picture.size, QImage::Format_RGB32);
    coverage.fill(Qt::black);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(picture.ink, Qt::white);
    return coverage;
}

} // namespace sig
