#pragma once

#include "cli/cli_options.h"
#include "export/image_export.h"

#include <QByteArray>

namespace sig {

class TileSet;
struct TileFaces;

// How many threads draw one sheet's tiles at once: the cores there are, up to two. Each thread draws
// whole tiles with fonts of its own: it opens the caption face (a collection of 65,535 glyphs: about
// 1 ms and 300 pages each time) and sets up every engine under the font system's one lock, so a third
// thread costs more than the two tiles it takes over save (one sheet on two cores: 32.1 ms with two
// threads, 33.6 ms with one, 35.8 ms with three).
inline constexpr int kMostSheetThreads = 2;
int sheetDrawingThreads();

// The bytes of one output (the sheet or a tile) for the command line's names and choices, its tiles
// drawn as `drawing` says.
QByteArray singleOutputBytes(const CliOptions &options, const TileSet &faces, const TileThreading &drawing = {});

// Writes one output (the sheet, a tile, or with --design the designed name) to options.output
// (standard output for "-"); the exit status. A face chosen with --face (or --design-face) that cannot
// draw the name it is to show is a failure: nothing is written.
int runSingleOutput(const CliOptions &options, const TileFaces &faces);

} // namespace sig
