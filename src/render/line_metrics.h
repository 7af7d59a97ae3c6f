#pragma once

#include <QChar>
#include <QFont>
#include <QStringView>

namespace sig {

// A font's ascent and height in whole pixels, as QFontMetrics gives them (each rounded from the
// font's own 64ths: the height from ascent plus descent, no leading).
struct LineMetrics
{
    int ascent = 0;
    int height = 0;
};

// The line of `font` (its first family) for writing a text whose first character in a script other
// than Latin is `sample` (0 for a text without one: Latin, digits, nothing). The values are the
// font's and the same whatever the text; the sample chooses only which of the font system's engines
// gives them. A face without Latin letters gets an engine of its own for each script it draws, so
// font-wide metrics (asked of the common script) would open and set up the face once more just for
// two numbers: they are read instead from the engine that draws the sample, which drawing and
// measuring the text set up anyway. A text without a sample is drawn by the common script's engine.
LineMetrics lineMetricsFor(const QFont &font, char32_t sample);

// The first character of `text` in a script of its own (not drawnByCommonScript), or 0.
char32_t ownScriptCharacter(QStringView text);

// Whether `c` is Latin, common or inherited (digits, spaces, punctuation, marks): drawn by the engine
// of the common script. Below U+0370 only the two Bopomofo tone marks have a script of their own, so a
// long Latin name is read without a look-up per character.
inline bool drawnByCommonScript(char32_t c)
{
    if (c < 0x0370)
        return c != 0x02EA && c != 0x02EB;
    return QChar::script(c) <= QChar::Script_Latin;
}

} // namespace sig
