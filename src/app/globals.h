#pragma once

#include "model/fatal_report.h"
#include "model/tile_set.h"

#include <memory>

namespace sig {

class MainWindow;

// The tile set of the window's life: made empty (its three lists empty) before the window, filled by
// OnMainWindowCreated, released after the event loop. Item reads and allocations that fail end the
// program through `report`.
std::unique_ptr<TileSet> InitGlobals(FatalReport &report);
// Releases the tile set; nothing after a fatal error.
void FreeGlobals(std::unique_ptr<TileSet> &tiles);

// Runs once the window and all its controls exist and before the window is shown: the panels of the
// six tiles, the working copies of the fonts and captions, the user's remembered faces, the first
// preview.
void OnMainWindowCreated(MainWindow &window);

} // namespace sig
