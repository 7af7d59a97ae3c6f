#pragma once

#include <QRawFont>
#include <QString>

namespace sig {

// Whether a font file draws what it claims to. A cut or damaged file can keep its character map whole
// while its glyphs draw nothing: the font system then takes every character as drawn, and the tile comes
// out blank. These draw the glyphs off screen to find out.

// Characters never drawn with a glyph of their own in any font: spaces, controls, format characters
// (joiners, direction marks) and variation selectors.
bool drawnWithoutGlyph(char32_t c);

// The characters of `text` that `font` maps to a glyph that draws nothing, each once. White space,
// controls, format characters and variation selectors, which draw nothing in any font, and characters
// the font has no glyph for, are not counted.
QString blankCharacters(const QRawFont &font, const QString &text);

// Whether any of the font's first glyphs draws something. A font whose first glyphs are all blank has
// lost its glyphs, whatever the characters asked for.
bool drawsAnyGlyph(const QRawFont &font);

} // namespace sig
