#pragma once

#include "model/tile_job.h"

#include <QHash>

namespace sig {

class DrawPanel;
class MainWindow;

// What a tile on screen was drawn from, as far as its pixels depend on it.
struct TileDrawing
{
    TileJob job; // the name, face, caption and shrinking
    bool inverted = true;
    double pixelRatio = 1.0; // of the screen, for the sharper picture
    double dpi = 0.0;
    friend bool operator==(const TileDrawing &, const TileDrawing &) = default;
};

// What each tile of a window shows now, so that a preview leaves alone a tile that would come out the
// same. Whatever draws a tile through the preview remembers what it drew here; a raster changed in any
// other way since (its cache key changes with its pixels) counts as showing nothing known.
class DrawnTiles
{
public:
    bool shows(const DrawPanel &panel, const TileDrawing &drawing) const;
    // Right after `panel` was drawn from `drawing`.
    void remember(const DrawPanel &panel, const TileDrawing &drawing);

private:
    struct Shown
    {
        TileDrawing drawing;
        qint64 rasterKey = 0;
    };
    QHash<const DrawPanel *, Shown> m_shown;
};

// Redraws all six tiles of the window from its two names and its 反色 box, as they are now, and keeps
// what they were drawn from in the window's tile set. A tile whose inputs (name, 反色, face, shrinking,
// the screen's pixel ratio and resolution) are those it was last drawn from is not drawn again: a
// preview of unchanged names, or clicks queued behind a slow one, cost a comparison.
void RenderPreview(MainWindow &window);

// Redraws tile k alone from what the last preview drew it from, after its face or its shrinking changed.
void redrawTile(MainWindow &window, int k);

} // namespace sig
