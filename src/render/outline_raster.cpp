#include "render/outline_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace sig {

namespace {

// How far (pixels) a curve's chords may stray from the curve, and the most chords one curve gets.
constexpr double kFlatness = 0.02;
constexpr int kMaxChords = 256;
// Rows filled together: their accumulation rows stay in the cache while the band's edges are drawn.
constexpr int kBandRows = 32;

// A piece of the outline, top to bottom, and whether it runs down (+1) or up (-1) the picture.
struct Edge
{
    double x0;
    double y0;
    double x1;
    double y1;
    float winding;
};

class EdgeList
{
public:
    explicit EdgeList(int height)
        : m_height(height)
    {}

    void line(QPointF from, QPointF to)
    {
        if (from.y() == to.y() || !std::isfinite(from.x() + from.y() + to.x() + to.y()))
            return;
        const bool down = from.y() < to.y();
        const QPointF top = down ? from : to;
        const QPointF bottom = down ? to : from;
        if (bottom.y() <= 0.0 || top.y() >= m_height)
            return;
        edges.push_back({top.x(), top.y(), bottom.x(), bottom.y(), down ? 1.0f : -1.0f});
    }

    void cubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
    {
        // The chords' largest distance from a cubic is at most 3/4 of its largest second difference
        // over the square of the number of chords.
        const QPointF a = p0 - 2 * p1 + p2;
        const QPointF b = p1 - 2 * p2 + p3;
        const double bend = std::sqrt(std::max(QPointF::dotProduct(a, a), QPointF::dotProduct(b, b)));
        const double wanted = std::ceil(std::sqrt(0.75 * bend / kFlatness));
        const int chords = std::isfinite(wanted) ? std::clamp(int(wanted), 1, kMaxChords) : 1;
        QPointF last = p0;
        for (int i = 1; i <= chords; ++i) {
            const double t = double(i) / chords;
            const double s = 1.0 - t;
            const QPointF point = s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
            line(last, point);
            last = point;
        }
    }

    std::vector<Edge> edges;

private:
    int m_height;
};

// Every subpath, closed (a fill closes what the path leaves open).
std::vector<Edge> edgesOf(const QPainterPath &path, int height)
{
    EdgeList list(height);
    QPointF start;
    QPointF at;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            list.line(at, start);
            start = at = point;
            break;
        case QPainterPath::LineToElement:
            list.line(at, point);
            at = point;
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < count) {
                const QPointF c2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
                const QPointF end(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
                list.cubic(at, point, c2, end);
                at = end;
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    list.line(at, start);
    return std::move(list.edges);
}

// One row's share of an edge: the edge crosses the row's strip from x = `lo` to `hi` (either way
// round), covering `height` of it (signed by its winding). The area to the right of the edge gains
// `height` a pixel; a pixel the edge passes through gains the part of it right of the edge. Stored
// as differences from the pixel to the left, so that a running sum along the row gives each pixel.
void accumulate(float *row, int width, double lo, double hi, double height)
{
    if (lo > hi)
        std::swap(lo, hi);
    lo = std::clamp(lo, 0.0, double(width));
    hi = std::clamp(hi, 0.0, double(width));
    const int first = std::min(int(lo), width - 1);
    const int last = std::min(int(hi), width - 1);
    if (first == last) {
        const double inside = (first + 1) - (lo + hi) / 2.0; // of the pixel, right of the edge
        row[first] += float(height * inside);
        row[first + 1] += float(height * (1.0 - inside));
        return;
    }
    // Across the edge's span the covered share rises linearly; `area(x)` is its integral from lo.
    const double span = hi - lo;
    auto area = [&](double x) {
        if (x <= lo)
            return 0.0;
        if (x >= hi)
            return span / 2.0 + (x - hi);
        return (x - lo) * (x - lo) / (2.0 * span);
    };
    double before = 0.0;
    for (int x = first; x <= last; ++x) {
        const double pixel = area(x + 1.0) - area(double(x));
        row[x] += float(height * (pixel - before));
        before = pixel;
    }
    row[last + 1] += float(height * (1.0 - before));
}

// One edge's part in the band of rows [top, top + rows).
void drawEdge(const Edge &edge, std::vector<float> &cells, int width, int top, int rows)
{
    const double slope = (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
    const int from = std::max(top, int(std::floor(edge.y0)));
    const int to = std::min(top + rows, int(std::ceil(edge.y1)));
    for (int y = from; y < to; ++y) {
        const double upper = std::max(edge.y0, double(y));
        const double lower = std::min(edge.y1, double(y + 1));
        if (lower <= upper)
            continue;
        const double xUpper = edge.x0 + (upper - edge.y0) * slope;
        const double xLower = edge.x0 + (lower - edge.y0) * slope;
        float *row = cells.data() + std::size_t(y - top) * std::size_t(width + 2);
        accumulate(row, width, xUpper, xLower, (lower - upper) * edge.winding);
    }
}

} // namespace

QImage outlineCoverage(const QPainterPath &outline, QSize size)
{
    QImage coverage(size.expandedTo(QSize(1, 1)), QImage::Format_Grayscale8);
    if (coverage.isNull())
        return coverage;
    coverage.fill(0);
    const int width = coverage.width();
    const int height = coverage.height();
    const std::vector<Edge> edges = edgesOf(outline, height);
    if (edges.empty())
        return coverage;
    // Each band's edges, by the rows they cross.
    const int bands = (height + kBandRows - 1) / kBandRows;
    auto byBand = std::vector<std::vector<int>>(std::size_t(bands));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const int first = std::clamp(int(std::floor(edges[i].y0)) / kBandRows, 0, bands - 1);
        const int last = std::clamp((int(std::ceil(edges[i].y1)) - 1) / kBandRows, 0, bands - 1);
        for (int band = first; band <= last; ++band)
            byBand[std::size_t(band)].push_back(int(i));
    }
    std::vector<float> cells(std::size_t(width + 2) * kBandRows);
    for (int band = 0; band < bands; ++band) {
        if (byBand[std::size_t(band)].empty())
            continue;
        const int top = band * kBandRows;
        const int rows = std::min(kBandRows, height - top);
        std::fill(cells.begin(), cells.end(), 0.0f);
        for (int i : byBand[std::size_t(band)])
            drawEdge(edges[std::size_t(i)], cells, width, top, rows);
        for (int r = 0; r < rows; ++r) {
            const float *row = cells.data() + std::size_t(r) * std::size_t(width + 2);
            uchar *out = coverage.scanLine(top + r);
            float sum = 0.0f;
            for (int x = 0; x < width; ++x) {
                sum += row[x];
                out[x] = static_cast<uchar>(std::min(std::abs(sum), 1.0f) * 255.0f + 0.5f);
            }
        }
    }
    return coverage;
}

} // namespace sig
