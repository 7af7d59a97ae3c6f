#pragma once
// Strokes as a hand and its devices make them, recorded by the tests themselves: a straight stroke
// whose pressure or speed changes half-way, a pen held still, crossings, and a whole signature of
// several strokes (mouse-like without pressure, and a pen's with pressure). Shared by the freehand
// and pad tests and the pad's benchmark, so that each replays the very same samples.
#include "model/drawing.h"

#include <QtMath>

#include <vector>

namespace inksamples {

using sig::InkPoint;
using sig::InkStroke;

// Along y = `y` from x0 to x1: `slowStep` units every `slowMs` up to the middle, then `fastStep`
// every `fastMs`; the pressure `firstPressure` then `secondPressure` (-1: none).
inline InkStroke twoPaceLine(double x0, double x1, double y, double width, double slowStep, double slowMs,
                             double fastStep, double fastMs, double firstPressure, double secondPressure)
{
    InkStroke stroke;
    stroke.width = width;
    const double middle = (x0 + x1) / 2.0;
    double x = x0;
    double t = 0.0;
    while (x <= x1) {
        const bool first = x < middle;
        stroke.points.push_back({x, y, t, first ? firstPressure : secondPressure});
        x += first ? slowStep : fastStep;
        t += first ? slowMs : fastMs;
    }
    return stroke;
}

// The pen set down at (x, y) and held there for `ms` (a sample every 8 ms), then drawn slowly
// `run` units to the right.
inline InkStroke stillThenMove(double x, double y, double width, double ms, double run, double pressure)
{
    InkStroke stroke;
    stroke.width = width;
    double t = 0.0;
    for (; t < ms; t += 8.0)
        stroke.points.push_back({x, y, t, pressure});
    for (double dx = 1.0; dx <= run; dx += 1.0, t += 16.0)
        stroke.points.push_back({x + dx, y, t, pressure});
    return stroke;
}

// A smooth path sampled every `stepMs`: f(u) for u from 0 to 1 in `count` samples.
template<typename F>
InkStroke sampled(int count, double stepMs, double width, F f)
{
    InkStroke stroke;
    stroke.width = width;
    for (int i = 0; i < count; ++i) {
        const double u = count > 1 ? double(i) / double(count - 1) : 0.0;
        InkPoint p = f(u);
        p.time = i * stepMs;
        stroke.points.push_back(p);
    }
    return stroke;
}

// A loop that crosses itself (a script "l"), without pressure.
inline InkStroke loopStroke(double width)
{
    return sampled(240, 8.0, width, [](double u) {
        const double a = u * 2.0 * M_PI * 1.25 - M_PI / 2.0;
        return InkPoint{160.0 + 260.0 * u + 60.0 * std::cos(a), 150.0 + 70.0 * std::sin(a), 0.0, -1.0};
    });
}

// A scribble back and forth over the same line, with pressure.
inline InkStroke backAndForth(double width)
{
    return sampled(300, 6.0, width, [](double u) {
        const double x = 270.0 + 150.0 * std::sin(u * 2.0 * M_PI * 2.0);
        return InkPoint{x, 150.0 + 20.0 * u, 0.0, 0.4 + 0.6 * u};
    });
}

// A signature of `events` samples over about ten seconds: strokes of a wave drawn like a mouse (no
// pressure) and one long stroke like a pen (pressure rising and falling), times in ms from each
// stroke's first sample.
inline std::vector<InkStroke> signatureStrokes(int events = 5000, double width = 5.0)
{
    std::vector<InkStroke> strokes;
    const int kStrokes = 5;
    const int perStroke = events / kStrokes;
    for (int s = 0; s < kStrokes; ++s) {
        const bool pen = s == kStrokes - 1;
        const int count = s == kStrokes - 1 ? events - perStroke * (kStrokes - 1) : perStroke;
        strokes.push_back(sampled(count, 2.0, width, [s, pen](double u) {
            const double x = 40.0 + 460.0 * u;
            const double y = 80.0 + 35.0 * s + 30.0 * std::sin(u * 2.0 * M_PI * (3 + s)) +
                             10.0 * std::cos(u * 2.0 * M_PI * 17.0);
            return InkPoint{x, y, 0.0, pen ? 0.2 + 0.8 * std::sin(u * M_PI) : -1.0};
        }));
    }
    return strokes;
}

} // namespace inksamples
