#include "render/text_run_coverage.h"

#include "fonts/font_checks.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>

namespace sig {

namespace {

// Whether the font system shapes `text` without the missing-glyph mark (glyph 0) of any font.
bool shapesWithoutMissingGlyph(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::none_of(runs.begin(), runs.end(), [](const QGlyphRun &run) { return run.glyphIndexes().contains(0u); });
}

} // namespace

int advanceOf(const QFontMetrics &metrics, QStringView cluster)
{
    if (cluster.size() == 1)
        return metrics.horizontalAdvance(cluster.front());
    return metrics.horizontalAdvance(cluster.toString());
}

namespace {

// Latin up to the combining marks, and the CJK ideographs of the BMP: left to right, no marks, no
// surrogates, no joiners. Long names are mostly these, which need no look-up in the Unicode tables.
bool isSimpleUnit(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x0300 || (u >= 0x3400 && u < 0xA000);
}

} // namespace

bool isPlainBmpText(QStringView text)
{
    for (QChar c : text) {
        // Surrogates and combining marks need clusters; everything else is one character each.
        if (!isSimpleUnit(c) && (c.isSurrogate() || c.isMark() || c.unicode() == 0x200D))
            return false;
    }
    return true;
}

bool needsFullLayout(QStringView text)
{
    for (QChar c : text) {
        if (isSimpleUnit(c))
            continue;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI: return true;
        default: break;
        }
    }
    return false;
}

bool Coverage::draws(QStringView cluster)
{
    bool covered = true;
    forEachCharacter(cluster, [&](char32_t c) {
        covered = drawnWithoutGlyph(c) || m_font.metrics.inFontUcs4(c);
        return covered;
    });
    return covered || shaped(cluster.toString());
}

bool Coverage::draws(char32_t c)
{
    Recent &slot = m_recent[c & 0xFFu];
    if (slot.known && slot.character == c)
        return slot.drawn;
    auto known = m_characters.constFind(c);
    if (known == m_characters.constEnd())
        known = m_characters.insert(c, draws(QString::fromUcs4(&c, 1)));
    slot = {c, true, *known};
    return *known;
}

QString Coverage::visibleText(QStringView text)
{
    QString visible;
    visible.reserve(text.size());
    forEachCharacter(text, [&](char32_t c) {
        const char32_t shown = draws(c) ? c : kWhiteSquare;
        if (QChar::requiresSurrogates(shown)) {
            visible += QChar(QChar::highSurrogate(shown));
            visible += QChar(QChar::lowSurrogate(shown));
        } else {
            visible += QChar(char16_t(shown));
        }
        return true;
    });
    return visible;
}

bool Coverage::shaped(const QString &cluster)
{
    const auto known = m_shaped.constFind(cluster);
    if (known != m_shaped.constEnd())
        return *known;
    const bool drawn = shapesWithoutMissingGlyph(m_font.font, cluster);
    m_shaped.insert(cluster, drawn);
    return drawn;
}

} // namespace sig
