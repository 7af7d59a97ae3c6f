#include "render/freehand.h"

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

// How far each smoothed point moves towards the pen: less is smoother and lags more.
constexpr double kFollow = 0.45;
// Samples closer than this (in pad units) to the last one make no point.
constexpr double kMinStep = 0.5;
// The thinnest ink, as a share of the pen's width, at no pressure or at full speed.
constexpr double kThinning = 0.6;
// Without pressure: the speed (pad units a millisecond) at which the ink is thinnest, and how long
// (milliseconds) the width takes to follow a change of speed, so that it does not flicker.
constexpr double kFastSpeed = 1.6;
constexpr double kSpeedSettle = 45.0;
constexpr double kPressureSettle = 12.0;
// The tapers' lengths, in pen widths, and the thinnest they go (a share of the radius).
constexpr double kTaperStart = 1.5;
constexpr double kTaperEnd = 3.0;
constexpr double kTaperFloor = 0.18;
// A turn sharper than this (cosine of the angle) gets a round corner of its own.
constexpr double kSharpTurn = 0.5;
// The outline takes a traced point only this far (pad units) from the last one it took, and further
// on (up to kOutlineReach) only where the stroke turns or its width changes: the points left out move
// its edge by a fraction of a pixel even at ×8, and every point costs each raster, SVG and PDF of the
// drawing (a pen sampled every 2 ms makes a traced point every half unit).
constexpr double kOutlineStep = 1.0;
constexpr double kOutlineReach = 4.0;
constexpr double kOutlineTurn = 0.995; // the cosine of about 6 degrees
constexpr double kOutlineWidthChange = 0.05; // of the radius
// The share of the radius that places a cubic's control points on a quarter circle.
constexpr double kKappa = 0.5522847498;

double radiusAt(double width, double level)
{
    return width / 2.0 * (1.0 - kThinning * (1.0 - std::clamp(level, 0.0, 1.0)));
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QPointF unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0.0 ? v / length : QPointF(1.0, 0.0);
}

// The left of a direction, as the outline's first side runs.
QPointF leftOf(QPointF direction)
{
    return {-direction.y(), direction.x()};
}

// A quarter circle around `centre` from the direction `from` to the direction `to` (at right angles).
void quarterArc(QPainterPath &path, QPointF centre, double radius, QPointF from, QPointF to)
{
    const QPointF start = centre + from * radius;
    const QPointF end = centre + to * radius;
    path.cubicTo(start + to * radius * kKappa, end + from * radius * kKappa, end);
}

// A circle turning the way every outline turns (from the left of `direction` towards `direction`),
// so that where it overlaps an outline the non-zero rule fills both, never cancels them.
void addCircle(QPainterPath &path, QPointF centre, double radius, QPointF direction)
{
    const QPointF n = leftOf(direction);
    path.moveTo(centre + n * radius);
    quarterArc(path, centre, radius, n, direction);
    quarterArc(path, centre, radius, direction, -n);
    quarterArc(path, centre, radius, -n, -direction);
    quarterArc(path, centre, radius, -direction, n);
    path.closeSubpath();
}

// A side of the outline through `points`, smoothed: a quadratic through the midpoints.
void smoothSide(QPainterPath &path, const std::vector<QPointF> &points)
{
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        path.quadTo(points[i], (points[i] + points[i + 1]) / 2.0);
    if (points.size() > 1)
        path.lineTo(points.back());
}

QPointF directionAt(const std::vector<TracedPoint> &points, std::size_t i)
{
    const std::size_t before = i == 0 ? 0 : i - 1;
    const std::size_t after = std::min(i + 1, points.size() - 1);
    return unit(points[after].pos - points[before].pos);
}

// Whether the outline needs point `i` after `kept` (the last it took), `next` being the point after.
bool outlineNeeds(const TracedPoint &kept, double keptRadius, const TracedPoint &point, double radius,
                  const TracedPoint &next)
{
    const double run = point.length - kept.length;
    if (run < kOutlineStep)
        return false;
    if (run >= kOutlineReach || std::abs(radius - keptRadius) > kOutlineWidthChange * std::max(keptRadius, 0.5))
        return true;
    const QPointF in = unit(point.pos - kept.pos);
    const QPointF out = unit(next.pos - point.pos);
    return in.x() * out.x() + in.y() * out.y() < kOutlineTurn;
}

// Keeps the first and last points and, between them, the points the outline's shape needs.
void thinOut(std::vector<TracedPoint> &points, std::vector<double> &radii)
{
    std::size_t kept = 1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const bool last = i + 1 == points.size();
        if (!last && !outlineNeeds(points[kept - 1], radii[kept - 1], points[i], radii[i], points[i + 1]))
            continue;
        points[kept] = points[i];
        radii[kept] = radii[i];
        ++kept;
    }
    points.resize(kept);
    radii.resize(kept);
}

} // namespace

FreehandTracer::FreehandTracer(double width, bool pressure)
    : m_width(width)
    , m_pressure(pressure)
{}

