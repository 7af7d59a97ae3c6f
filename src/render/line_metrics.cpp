#include "render/line_metrics.h"

#include "render/text_run_coverage.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <optional>

namespace sig {

namespace {

// The line of the engine that draws `sample` in `font`, if that engine is the font's own (the first
// family's): a character another font draws gives that font's engine, whose line is not this font's,
// and a line laid out with it takes the taller of the two. Nothing for no sample.
std::optional<LineMetrics> drawingEngineLine(const QFont &font, char32_t sample)
{
    if (sample == 0 || font.families().isEmpty())
        return std::nullopt;
    QTextLayout layout(QString::fromUcs4(&sample, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return std::nullopt;
    const QString family = font.families().constFirst();
    for (const QGlyphRun &run : runs) {
        if (run.rawFont().familyName().compare(family, Qt::CaseInsensitive) != 0)
            return std::nullopt;
    }
    // Exact in 64ths of a pixel, rounded as the font metrics round them.
    const QRawFont engine = runs.constFirst().rawFont();
    return LineMetrics{qRound(engine.ascent()), qRound(engine.ascent() + engine.descent())};
}

} // namespace

LineMetrics lineMetricsFor(const QFont &font, char32_t sample)
{
    if (const std::optional<LineMetrics> drawn = drawingEngineLine(font, sample))
        return *drawn;
    const QFontMetrics metrics(font);
    return {metrics.ascent(), metrics.height()};
}

char32_t ownScriptCharacter(QStringView text)
{
    char32_t found = 0;
    forEachCharacter(text, [&](char32_t c) {
        if (!drawnByCommonScript(c))
            found = c;
        return found == 0;
    });
    return found;
}

} // namespace sig
