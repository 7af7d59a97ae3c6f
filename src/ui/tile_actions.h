#pragma once

namespace sig {

class MainWindow;

// What the tiles' menu does, each with the tiles as the last preview drew them. `tile` is 1-based.

// Puts the tile on the clipboard as PNG (with alpha) and as an image, at the last export choices.
void copyTileImage(MainWindow &window, int tile);
// Asks how and where, then writes the file; a failure keeps the old file and shows the warning. A file
// named with the extension of another format of the same export is written in that format; any other
// name is offered again with the chosen format's extension. Each export remembers its own choices, once
// a file name is confirmed.
void exportTileImage(MainWindow &window, int tile);
void exportWholeSheet(MainWindow &window);

// Asks for the tile's face (see FontDialog) and redraws the tile in it. A tile with a design gets the
// face in its design, which keeps its shaping.
void chooseTileFace(MainWindow &window, int tile);
// Ticks or unticks the tile's shrink to fit and redraws the tile.
void setTileShrinking(MainWindow &window, int tile, bool on);

} // namespace sig
