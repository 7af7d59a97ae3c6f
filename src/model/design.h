#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace sig {

// How a name is shaped when the user designs it: a face and how it is set. A plain value that the
// renderer takes beside the name; the studio edits one, a tile may keep one, the command line builds
// one from its options. Lengths are in points, so that a design looks the same at every scale.
struct Design
{
    QString face;     // a family; empty: the tile's own face
    QString faceFile; // the program's copy of the file holding it, empty for a bundled or installed face
    std::optional<double> points; // none: "适合宽度", the largest size whose whole ink fits the box
    double spacing = 0.0;         // added between characters; may be negative
    double slant = 0.0;           // degrees; positive leans the tops of the letters to the right
    double weight = 0.0;          // an outline of this width added around each glyph (negative: taken off)
    quint32 ink = 0xFF000000u;    // ARGB
    quint32 background = 0x00000000u; // ARGB; alpha 0 is transparent
    friend bool operator==(const Design &, const Design &) = default;
};

inline constexpr double kMinSlant = -15.0;
inline constexpr double kMaxSlant = 30.0;
inline constexpr double kMinWeight = -1.0;
inline constexpr double kMaxWeight = 3.0;
inline constexpr double kMinSpacing = -20.0;
inline constexpr double kMaxSpacing = 50.0;
inline constexpr double kMinPoints = 4.0;
inline constexpr double kMaxPoints = 400.0;

// The box "适合宽度" fits the name into, in pixels at 96 dpi (a tile's size), and the margin kept
// clear around the ink on every side.
inline constexpr double kDesignBoxWidth = 180.0;
inline constexpr double kDesignBoxHeight = 100.0;
inline constexpr double kDesignMargin = 4.0;

// The design with every number brought into its range (a NaN becomes the default).
Design clampedDesign(const Design &design);

} // namespace sig
