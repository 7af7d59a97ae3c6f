#include "render/design_shape.h"

#include "fonts/font_record.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sig {

namespace {

struct ClusterSpan
{
    int start = 0;
    int length = 0;
};

std::vector<ClusterSpan> clusterSpans(const QString &text)
{
    std::vector<ClusterSpan> spans;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int start = 0;
    while (start < text.size()) {
        const qsizetype next = finder.toNextBoundary();
        const int end = next < 0 ? int(text.size()) : int(next);
        spans.push_back({start, end - start});
        start = end;
    }
    return spans;
}

QPainterPath clusterOutline(const QTextLayout &layout, const ClusterSpan &span, double ascent)
{
    QPainterPath outline;
    for (const QGlyphRun &run : layout.glyphRuns(span.start, span.length)) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            QPainterPath glyph = raw.pathForGlyph(glyphs[i]);
            glyph.translate(positions[i] - QPointF(0, ascent));
            outline.addPath(glyph);
        }
    }
    return outline;
}

// Per cluster, the bounds of its outline once slanted, at the reference size.
std::vector<QRectF> slantedBounds(const NameLayout &layout, const QTransform &slant)
{
    std::vector<QRectF> bounds;
    bounds.reserve(layout.clusters().size());
    for (const NameLayout::Cluster &cluster : layout.clusters())
        bounds.push_back(slant.map(cluster.outline).boundingRect());
    return bounds;
}

QTransform slantTransform(double degrees)
{
    return QTransform(1, 0, -std::tan(degrees * std::numbers::pi / 180.0), 1, 0, 0);
}

// The ink's extent at `factor` times the reference size with `spacing` pixels between clusters.
QSizeF inkExtent(const NameLayout &layout, const std::vector<QRectF> &bounds, double factor, double spacing)
{
    double left = 0, right = 0, top = 0, bottom = 0;
    bool any = false;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (bounds[i].isEmpty())
            continue;
        const double shift = layout.clusters()[i].visualIndex * spacing;
        const double l = bounds[i].left() * factor + shift, r = bounds[i].right() * factor + shift;
        const double t = bounds[i].top() * factor, b = bounds[i].bottom() * factor;
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        top = any ? std::min(top, t) : t;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    return any ? QSizeF(right - left, bottom - top) : QSizeF();
}

double pointsToPixelsF(double points, double dpi)
{
    return points * dpi / 72.0;
}

// The largest size, in points, at which the ink and its weight fit `room`. The extent grows with
// the size (spacing and weight do not), so halving the interval finds it.
double fittedPoints(const NameLayout &layout, const Design &design, double dpi, QSizeF room)
{
    const std::vector<QRectF> bounds = slantedBounds(layout, slantTransform(design.slant));
    const double spacing = pointsToPixelsF(design.spacing, dpi);
    const double grow = 2.0 * std::max(0.0, pointsToPixelsF(design.weight, dpi));
    const auto fits = [&](double points) {
        const double factor = pointsToPixelsF(points, dpi) / NameLayout::kReferencePixels;
        const QSizeF extent = inkExtent(layout, bounds, factor, spacing);
        return extent.width() + grow <= room.width() && extent.height() + grow <= room.height();
    };
    double low = kMinPoints, high = kMaxPoints;
    if (fits(high))
        return high;
    if (!fits(low))
        return low;
    for (int step = 0; step < 40; ++step) {
        const double middle = (low + high) / 2.0;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

QPainterPath thinned(const QPainterPath &outline, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath filled = outline;
    filled.setFillRule(Qt::WindingFill);
    return filled.subtracted(stroker.createStroke(filled));
}

} // namespace

NameLayout::NameLayout(const QString &name, const QString &face)
    : m_name(name)
    , m_face(face)
{
    QTextLayout layout(name, designFont(face, kReferencePixels));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e9);
    layout.endLayout();
    if (!line.isValid())
        return;
    std::vector<std::pair<double, std::size_t>> order;
    for (const ClusterSpan &span : clusterSpans(name)) {
        QPainterPath outline = clusterOutline(layout, span, line.ascent());
        order.emplace_back(line.cursorToX(span.start), m_clusters.size());
        m_clusters.push_back({std::move(outline), 0});
    }
    // Spacing goes between characters as they stand on the page, which for right-to-left text is
    // not the order they were typed in.
    std::stable_sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        m_clusters[order[i].second].visualIndex = int(i);
}

