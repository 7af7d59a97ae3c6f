#pragma once

#include "export/export_options.h"
#include "model/design.h"

#include <QSettings>

#include <memory>

namespace sig {

// The program's one settings file (in the user's configuration folder). Names typed into the window
// are never stored.
std::unique_ptr<QSettings> programSettings();

// The export of one tile, of the whole sheet and of a design: each remembers its own choices.
enum class ExportTarget { Tile, Sheet, Design };
// The choices last confirmed for `target`; before its first export, the choices the tile and sheet
// exports shared in earlier versions of the program; else the defaults. A design's defaults differ
// (see designExportDefaults), it has no bitmap, and it alone keeps a print size.
ExportOptions loadExportOptions(QSettings &settings, ExportTarget target);
void saveExportOptions(QSettings &settings, ExportTarget target, const ExportOptions &options);
// The resolutions and widths the window offers for a design's print size.
inline constexpr double kPrintDpis[] = {150.0, 300.0, 600.0};
inline constexpr double kPrintWidthPresetsMm[] = {30.0, 50.0, 80.0};
// A design's first export: PNG at ×4, transparent, trimmed, without a caption, in the design's ink.
ExportOptions designExportDefaults();
// The folder of the last export, or empty.
QString lastExportFolder(QSettings &settings);
void setLastExportFolder(QSettings &settings, const QString &folder);

// A tile's own face (a family, and the font file it came from when the program keeps a copy) and its
// shrink-to-fit tick. An empty family is the tile's requested face.
struct RememberedTileFace
{
    QString family;
    QString file;
    bool shrinkToFit = false;
    friend bool operator==(const RememberedTileFace &, const RememberedTileFace &) = default;
};
RememberedTileFace loadTileFace(QSettings &settings, int tile);
void saveTileFace(QSettings &settings, int tile, const RememberedTileFace &face);

// A tile's design, as saved, read so that a settings file edited by hand cannot draw nonsense: every
// number brought into its range (clampedDesign), a size that is no finite number read as 适合宽度,
// other numbers that are none read as 0, a colour that is no colour as the default. None when the
// tile's design group holds no key. Whether its face can still be drawn is the caller's question
// (see tile_designs.h).
std::optional<Design> loadTileDesign(QSettings &settings, int tile);
// Saves the design, or forgets the tile's design when given none.
void saveTileDesign(QSettings &settings, int tile, const std::optional<Design> &design);

} // namespace sig
