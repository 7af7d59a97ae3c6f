#pragma once

#include "cli/cli_options.h"
#include "export/image_export.h"

#include <QByteArray>

namespace sig {

class TileSet;
struct TileFaces;

// How many threads draw one sheet's tiles at once: the cores there are, up to two. The calling thread
// draws the captions and the threads share the names (export/tile_rasters.h); each thread sets up the
// faces of its names for itself, under the font system's one lock. One sheet on two cores, medians of
// 41 interleaved runs: 32.1 ms with two threads, 35.3 ms with one, 32.4 ms with three.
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