QFont designFont(const QString &face, double pixels)
{
    FontRecord record;
    record.faceName = storedFaceName(face);
    QFont font = fontFromRecord(record, std::max(1, int(std::lround(pixels))));
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

DesignShape shapeDesign(const NameLayout &layout, const Design &requested, double dpi, QSizeF room)
{
    const Design design = clampedDesign(requested);
    DesignShape shape;
    shape.points = design.points ? *design.points : fittedPoints(layout, design, dpi, room);
    const double factor = pointsToPixelsF(shape.points, dpi) / NameLayout::kReferencePixels;
    const double spacing = pointsToPixelsF(design.spacing, dpi);
    const QTransform slant = slantTransform(design.slant);
    const double weight = pointsToPixelsF(design.weight, dpi);
    for (const NameLayout::Cluster &cluster : layout.clusters()) {
        const QTransform place = QTransform::fromScale(factor, factor) *
                                 QTransform::fromTranslate(cluster.visualIndex * spacing, 0) * slant;
        QPainterPath outline = place.map(cluster.outline);
        if (weight < 0)
            outline = thinned(outline, -2.0 * weight);
        shape.fill.addPath(outline);
    }
    shape.fill.setFillRule(Qt::WindingFill);
    shape.strokeWidth = std::max(0.0, 2.0 * weight);
    const double grow = shape.strokeWidth / 2.0;
    shape.inkBounds = shape.fill.boundingRect().adjusted(-grow, -grow, grow, grow);
    return shape;
}

DesignShape shapeDesign(const QString &name, const Design &design, double dpi, QSizeF room)
{
    return shapeDesign(NameLayout(name, design.face), design, dpi, room);
}

DesignShape translatedShape(const DesignShape &shape, QPointF by)
{
    DesignShape moved = shape;
    moved.fill.translate(by);
    moved.inkBounds.translate(by);
    return moved;
}

DesignPicture designPicture(const NameLayout &layout, const Design &design, double scale, bool trim)
{
    const double margin = kDesignMargin * scale;
    const QSizeF box(kDesignBoxWidth * scale, kDesignBoxHeight * scale);
    const DesignShape shape = shapeDesign(layout, design, 96.0 * scale, box - QSizeF(2 * margin, 2 * margin));
    const QRectF ink = shape.inkBounds.isEmpty() ? QRectF() : shape.inkBounds;
    QSizeF needed = ink.size() + QSizeF(2 * margin, 2 * margin);
    if (!trim)
        needed = needed.expandedTo(box);
    DesignPicture picture;
    picture.size = QSize(int(std::ceil(needed.width() - 1e-6)), int(std::ceil(needed.height() - 1e-6)))
                       .expandedTo(QSize(1, 1));
    const QPointF centre(picture.size.width() / 2.0, picture.size.height() / 2.0);
    picture.shape = translatedShape(shape, centre - ink.center());
    return picture;
}

DesignPicture designPicture(const QString &name, const Design &design, double scale, bool trim)
{
    return designPicture(NameLayout(name, design.face), design, scale, trim);
}

void paintShape(QPainter &painter, const DesignShape &shape, const QColor &ink)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.fill, ink);
    if (shape.strokeWidth > 0)
        painter.strokePath(shape.fill, QPen(ink, shape.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

QImage designCoverage(const DesignPicture &picture)
{
    QImage coverage(picture.size, QImage::Format_RGB32);
    coverage.fill(Qt::black);
    QPainter painter(&coverage);
    paintShape(painter, picture.shape, Qt::white);
    return coverage;
}

} // namespace sig
