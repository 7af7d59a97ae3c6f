#pragma once

#include <QRawFont>
#include <QString>
#include <QStringList>

namespace sig {

// Font files the user brings, and which installed families can draw a given name.

// Whether `font` has a glyph of its own for every character of `text` (white space aside).
bool coversText(const QRawFont &font, const QString &text);
// The faces that draw a whole name, bundled and installed, are listed by galleryFaces (gallery.h).

// Registers a font file with the font system once per run; the families it holds. Empty, with nothing
// registered, when it is not a font the font system can load, and, with `refusal` (Chinese) saying why,
// when its glyphs draw nothing (a cut or damaged copy) or when it holds a family that is installed
// already: two fonts of one family cannot be told apart, and the file would then draw every tile and
// caption that asks for that family, a bundled face's tiles included.
QStringList loadFontFile(const QString &path, QString *refusal = nullptr);
// The file loadFontFile (or rememberFontFile) registered `family` from, or empty.
QString fontFileHolding(const QString &family);
// Records a file that a caller registered itself (a bundled face of the catalogue) with its families,
// so that fontFileHolding names it and loadFontFile does not register it again.
void rememberFontFile(const QString &path, const QStringList &families);

// Larger font files are refused before they are read: a font for a handful of names is far smaller.
inline constexpr qint64 kMaxFontFileBytes = 64LL * 1024 * 1024;

struct AddedFont
{
    QString family;
    QString path;  // the program's own copy
    QString error; // empty when the font was added
};

// Checks that `source` is a font file of at most kMaxFontFileBytes with glyphs for every character
// of `text`, draws each of them off screen to see that none comes out blank, copies it into `folder`
// (made when missing) through a temporary file that is renamed into place, and registers the copy as
// loadFontFile does. On any failure `error` says why and `folder` is left as it was.
AddedFont addFontFile(const QString &source, const QString &text, const QString &folder);

} // namespace sig
