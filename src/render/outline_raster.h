#pragma once

#include <QImage>
#include <QPainterPath>

namespace sig {

// The coverage of a filled outline, one byte a pixel (Format_Grayscale8 of `size`): 0 where no ink
// falls, 255 where the pixel is wholly inside, and in between the share of the pixel's area inside,
// exactly (no sampling), with curves cut into chords within a fiftieth of a pixel (5 of the 255 levels).
//
// Each pixel takes the outline's winding number averaged over its area, made positive and capped at
// one: the non-zero rule wherever every region of the outline winds the same way, which is what a
// hand-drawn drawing's outlines promise (every stroke's outline and every round corner turns the
// same way, so overlaps add up and never cancel). A shape whose regions wind both ways would have
// them cancel where they overlap; it is not for such shapes.
//
// It exists because a large drawing is a long outline on a large picture: at ×8 the general painter
// spends most of an export filling it, while this costs a pass over the edges and one over the pixels.
QImage outlineCoverage(const QPainterPath &outline, QSize size);

} // namespace sig
