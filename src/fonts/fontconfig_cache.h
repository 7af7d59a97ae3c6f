#pragma once

#include <QStringList>

namespace sig {

// Adds the font files named `files` in `folder` to fontconfig's application fonts, described by
// fontconfig's own cache of that folder, which is kept in `cacheFolder` and written there when it is
// missing or older than the folder or one of `files` (never into a folder of the system's). With the cache current, no
// font file is opened: registering a file through the toolkit reads every character map instead.
// The toolkit lists these fonts with the installed ones when it first reads the font list, and never
// sees any added later: this must run before anything asks for a font. Returns the names of the files
// added (without folder); none when fontconfig cannot read or make the cache.
QStringList addFontsFromFolderCache(const QString &folder, const QStringList &files, const QString &cacheFolder);

} // namespace sig
