#pragma once

#include "render/tile_renderer.h"

#include <QImage>
#include <QList>

#include <functional>

namespace sig {

// How the tiles of one picture are drawn. The toolkit keeps fonts per thread, so work that asks a
// tile's fonts again costs least on the thread that drew its name.
struct TileThreading
{
    int threads = 1; // at most this many at once, the calling thread among them
    // Runs on the thread that drew tile `index`'s name, right after it; on several threads at once.
    std::function<void(qsizetype index)> afterTile;
};

// Tile `index` of `jobs` as renderTileRaster draws it (the caption left out where `withCaption` is
// false), then drawing.afterTile run for it, on the calling thread.
QImage drawTileRaster(const QList<TileJob> &jobs, qsizetype index, bool inverted, double scale, bool withCaption,
                      const TileThreading &drawing);

// The tiles' rasters, in the order of `jobs`, each as renderTileRaster draws it (the caption left out
// where `withCaption` is false). With several threads, the calling thread draws every caption first
// and the names are drawn in order by whichever thread is free (tile_rasters.cpp says why). The same
// pixels whatever the number of threads; what ends one thread's drawing is rethrown here once all
// have stopped.
QList<QImage> drawTileRasters(const QList<TileJob> &jobs, bool inverted, double scale, bool withCaption,
                              const TileThreading &drawing = {});

} // namespace sig
