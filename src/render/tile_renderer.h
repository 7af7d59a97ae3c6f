#pragma once

#include "model/tile_job.h"
#include "render/tile_canvas.h"

#include <QImage>
#include <QList>
#include <QSize>

namespace sig {

inline constexpr QSize kTileSize(180, 100);
// The resolution point sizes are converted with at scale 1.
inline constexpr double kBaseDpi = 96.0;

// Draws one tile on `canvas`: cleared, in the colour scheme of `inverted` (white on black), the caption
// in the corner, the name (shrunk first if the job asks) centred with its offsets truncated toward zero. A canvas of s
// times the tile's size whose points are converted at s times the resolution draws the same tile at scale s.
void renderTile(TileCanvas &canvas, const TileJob &job, bool inverted, double scale = 1.0);

// The characters of the job's name that no installed font can draw: each is drawn as a placeholder box,
// alike on every tile. Each once, in the order they first appear; empty for a name that can be drawn.
QList<char32_t> undrawableCharacters(const TileJob &job);

// The tile drawn on a raster of its own at `scale` (at least 1 x 1).
QImage renderTileRaster(const TileJob &job, bool inverted, double scale, double baseDpi = kBaseDpi);
QSize scaledTileSize(double scale);

} // namespace sig
