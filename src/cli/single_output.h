#pragma once

#include "cli/cli_options.h"
#include "export/image_export.h"

#include <QByteArray>

namespace sig {

class TileSet;
struct TileFaces;

// The bytes of one output (the sheet or a tile) for the command line's names and choices.
QByteArray singleOutputBytes(const CliOptions &options, const TileSet &faces);

// Writes one output (the sheet, a tile, or with --design the designed name) to options.output
// (standard output for "-"); the exit status. A face chosen with --face (or --design-face) that cannot
// draw the name it is to show is a failure: nothing is written.
int runSingleOutput(const CliOptions &options, const TileFaces &faces);

} // namespace sig
