#pragma once

#include <QByteArrayList>
#include <QFont>
#include <QString>
#include <QStringList>

#include <span>

namespace sig {

// The faces the tiles ask for are commercial faces most desktops lack. Each gets an ordered list of
// free substitutes chosen to look like it and unlike the other tiles; the real face still wins
// wherever it is installed.
struct FaceSubstitution
{
    const char16_t *requested;
    QStringList substitutes;
    // The first substitute lacks characters the next ones have: they draw those.
    bool fillGaps = false;
};
std::span<const FaceSubstitution> faceSubstitutions();

// The font files the tiles draw in (the stand-ins of their faces), and the family each holds: the ones
// start-up registers. The catalogue of every bundled face is in face_kinds.h.
struct BundledFace
{
    const char *family;
    const char *file;
};
std::span<const BundledFace> bundledFaces();

// The files of the catalogue's bundled faces (face_kinds.h) present in the first folder that holds
// any, installed copy first.
QStringList bundledFontFiles();
// Registers the substitution table alone; a caller that loads fewer faces uses it with its own choice.
void installFaceSubstitutions();

// Registers the tiles' bundled font files (found beside the installed program or in the source tree; the
// environment variable SIGNATURE_FONTS_DIR names another folder, for tests of a broken install) and
// the substitution table. Files that are missing are named once on standard error. Returns how many
// font files were loaded.
int installTileFaces();
// installTileFaces without its note on standard error, for a caller that words missingBundledFiles()
// in its own language (the command line speaks English), naming bundledFontFolders().
int loadTileFaces();
// The folders the bundled font files are looked for in, in order.
QStringList bundledFontFolders();
// The bundled files that the last installTileFaces (or loadTileFaces) could not load. Like the font
// registrations it mirrors, this is one per process.
const QStringList &missingBundledFiles();

// The tiles' bundled files are registered the first time something draws or measures with a tile's
// face, not at start: a window whose first preview comes from the preview cache never opens them.
// Registers them (as installTileFaces, naming missing files once) unless that was done in this
// process already; safe from any thread. Every drawing of a tile calls it first.
void ensureTileFaces();
// Whether this process has registered the tiles' bundled files (ensureTileFaces, installTileFaces or
// loadTileFaces ran).
bool tileFacesRegistered();
// For a process that registers the fonts it draws in itself: the command line loads only the faces an
// output uses (or all of them, as the window does, where a character falls back), so from now on
// drawing never registers the tiles' files on its own (ensureTileFaces does nothing), and only
// installTileFaces or loadTileFaces do.
void registerTileFacesOnlyWhenAsked();
// At start, without opening any font file: names on standard error, once, the tiles' bundled files
// that are not there, as installTileFaces would, and installs the substitution table.
void noteMissingTileFaces();
// Registers the tiles' bundled files with fontconfig from its cache of their folder, kept in the
// user's cache folder (fontconfig_cache.h): no font file is opened once the cache is made. Only before
// anything has asked for a font: the toolkit reads the font list once, and lists them with it.
// installTileFaces and loadTileFaces then register only what this could not.
void registerTileFacesFromCache();
// Whether registerTileFacesFromCache registered this bundled file (a name without folder).
bool registeredFromCache(const QString &fileName);
// Whether every tile file present was registered from the cache.
bool tileFacesFromCache();
// Removes every font registered in this process, the ones from the cache too.
void removeAllRegisteredFaces();
// One line per tile font file, "path size mtime" (or "path missing"): with fontSystemStamps
// (font_system_stamps.h), what decides which face draws a tile, for a cache of drawn tiles.
QByteArrayList tileFaceFileStamps();

// "requested → drawn with" when a substitute drew the text, else just the requested face; when the
// face meant to stand in is a bundled file that is missing, the note says which.
QString faceDescription(const QString &requested, const QFont &font);

} // namespace sig
