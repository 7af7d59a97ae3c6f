#pragma once

#include "cli/cli_options.h"
#include "model/design.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sig {

class TileSet;
struct TileFaces;

// Gives each tile the command line draws (options.tile, or all six for the sheet) the design of the
// shaping options; nothing without them, so that the tiles draw exactly as the window's do.
void applyShaping(TileSet &faces, const CliOptions &options);

// The tile whose face --design takes when --design-face names none: --tile N, else tile 3.
int designTile(const CliOptions &options);

// The design --design draws: the shaping options (fit where no size is given), the --ink, in the
// --design-face choice, else the face of --tile N, else tile 3's face, as the tile set has it.
Design commandLineDesign(const CliOptions &options, const TileFaces &faces);

// One line for the characters of `name` that no installed font can draw in `design`'s face; empty
// when every one can. Asked once the fonts are loaded as the design is drawn with them.
QString missingDesignCharacters(const QString &name, const Design &design);

// The bytes of `name` in `design` as the studio exports it (designBytes), with the lines that stop it
// from being written: the --design-face choice lacking a character, a character no font has.
struct DrawnOutput
{
    QByteArray bytes;
    QStringList problems;
};
DrawnOutput drawDesignOutput(const CliOptions &options, const TileFaces &faces, const QString &name);

} // namespace sig
