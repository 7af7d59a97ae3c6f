#pragma once

#include "model/signature.h"
#include "render/design_shape.h"

namespace sig {

// A drawing's ink at `scale` (pixels = pad units × this), where it was drawn.
DesignShape drawingShape(const Drawing &drawing, double scale);

// The picture of a signature at `scale`: never cut. Untrimmed, a typed name fills the design's box and
// a drawing the pad's size, the ink centred and the picture grown wherever the ink and its margin
// reach further; trimmed, the ink and the margin alone.
DesignPicture artPicture(const SignatureArt &art, double scale, bool trim);
// The box an untrimmed picture has at ×1 (the design's box, or the pad).
QSizeF artBox(const SignatureArt &art);

quint32 artInk(const SignatureArt &art);
quint32 artBackground(const SignatureArt &art);

} // namespace sig
