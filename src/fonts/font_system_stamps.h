#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace sig {

// "path size seconds.nanoseconds" of what `path` names (links followed), or "path missing": a line that
// changes when the file or folder is replaced, written or, for a folder, gains or loses an entry.
QByteArray fileStamp(const QByteArray &path);

// What decides, besides the requested faces' own files, which font draws a character and how: the
// FreeType and fontconfig versions, and a stamp of every font folder fontconfig reads (each folder
// below a configured one included, so that a font added or removed anywhere changes the folder it
// went into or out of), of every configuration file and folder it read, and of the places where a
// user's configuration would be read from were it there. For a cache of drawn pictures: equal lines
// at two starts mean the font system is as it was, as far as fontconfig itself can tell. Bytes, as
// the file system names paths: a start reads more than a hundred of these before its first frame.
QByteArrayList fontSystemStamps();

} // namespace sig
