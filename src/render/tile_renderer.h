#pragma once

#include "model/tile_job.h"
#include "render/tile_canvas.h"

#include <QImage>
#include <QList>
#include <QSize>

#include <memory>

namespace sig {

class DrawSurface;

inline constexpr QSize kTileSize(180, 100);
// The resolution point sizes are converted with at scale 1.
inline constexpr double kBaseDpi = 96.0;

// Draws one tile on `canvas`: cleared, in the colour scheme of `inverted` (white on black), the caption
// in the corner, the name (shrunk first if the job asks) centred with its offsets truncated toward zero. A canvas of s
// times the tile's size whose points are converted at s times the resolution draws the same tile at scale s.
//
// A tile with a design of its own draws its name in that design instead, fitted to the tile below
// the caption, with its ink centred.
//
// `inset` places the tile on a canvas larger than itself, that far from the canvas's left and top
// and as far from its right and bottom: the tile's layout is unchanged, and what reaches beyond the
// tile shows on the wider canvas.
void renderTile(TileCanvas &canvas, const TileJob &job, bool inverted, double scale = 1.0, QSize inset = QSize(0, 0));
// renderTile in its two steps: the cleared canvas with its caption (and the scheme's colours), then
// the name on that canvas. One after the other they are renderTile, pixel for pixel, also when each
// runs on a thread of its own (the second after the first has ended).
void renderTileCaption(TileCanvas &canvas, const TileJob &job, bool inverted, double scale = 1.0,
                       QSize inset = QSize(0, 0));
void renderTileName(TileCanvas &canvas, const TileJob &job, double scale = 1.0, QSize inset = QSize(0, 0));

// The picture a single tile is exported as: the tile, grown equally on opposite sides wherever its
// ink reaches beyond it, by as much as the ink needs plus a margin, so that no export cuts the name.
// A tile whose ink lies inside it is exactly the tile (inset 0). No side grows beyond kMaxExportSide.
struct TileFrame
{
    QSize size;
    QSize inset{0, 0};
    friend bool operator==(const TileFrame &, const TileFrame &) = default;
};
inline constexpr int kMaxExportSide = 32767;
TileFrame exportedTileFrame(const TileJob &job, double scale);

// The characters of the job's name that no installed font can draw: each is drawn as a placeholder box,
// alike on every tile. Each once, in the order they first appear; empty for a name that can be drawn.
QList<char32_t> undrawableCharacters(const TileJob &job);

// Draws one character in the captions' face on the calling thread. The toolkit makes the table it
// blends text with when text is first drawn, and two threads doing so at once race for it (the
// address sanitizer's leak check caught one table lost; a thread may also use one that the other
// frees). Called before threads that draw text start; the captions' face is the one every tile
// writes in, so the calling thread sets up nothing it would not need anyway.
void prepareTextDrawingForThreads();
// The surface renderTileRaster draws a tile on at `scale`, in the background of `inverted`.
std::unique_ptr<DrawSurface> tileSurface(bool inverted, double scale, double baseDpi = kBaseDpi);
// The tile drawn on a raster of its own at `scale` (at least 1 x 1).
QImage renderTileRaster(const TileJob &job, bool inverted, double scale, double baseDpi = kBaseDpi);
// The tile drawn on `frame` (see exportedTileFrame).
QImage renderTileRaster(const TileJob &job, bool inverted, double scale, const TileFrame &frame);
QSize scaledTileSize(double scale);

} // namespace sig
