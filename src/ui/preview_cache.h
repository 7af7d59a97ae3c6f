#pragma once

#include <QByteArray>
#include <QString>

namespace sig {

class MainWindow;

// The window's first preview, kept from the last start in the user's cache folder: six rasters and
// their tooltips, under a key of everything that decides their pixels (the six tiles' jobs, 反色, the
// screen's resolution and pixel ratio, the tiles' font files (path, size, time), the font system:
// every font folder fontconfig reads and every folder below one, its configuration files, and the Qt,
// FreeType and fontconfig versions). A start whose key matches shows the kept pictures at once,
// without opening a tile face; any other draws the preview and keeps it for the next start. Only the
// plain start is kept: a tile with a face of the user's or a design, or a screen with a pixel ratio
// above 1, is always drawn. A file that is not a whole entry of this layout is never trusted.

// The key of the preview the window would draw now from its fields and box; empty when the cache
// does not apply to it.
QByteArray firstPreviewKey(const MainWindow &window);

// The file of the cache: "first-preview" in the user's cache folder.
QString previewCacheFile();

// Shows the pictures kept in `file` on the window's tiles when their key is the window's, as the
// preview would have drawn them (tooltips, what the tiles show, the last preview's names). False,
// with nothing changed, when there is no usable entry.
bool showCachedPreview(MainWindow &window, const QString &file);

// Keeps what the window's tiles show now (drawn by the preview from its fields) in `file`, under the
// window's key; nothing when the cache does not apply. A failed write only costs the next start time.
void keepPreview(const MainWindow &window, const QString &file);

// The first preview at start: from the cache when it holds it and no tile face is registered yet in
// this process, else drawn and then kept.
void showFirstPreview(MainWindow &window, const QString &file = previewCacheFile());

} // namespace sig
