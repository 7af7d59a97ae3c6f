#pragma once

#include "model/design.h"

#include <QString>

#include <optional>

namespace sig {

class TileSet;

// The design each tile keeps (see TileJob::design), remembered in the settings between runs like a
// tile's face choice. `tile` is 1-based.

// At start-up, once the tile lists are filled and before the first preview: the remembered designs,
// their numbers brought into range. A design whose face can no longer be drawn (its file has gone, or
// the family is neither installed nor one the tiles ask for) is dropped, silently.
void applyRememberedTileDesigns(TileSet &tiles);

// Whether the design's face can be drawn: its file (registered once) holds the family, or the family is
// installed or stands in for a face the tiles ask for; an empty face is the tile's own.
bool designFaceUsable(const Design &design);

// The tile's design becomes `design` (none: the tile draws as it always has), and is remembered so.
void setTileDesign(TileSet &tiles, int tile, const std::optional<Design> &design);

// The tooltip line of a tile drawn in `design`: "设计：" the face (as `faceText` describes it), the size
// (适合宽度 or N 磅), and the spacing, slant and weight where they are not zero.
QString designDescription(const Design &design, const QString &faceText);

} // namespace sig
