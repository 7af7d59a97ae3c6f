#include "model/drawing.h"

#include <algorithm>
#include <cmath>

namespace sig {

bool hasPressure(const InkStroke &stroke)
{
    return !stroke.points.empty() &&
           std::all_of(stroke.points.begin(), stroke.points.end(), [](const InkPoint &p) { return p.pressure >= 0.0; });
}

namespace {

bool finite(const InkPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.time) && !std::isnan(p.pressure);
}

} // namespace

Drawing clampedDrawing(const Drawing &drawing)
{
    Drawing out;
    out.ink = drawing.ink;
    out.background = drawing.background;
    for (const InkStroke &stroke : drawing.strokes) {
        InkStroke kept;
        kept.width = std::isfinite(stroke.width) ? std::clamp(stroke.width, kMinPenWidth, kMaxPenWidth)
                                                 : kDefaultPenWidth;
        for (InkPoint p : stroke.points) {
            if (!finite(p))
                continue;
            p.pressure = p.pressure < 0.0 ? -1.0 : std::min(p.pressure, 1.0);
            kept.points.push_back(p);
        }
        if (!kept.points.empty())
            out.strokes.push_back(std::move(kept));
    }
    return out;
}

void DrawingHistory::reset(const Drawing &drawing)
{
    m_drawing = drawing;
    m_undo.clear();
    m_redo.clear();
}

void DrawingHistory::addStroke(const InkStroke &stroke)
{
    m_undo.push_back(m_drawing.strokes);
    m_redo.clear();
    m_drawing.strokes.push_back(stroke);
}

void DrawingHistory::clear()
{
    if (m_drawing.strokes.empty())
        return;
    m_undo.push_back(std::move(m_drawing.strokes));
    m_redo.clear();
    m_drawing.strokes.clear();
}

bool DrawingHistory::undo()
{
    if (m_undo.empty())
        return false;
    m_redo.push_back(std::move(m_drawing.strokes));
    m_drawing.strokes = std::move(m_undo.back());
    m_undo.pop_back();
    return true;
}

bool DrawingHistory::redo()
{
    if (m_redo.empty())
        return false;
    m_undo.push_back(std::move(m_drawing.strokes));
    m_drawing.strokes = std::move(m_redo.back());
    m_redo.pop_back();
    return true;
}

} // namespace sig
