#pragma once

#include <QtGlobal>

#include <vector>

namespace sig {

// One sample of the pen: where it was on the pad (in pad units, see kPadWidth), when (milliseconds
// from the stroke's first sample) and how hard it pressed (0 to 1; below 0: the device does not say,
// as with a mouse, and the width then follows the pen's speed).
struct InkPoint
{
    double x = 0.0;
    double y = 0.0;
    double time = 0.0;
    double pressure = -1.0;
    friend bool operator==(const InkPoint &, const InkPoint &) = default;
};

// One stroke, pen down to pen up, drawn with a pen `width` units wide (its widest, at full pressure).
struct InkStroke
{
    std::vector<InkPoint> points;
    double width = 4.0;
    friend bool operator==(const InkStroke &, const InkStroke &) = default;
};

// A signature drawn by hand: its strokes in the order drawn, and the ink they are drawn in. Kept as
// points, not pixels, so that it is drawn again at any size with the same shape.
struct Drawing
{
    std::vector<InkStroke> strokes;
    quint32 ink = 0xFF000000u;        // ARGB
    quint32 background = 0x00000000u; // ARGB; alpha 0 is transparent
    friend bool operator==(const Drawing &, const Drawing &) = default;
};

// The pad's units: a drawing is made on a pad this many units across and down, a unit being a pixel
// at 96 dpi in an export at ×1 (three times a tile's box, so a traced design is the design at ×3).
inline constexpr double kPadWidth = 540.0;
inline constexpr double kPadHeight = 300.0;
inline constexpr double kMinPenWidth = 1.0;
inline constexpr double kMaxPenWidth = 30.0;
inline constexpr double kDefaultPenWidth = 5.0;

// Whether the stroke's samples say how hard the pen pressed (all of them do, or the width follows
// the speed for the whole stroke).
bool hasPressure(const InkStroke &stroke);

// The drawing with every number made usable: NaN or infinite samples dropped, pressures above 1
// brought to 1, widths into their range, strokes left with no sample dropped.
Drawing clampedDrawing(const Drawing &drawing);

// The strokes of a drawing as the pad edits them: a stroke added, the whole drawing cleared, and every
// such step undone and redone. A new step forgets what was undone.
class DrawingHistory
{
public:
    const Drawing &drawing() const { return m_drawing; }
    // Starts again from `drawing`, with nothing to undo or redo.
    void reset(const Drawing &drawing);

    void addStroke(const InkStroke &stroke);
    // Removes every stroke; undoing brings them back. Nothing happens on an empty drawing.
    void clear();
    void setInk(quint32 ink) { m_drawing.ink = ink; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    bool undo();
    bool redo();

private:
    Drawing m_drawing;
    std::vector<std::vector<InkStroke>> m_undo; // the strokes before each step
    std::vector<std::vector<InkStroke>> m_redo;
};

} // namespace sig
