#pragma once

#include "model/drawing.h"

#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace sig {

// How a hand-drawn stroke becomes ink. The samples are smoothed (each new point moves only part of
// the way towards the pen, which takes out the hand's tremor and the device's jitter), each smoothed
// point gets a radius from the pen's pressure (or, without pressure, from its speed: slow is thick,
// as ink pools where a pen lingers), and the stroke's outline runs along both sides of those points,
// round at the ends, thinning into tapers. The outline is one filled shape (non-zero rule), so a
// raster, an SVG and a PDF of it are the same shape at any size.

// A smoothed point of a stroke and the radius of the ink there (before the tapers).
struct TracedPoint
{
    QPointF pos;
    double radius = 0.0;
    double length = 0.0; // along the smoothed stroke from its first point
};

// Turns a stroke's samples into traced points one sample at a time, so that the pad can draw each new
// piece as it comes, and the finished outline is made from the very same points.
class FreehandTracer
{
public:
    // `width`: the pen's widest; `pressure`: whether the samples say how hard the pen pressed.
    FreehandTracer(double width, bool pressure);

    // Takes a sample; true when it made a new traced point (a sample too close to the last one, or a
    // pen that does not move, only updates nothing: a still pen never grows the ink).
    bool add(const InkPoint &sample);
    const std::vector<TracedPoint> &points() const { return m_points; }

private:
    double m_width;
    bool m_pressure;
    std::vector<TracedPoint> m_points;
    InkPoint m_lastSample;
    double m_level = 0.0; // the smoothed pressure, 0 to 1
};

// The traced points of a whole stroke (the last sample included where smoothing left it behind).
std::vector<TracedPoint> tracedStroke(const InkStroke &stroke);
// The radius at each traced point once the stroke's start and end are tapered.
std::vector<double> taperedRadii(const std::vector<TracedPoint> &points, double width);

// The finished stroke's ink: one closed outline, in pad units. A stroke of one sample is a dot.
QPainterPath strokeOutline(const InkStroke &stroke);
// Every stroke of the drawing, in pad units.
QPainterPath drawingOutline(const Drawing &drawing);

// The ink between two consecutive traced points as the pad draws it while the pen moves: round at
// both ends, so the pieces join without gaps. Never tapered; the finished outline replaces it.
QPainterPath liveSegment(const TracedPoint &from, const TracedPoint &to);

} // namespace sig