bool FreehandTracer::add(const InkPoint &sample)
{
    const QPointF raw(sample.x, sample.y);
    if (m_points.empty()) {
        // Without pressure a stroke starts at a middling width and then follows the speed.
        m_level = m_pressure ? std::clamp(sample.pressure, 0.0, 1.0) : 0.5;
        m_points.push_back({raw, radiusAt(m_width, m_level), 0.0});
        m_lastSample = sample;
        return true;
    }
    const TracedPoint &last = m_points.back();
    if (distance(raw, QPointF(m_lastSample.x, m_lastSample.y)) < kMinStep && distance(raw, last.pos) < kMinStep)
        return false;
    const double elapsed = std::max(sample.time - m_lastSample.time, 1.0);
    if (m_pressure) {
        const double share = 1.0 - std::exp(-elapsed / kPressureSettle);
        m_level += (std::clamp(sample.pressure, 0.0, 1.0) - m_level) * share;
    } else {
        const double speed = distance(raw, QPointF(m_lastSample.x, m_lastSample.y)) / elapsed;
        const double wanted = std::clamp(1.0 - speed / kFastSpeed, 0.0, 1.0);
        m_level += (wanted - m_level) * (1.0 - std::exp(-elapsed / kSpeedSettle));
    }
    m_lastSample = sample;
    const QPointF pos = last.pos + (raw - last.pos) * kFollow;
    const double step = distance(pos, last.pos);
    if (step < kMinStep / 4.0)
        return false;
    m_points.push_back({pos, radiusAt(m_width, m_level), last.length + step});
    return true;
}

std::vector<TracedPoint> tracedStroke(const InkStroke &stroke)
{
    FreehandTracer tracer(stroke.width, hasPressure(stroke));
    for (const InkPoint &sample : stroke.points)
        tracer.add(sample);
    std::vector<TracedPoint> points = tracer.points();
    // Smoothing trails the pen; the stroke ends where the pen was lifted.
    if (!stroke.points.empty() && !points.empty()) {
        const QPointF end(stroke.points.back().x, stroke.points.back().y);
        const double gap = distance(end, points.back().pos);
        if (gap >= kMinStep)
            points.push_back({end, points.back().radius, points.back().length + gap});
    }
    return points;
}

std::vector<double> taperedRadii(const std::vector<TracedPoint> &points, double width)
{
    std::vector<double> radii;
    radii.reserve(points.size());
    if (points.empty())
        return radii;
    const double total = points.back().length;
    const double startLength = kTaperStart * width;
    const double endLength = kTaperEnd * width;
    auto ease = [](double t) { return 1.0 - (1.0 - t) * (1.0 - t); };
    for (const TracedPoint &p : points) {
        double share = 1.0;
        if (startLength > 0.0)
            share = std::min(share, ease(std::min(p.length / startLength, 1.0)));
        if (endLength > 0.0)
            share = std::min(share, ease(std::min((total - p.length) / endLength, 1.0)));
        radii.push_back(p.radius * std::max(share, kTaperFloor));
    }
    return radii;
}

QPainterPath strokeOutline(const InkStroke &stroke)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    std::vector<TracedPoint> points = tracedStroke(stroke);
    if (points.empty())
        return path;
    if (points.size() == 1) {
        // A tap: a pen that did not move pools its full width, unless its pressure says otherwise.
        const double radius = hasPressure(stroke) ? points.front().radius : stroke.width / 2.0;
        addCircle(path, points.front().pos, radius, QPointF(1.0, 0.0));
        return path;
    }
    std::vector<double> radii = taperedRadii(points, stroke.width);
    thinOut(points, radii);
    std::vector<QPointF> left;
    std::vector<QPointF> right;
    left.reserve(points.size());
    right.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF n = leftOf(directionAt(points, i));
        left.push_back(points[i].pos + n * radii[i]);
        right.push_back(points[i].pos - n * radii[i]);
    }
    const QPointF endDir = unit(points.back().pos - points[points.size() - 2].pos);
    const QPointF startDir = unit(points[1].pos - points.front().pos);
    path.moveTo(left.front());
    smoothSide(path, left);
    quarterArc(path, points.back().pos, radii.back(), leftOf(endDir), endDir);
    quarterArc(path, points.back().pos, radii.back(), endDir, -leftOf(endDir));
    std::reverse(right.begin(), right.end());
    path.lineTo(right.front());
    smoothSide(path, right);
    quarterArc(path, points.front().pos, radii.front(), -leftOf(startDir), -startDir);
    quarterArc(path, points.front().pos, radii.front(), -startDir, leftOf(startDir));
    path.closeSubpath();
    // At a sharp turn the inner side folds over itself; a round corner keeps the ink whole there.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const QPointF in = unit(points[i].pos - points[i - 1].pos);
        const QPointF out = unit(points[i + 1].pos - points[i].pos);
        if (in.x() * out.x() + in.y() * out.y() < kSharpTurn)
            addCircle(path, points[i].pos, radii[i], directionAt(points, i));
    }
    return path;
}

QPainterPath drawingOutline(const Drawing &drawing)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const InkStroke &stroke : drawing.strokes)
        path.addPath(strokeOutline(stroke));
    return path;
}

QPainterPath liveSegment(const TracedPoint &from, const TracedPoint &to)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QPointF direction = unit(to.pos - from.pos);
    const QPointF n = leftOf(direction);
    path.moveTo(from.pos + n * from.radius);
    path.lineTo(to.pos + n * to.radius);
    path.lineTo(to.pos - n * to.radius);
    path.lineTo(from.pos - n * from.radius);
    path.closeSubpath();
    addCircle(path, to.pos, to.radius, direction);
    return path;
}

} // namespace sig
