#include "render/text_run.h"

#include "fonts/font_checks.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace sig {

namespace {

// What a text laid out whole shows for a character no font has: the white square, from whichever font
// has one. Such a text is shaped by the font system, so no box of our own can be placed inside it.
constexpr char32_t kWhiteSquare = 0x25A1;

int advanceOf(const QFontMetrics &metrics, QStringView cluster)
{
    if (cluster.size() == 1)
        return metrics.horizontalAdvance(cluster.front());
    return metrics.horizontalAdvance(cluster.toString());
}

// Calls visit(cluster) for each grapheme cluster in order; stops when visit returns false.
template <typename Visit>
void forEachCluster(QStringView text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end <= start) // no further boundary: the rest is one cluster
            end = text.size();
        if (!visit(text.mid(start, end - start)))
            return;
        start = end;
    }
}

bool isPlainBmpText(QStringView text)
{
    for (QChar c : text) {
        // Surrogates and combining marks need clusters; everything else is one character each.
        if (c.isSurrogate() || c.isMark() || c.unicode() == 0x200D)
            return false;
    }
    return true;
}

bool needsFullLayout(QStringView text)
{
    for (QChar c : text) {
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

// Calls visit(c) for each character of `text`; a lone surrogate is the replacement character, as the font
// system draws it. Stops when visit returns false.
template <typename Visit>
void forEachCharacter(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        if (!visit(c))
            return;
    }
}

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

// Which clusters the font system can draw. The character maps of the font and its fallbacks answer at
// once for almost every one; a cluster they find a character missing from is shaped to be sure (a lone
// surrogate, say, is drawn as the replacement character), once per distinct cluster of a run.
class Coverage
{
public:
    explicit Coverage(const RunFont &font)
        : m_font(font)
    {}

    bool draws(QStringView cluster)
    {
        bool covered = true;
        forEachCharacter(cluster, [&](char32_t c) {
            covered = drawnWithoutGlyph(c) || m_font.metrics.inFontUcs4(c);
            return covered;
        });
        return covered || shaped(cluster.toString());
    }
    bool draws(char32_t c) { return draws(QString::fromUcs4(&c, 1)); }

    // `text` with each character no font can draw replaced by the white square.
    QString visibleText(QStringView text)
    {
        QString visible;
        forEachCharacter(text, [&](char32_t c) {
            const char32_t shown = draws(c) ? c : kWhiteSquare;
            visible += QString::fromUcs4(&shown, 1);
            return true;
        });
        return visible;
    }

private:
    bool shaped(const QString &cluster)
    {
        const auto known = m_shaped.constFind(cluster);
        if (known != m_shaped.constEnd())
            return *known;
        const bool drawn = shapesWithoutMissingGlyph(m_font.font, cluster);
        m_shaped.insert(cluster, drawn);
        return drawn;
    }

    const RunFont &m_font;
    QHash<QString, bool> m_shaped;
};

// The placeholder's proportions: a frame a little narrower than tall, like a character cell, with a
// stroke of about a sixteenth of the em and some room on either side. Whole pixels, so that the raster
// and the outline cover the same pixels.
struct BoxSize
{
    int side;
    int width;
    int height;
    int stroke;
};

BoxSize boxSize(int emPixels)
{
    const int em = std::max(1, emPixels);
    const int stroke = std::max(1, (em + 8) / 16);
    return {std::max(1, em / 10), std::max(2 * stroke + 1, em * 11 / 20), std::max(2 * stroke + 1, em * 3 / 4),
            stroke};
}

} // namespace

RunFont::RunFont(const QFont &runFont)
    : font(runFont)
    , metrics(runFont)
    , emPixels(runFont.pixelSize() > 0 ? runFont.pixelSize() : QFontInfo(runFont).pixelSize())
{}

int runWidth(const RunFont &font, QStringView text)
{
    Coverage coverage(font);
    if (needsFullLayout(text))
        return font.metrics.horizontalAdvance(coverage.visibleText(text));
    const int box = placeholderAdvance(font.emPixels);
    qint64 width = 0;
    if (isPlainBmpText(text)) {
        for (QChar c : text)
            width += coverage.draws(QStringView(&c, 1)) ? font.metrics.horizontalAdvance(c) : box;
    } else {
        forEachCluster(text, [&](QStringView cluster) {
            width += coverage.draws(cluster) ? advanceOf(font.metrics, cluster) : box;
            return true;
        });
    }
    return static_cast<int>(std::clamp<qint64>(width, INT_MIN, INT_MAX));
}

void placeRun(const RunFont &font, int x, int baseline, QStringView text, std::optional<int> clipRight,
              const PlaceCluster &place, const PlaceBox &placeBox)
{
    Coverage coverage(font);
    if (needsFullLayout(text)) {
        place(QPointF(x, baseline), coverage.visibleText(text));
        return;
    }
    // Script faces reach well outside their advance boxes on both sides, so a cluster is only
    // skipped when it stands further than this from the visible area.
    const qint64 slack = 2 * qint64(font.metrics.height());
    qint64 penX = x;
    forEachCluster(text, [&](QStringView cluster) {
        if (clipRight && penX >= *clipRight + slack)
            return false;
        const bool drawn = coverage.draws(cluster);
        const int advance = drawn ? advanceOf(font.metrics, cluster) : placeholderAdvance(font.emPixels);
        if (!clipRight || penX + advance + slack > 0) {
            const QPointF origin(static_cast<qreal>(penX), baseline);
            if (drawn)
                place(origin, cluster.toString());
            else
                placeBox(placeholderOutline(origin, font.emPixels));
        }
        penX += advance;
        return true;
    });
}

void drawRun(QPainter &painter, const RunFont &font, int x, int baseline, QStringView text,
             std::optional<int> clipRight)
{
    placeRun(
        font, x, baseline, text, clipRight,
        [&painter](QPointF origin, const QString &cluster) { painter.drawText(origin, cluster); },
        [&painter](const QPainterPath &outline) { painter.fillPath(outline, painter.pen().color()); });
}

QList<char32_t> undrawableCharacters(const RunFont &font, QStringView text)
{
    Coverage coverage(font);
    QList<char32_t> missing;
    forEachCharacter(text, [&](char32_t c) {
        if (!missing.contains(c) && !coverage.draws(c))
            missing.append(c);
        return true;
    });
    return missing;
}

int placeholderAdvance(int emPixels)
{
    const BoxSize box = boxSize(emPixels);
    return box.width + 2 * box.side;
}

QPainterPath placeholderOutline(QPointF origin, int emPixels)
{
    const BoxSize box = boxSize(emPixels);
    const qreal left = origin.x() + box.side;
    const qreal top = origin.y() - box.height;
    const qreal inner = box.height - 2 * box.stroke;
    QPainterPath outline;
    outline.addRect(left, top, box.width, box.stroke);
    outline.addRect(left, origin.y() - box.stroke, box.width, box.stroke);
    outline.addRect(left, top + box.stroke, box.stroke, inner);
    outline.addRect(left + box.width - box.stroke, top + box.stroke, box.stroke, inner);
    return outline;
}

} // namespace sig
