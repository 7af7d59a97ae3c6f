#include "render/text_run.h"

#include "render/text_run_coverage.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>

namespace sig {

namespace {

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

// The font with its first family alone (a font of one family as it is).
QFont firstFamilyOf(const QFont &font)
{
    if (font.families().size() <= 1)
        return font;
    QFont first = font;
    first.setFamilies({font.families().constFirst()});
    return first;
}

} // namespace

RunFont::RunFont(const QFont &runFont)
    : font(runFont)
    , metrics(runFont)
    , lineFont(firstFamilyOf(runFont))
    , emPixels(runFont.pixelSize() > 0 ? runFont.pixelSize() : QFontInfo(runFont).pixelSize())
{}

// A right-to-left text, drawn whole by the font system as it has always been. A painter lays a text
// of right-to-left words and spaces alone out as one right-to-left line, read backwards from its right
// edge (its leading and trailing spaces too), each word shaped on its own (a space joins nothing and kerns nothing in these faces): so
// such a text is measured from each distinct word once, and a clipped drawing draws only the words
// that reach the visible part, from the first to the last of them as one string, where the whole run
// puts them. Any other right-to-left text (mixed with left-to-right words, digits, punctuation or
// marks that follow a space) is measured and drawn whole by the font system.
struct RunLayout::WholeText
{
    QString visible; // the text with each character no font has as the white square
    bool wordsOnly = false;
    // Word or space i spans visible[starts[i], starts[i + 1]) and ends `ends[i]` 64ths of a pixel
    // from the text's logical start; the run ends `total` 64ths from its start.
    std::vector<qint32> starts;
    std::vector<qint64> ends;
    qint64 total = 0;
};

RunLayout::RunLayout(const RunFont &font, const QString &text)
    : m_font(font)
    , m_text(text)
    , m_pens{0}
{
    if (needsFullLayout(text))
        layOutWholeText();
    else
        layOutClusters(isPlainBmpText(text));
}

RunLayout::~RunLayout() = default;

const LineMetrics &RunLayout::line() const
{
    if (!m_line)
        m_line = lineMetricsFor(m_font.lineFont, m_scriptSample);
    return *m_line;
}

// Each cluster's advance, from the font for each distinct cluster once: a long name repeats a few.
void RunLayout::layOutClusters(bool plain)
{
    struct Measured
    {
        int advance;
        bool box;
    };
    Coverage coverage(m_font);
    const int box = placeholderAdvance(m_font.emPixels);
    QHash<QStringView, Measured> known;
    const auto measureOnce = [&](QStringView cluster) {
        const auto found = known.constFind(cluster);
        if (found != known.constEnd())
            return *found;
        const bool drawn = coverage.draws(cluster);
        if (m_scriptSample == 0)
            m_scriptSample = ownScriptCharacter(cluster); // each distinct cluster once, in order
        if (drawn && cluster.size() > 1)
            ++m_shapedClusters;
        const Measured measured{drawn ? advanceOf(m_font.metrics, cluster) : box, !drawn};
        known.insert(cluster, measured);
        return measured;
    };
    // Most clusters are one unit: the last one seen in each of 256 slots answers without hashing.
    struct Recent
    {
        char16_t unit = 0;
        bool known = false;
        Measured measured{0, false};
    };
    std::array<Recent, 256> recent{};
    const auto measure = [&](QStringView cluster) {
        if (cluster.size() != 1)
            return measureOnce(cluster);
        Recent &slot = recent[cluster.front().unicode() & 0xFFu];
        if (!slot.known || slot.unit != cluster.front().unicode())
            slot = {cluster.front().unicode(), true, measureOnce(cluster)};
        return slot.measured;
    };
    const auto append = [&](Measured measured) {
        if (measured.box)
            m_boxes.push_back(qint32(m_pens.size() - 1));
        m_pens.push_back(m_pens.back() + measured.advance);
        m_pensRise = m_pensRise && measured.advance >= 0;
    };
    m_pens.reserve(std::size_t(m_text.size()) + 1);
    if (plain) {
        const QChar *units = m_text.constData();
        for (qsizetype i = 0; i < m_text.size(); ++i)
            append(measure(QStringView(units + i, 1)));
    } else {
        m_starts.push_back(0);
        forEachCluster(m_text, [&](QStringView cluster) {
            append(measure(cluster));
            m_starts.push_back(qint32(cluster.data() - m_text.constData() + cluster.size()));
            return true;
        });
    }
    m_width = int(std::clamp<qint64>(m_pens.back(), INT_MIN, INT_MAX));
}

namespace {

bool isRightToLeftLetter(QChar c)
{
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

// Right-to-left words (each starting with a letter, marks after it) separated by plain spaces.
bool isRightToLeftWords(QStringView text)
{
    bool anyLetter = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool wordStart = i == 0 || text[i - 1] == u' ';
        if (isRightToLeftLetter(c))
            anyLetter = true;
        else if (c == u' ' || (!wordStart && c.direction() == QChar::DirNSM && !c.isSurrogate()))
            continue;
        else
            return false;
    }
    return anyLetter;
}

// An advance in 64ths of a pixel, the unit the font system adds advances in: sums stay exact.
qint64 sixtyFourths(qreal advance)
{
    return qRound64(advance * 64.0);
}

} // namespace

void RunLayout::layOutWholeText()
{
    m_whole = std::make_unique<WholeText>();
    WholeText &whole = *m_whole;
    whole.visible = Coverage(m_font).visibleText(m_text);
    m_scriptSample = ownScriptCharacter(m_text);
    whole.wordsOnly = isRightToLeftWords(whole.visible);
    if (!whole.wordsOnly) {
        m_width = m_font.metrics.horizontalAdvance(whole.visible);
        return;
    }
    const QFontMetricsF metrics(m_font.font);
    const qint64 space = sixtyFourths(metrics.horizontalAdvance(u' '));
    QHash<QStringView, qint64> words;
    const QStringView visible(whole.visible);
    qsizetype start = 0;
    whole.starts.push_back(0);
    while (start < visible.size()) {
        qsizetype end = start + 1;
        qint64 advance = space;
        if (visible[start] != u' ') {
            while (end < visible.size() && visible[end] != u' ')
                ++end;
            const QStringView word = visible.mid(start, end - start);
            auto known = words.constFind(word);
            if (known == words.constEnd())
                known = words.insert(word, sixtyFourths(metrics.horizontalAdvance(word.toString())));
            advance = *known;
        }
        whole.total += advance;
        whole.ends.push_back(whole.total);
        whole.starts.push_back(qint32(end));
        start = end;
    }
    // Rounded as the font system rounds a width: to the nearest pixel, halves up.
    m_width = int(std::clamp<qint64>((whole.total + 32) >> 6, INT_MIN, INT_MAX));
}

QStringView RunLayout::cluster(qsizetype i) const
{
    if (m_starts.empty())
        return QStringView(m_text).mid(i, 1);
    const qsizetype start = m_starts[std::size_t(i)];
    return QStringView(m_text).mid(start, m_starts[std::size_t(i) + 1] - start);
}

// The clusters [first, last) that can reach the visible part when the run starts at x. Script faces reach
// well outside their advance boxes on both sides, so a cluster is only left out when it stands further
// than `slack` from the visible area.
std::pair<qsizetype, qsizetype> RunLayout::visibleClusters(int x, std::optional<int> clipRight) const
{
    const qsizetype count = clusterCount();
    if (!clipRight)
        return {0, count};
    const qint64 slack = 2 * qint64(line().height);
    const qint64 stopAt = *clipRight + slack - x; // the first cluster starting here or further right
    const qint64 reachFrom = -slack - x;          // a cluster ending here or further left
    const auto pens = m_pens.begin();
    if (m_pensRise) {
        const qsizetype last = std::lower_bound(pens, pens + count, stopAt) - pens;
        const qsizetype first = std::upper_bound(pens + 1, pens + count + 1, reachFrom) - (pens + 1);
        return {first, std::max(first, last)};
    }
    // A negative advance (no face here has one): the offsets do not rise, so walk to the first cluster
    // past the right edge; place() tests each cluster before it.
    qsizetype last = 0;
    while (last < count && m_pens[std::size_t(last)] < stopAt)
        ++last;
    return {0, last};
}

void RunLayout::place(int x, int baseline, std::optional<int> clipRight, const PlaceCluster &place,
                      const PlaceBox &placeBox) const
{
    if (m_whole) {
        place(QPointF(x, baseline), m_whole->visible);
        return;
    }
    const qint64 slack = 2 * qint64(line().height);
    const auto [first, last] = visibleClusters(x, clipRight);
    for (qsizetype i = first; i < last; ++i) {
        const qint64 penX = x + m_pens[std::size_t(i)];
        if (clipRight && x + m_pens[std::size_t(i) + 1] + slack <= 0)
            continue; // only where an advance is negative
        const QPointF origin(static_cast<qreal>(penX), baseline);
        if (std::binary_search(m_boxes.begin(), m_boxes.end(), qint32(i)))
            placeBox(placeholderOutline(origin, m_font.emPixels));
        else
            place(origin, cluster(i).toString());
    }
}

int RunLayout::draw(QPainter &painter, int x, int baseline, std::optional<int> clipRight) const
{
    // A painter takes a line's direction from its first letter unless told otherwise: such a run then
    // is a right-to-left line, its spaces at either end included, as the words are placed below.
    if (m_whole && clipRight && m_whole->wordsOnly && painter.layoutDirection() != Qt::LeftToRight)
        return drawVisibleWords(painter, x, baseline, *clipRight);
    if (m_whole) {
        painter.drawText(QPointF(x, baseline), m_whole->visible);
        return int(m_whole->visible.size());
    }
    int drawn = 0;
    place(
        x, baseline, clipRight,
        [&](QPointF origin, const QString &text) {
            painter.drawText(origin, text);
            ++drawn;
        },
        [&](const QPainterPath &outline) {
            painter.fillPath(outline, painter.pen().color());
            ++drawn;
        });
    return drawn;
}

// The words of a right-to-left run that can reach [0, clipRight], drawn as one string where the whole
// run puts them: the run is read backwards, so what stands `ends[i]` from its logical start stands
// `total - ends[i]` from its left edge. Returns how many characters were drawn.
int RunLayout::drawVisibleWords(QPainter &painter, int x, int baseline, int clipRight) const
{
    const WholeText &whole = *m_whole;
    const qint64 slack = 2 * qint64(line().height) * 64;
    const qint64 origin = qint64(x) * 64 + whole.total; // the right edge: the logical start
    const qint64 visibleLeft = -slack;
    const qint64 visibleRight = qint64(clipRight) * 64 + slack;
    // Segment i spans [origin - ends[i], origin - ends[i - 1]]: the first to reach the right edge of the
    // visible part is the first whose left end is left of it, the last the last whose right end is right
    // of its left edge.
    const auto ends = whole.ends.begin();
    const qsizetype count = qsizetype(whole.ends.size());
    qsizetype first = std::upper_bound(ends, ends + count, origin - visibleRight) - ends;
    qsizetype last = std::lower_bound(ends, ends + count, origin - visibleLeft) - ends;
    last = std::min(last, count - 1);
    const QStringView visible(whole.visible);
    // Whole words only: a string that starts or ends with a space is laid out otherwise.
    while (first <= last && visible[whole.starts[std::size_t(first)]] == u' ')
        ++first;
    while (last >= first && visible[whole.starts[std::size_t(last)]] == u' ')
        --last;
    if (first > last)
        return 0;
    const qsizetype from = whole.starts[std::size_t(first)];
    const QString shown = visible.mid(from, whole.starts[std::size_t(last) + 1] - from).toString();
    painter.drawText(QPointF(double(origin - whole.ends[std::size_t(last)]) / 64.0, baseline), shown);
    return int(shown.size());
}

RunLayoutCache::RunLayoutCache() = default;
RunLayoutCache::~RunLayoutCache() = default;
RunLayoutCache::RunLayoutCache(RunLayoutCache &&) noexcept = default;
RunLayoutCache &RunLayoutCache::operator=(RunLayoutCache &&) noexcept = default;

struct RunLayoutCache::Entry
{
    QString text;
    QFont font;
    int emPixels;
    std::unique_ptr<RunLayout> layout;
};

const RunLayout &RunLayoutCache::layout(const RunFont &font, const QString &text)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
        return entry.emPixels == font.emPixels && entry.font == font.font && entry.text == text;
    });
    if (found != m_entries.end()) {
        std::rotate(found, found + 1, m_entries.end()); // the most recent last
        return *m_entries.back().layout;
    }
    // A tile writes its caption and its name; a name shrunk to fit is measured at a few sizes.
    constexpr std::size_t kKept = 3;
    if (m_entries.size() >= kKept)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({text, font.font, font.emPixels, std::make_unique<RunLayout>(font, text)});
    ++m_made;
    return *m_entries.back().layout;
}

int runWidth(const RunFont &font, QStringView text)
{
    return RunLayout(font, text.toString()).width();
}

void placeRun(const RunFont &font, int x, int baseline, QStringView text, std::optional<int> clipRight,
              const PlaceCluster &place, const PlaceBox &placeBox)
{
    RunLayout(font, text.toString()).place(x, baseline, clipRight, place, placeBox);
}

void drawRun(QPainter &painter, const RunFont &font, int x, int baseline, QStringView text,
             std::optional<int> clipRight)
{
    RunLayout(font, text.toString()).draw(painter, x, baseline, clipRight);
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
