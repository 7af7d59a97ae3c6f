#pragma once

#include "cli/cli_options.h"
#include "export/image_export.h"

#include <QByteArray>

namespace sig {

class TileSet;
struct TileFaces;

// How many threads draw one sheet's tiles at once: the cores there are, up to three (each draws whole
// tiles with fonts of its own, and two tiles each keep the fonts' cost of a thread worth it).
inline constexpr int kMostSheetThreads = 3;
int sheetDrawingThreads();

// The bytes of one output (the sheet or a tile) for the command line's names and choices, its tiles
// drawn as `drawing` says.
QByteArray singleOutputBytes(const CliOptions &options, const TileSet &faces, const TileThreading &drawing = {});

// Writes one output (the sheet, a tile, or with --design the designed name) to options.output
// (standard output for "-"); the exit status. A face chosen with --face (or --design-face) that cannot
// draw the name it is to show is a failure: nothing is written.
int runSingleOutput(const CliOptions &options, const TileFaces &faces);

} // namespace sig
