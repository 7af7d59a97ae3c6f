#pragma once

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

// The line of `font` (its first family) for writing `text`. The values are the font's and the same
// whatever the text; the text chooses only which of the font system's engines gives them. A face
// without Latin letters gets an engine of its own for each script it draws, so font-wide metrics
// (asked of the common script) would open and set up the face once more just for two numbers: they
// are read instead from the engine that draws the text's first letter of a script other than Latin,
// which drawing and measuring the text set up anyway. A text without such a letter (Latin, digits,
// nothing) is drawn by the common script's engine, which gives them.
LineMetrics lineMetricsFor(const QFont &font, QStringView text);

} // namespace sig
