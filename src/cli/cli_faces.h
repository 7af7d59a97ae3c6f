#pragma once

#include "cli/cli_options.h"
#include "cli/face_checks.h"
#include "model/tile_set.h"
#include "render/tile_renderer.h"

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

namespace sig {

// The command line's own tile set: the window's six tiles with their requested faces, each replaced by
// a --face choice. A choice naming a font file loads that file and takes its family; any other must be
// a family the tile can be drawn in. `error` (a usage error) says which choice cannot be a font: a
// missing file or family, a folder, a FIFO, a device, an empty, truncated or unreadable file. `check`
// then tells, name by name, whether the chosen faces can draw it. `faces` is only read once made, so
// drawing threads may share it; `check` stays on the thread that made it.
// `designFace`, the --design-face value, is chosen the same way into `designFace` (empty: none).
struct TileFaces
{
    std::unique_ptr<TileSet> faces;
    QString error;
    ChosenFaceCheck check;
    TileFaceChoice designFace;
};
TileFaces chooseTileFaces(const QList<FaceOption> &choices, const QString &designFace = {});

// The line the command line ends with when the model reports a fatal error (a list read out of range,
// memory exhausted), worded in English from its code: the model's message is the window's, in Chinese.
QString internalErrorLine(qint32 code);

// The tiles of one output: the sheet (tile 0) or one tile, for the names given.
QList<TileJob> outputJobs(const TileSet &faces, int tile, const QString &chinese, const QString &english);

// Loads, of the bundled font files, only those that the faces of `jobs` and the captions' face are
// drawn in, found by the same choice the window makes with all of them loaded (the face where it is
// installed, else its first installed substitute). Returns false when some face has no installed
// family at all; the font system then picks one from all fonts, so they are loaded as the window
// loads them (resetToWindowFaces).
bool installFacesFor(const QList<TileJob> &jobs);
// Unloads every added font and loads them again as the window does: all bundled files, then the
// files chosen with --face. Where a character falls back to another font, which one depends on the
// fonts loaded and their order, so a tile with such a character is drawn only after this.
void resetToWindowFaces();
// Loads the bundled files and the substitutions as the window does, and says which bundled files
// are missing (reportMissingBundledFiles).
void loadWindowFaces();
// After the faces were loaded as the window loads them: names the bundled files that were missing on
// standard error, in English, once a run. Nothing when none was, or when they were never all loaded.
void reportMissingBundledFiles();

// Whether every character of the tile is drawn from the face the tile asks for (or its chosen
// substitute), so that no other installed font can change its pixels. Looks at the tile's faces
// without ever asking for a fallback font; cheap on the thread that then draws the tile.
bool drawnWithoutFallback(const TileJob &job, bool inverted, double scale);

} // namespace sig
