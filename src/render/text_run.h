#pragma once

#include "render/line_metrics.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringView>

#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace sig {

// A text is laid out as a plain run of characters: each character (grapheme cluster) is placed at the
// sum of the advances before it, with no kerning and no ligatures between characters. Measuring and
// drawing both use this, so a centred name is centred on what is drawn.
//
// A text with right-to-left characters is the exception: drawn one by one in typed order, Hebrew
// would read backwards and Arabic letters would not join. Such a text is laid out whole, in visual
// order and shaped, and measured the same way (one of right-to-left words and spaces alone is measured
// from each distinct word and drawn from the words that show, to the same widths and pixels).
//
// A character that no installed font has would come out as the face's own missing-glyph mark: a box in
// one face, a crossed box or nothing at all in another, which reads as another name. Such a cluster is
// drawn as a placeholder instead, an empty box that depends on the em size alone, so that every tile
// shows the same mark. Everything else keeps exactly the glyphs and advances the font system gives it.

// The font a run is laid out in, with its metrics and its em size in pixels. `metrics` measures
// characters (each in the font that draws it); `lineFont` is the font's first family alone, whose
// ascent and height are the run's line (line_metrics.h): taken from that family alone, so that a font
// of several families (a face whose gaps others fill) has no engine set up for them that ranks every
// installed font as its fallbacks.
struct RunFont
{
    explicit RunFont(const QFont &runFont);

    QFont font;
    QFontMetrics metrics;
    QFont lineFont;
    int emPixels;
};

// Calls place(origin, cluster) for each cluster that drawRun would draw, with its baseline origin, and
// placeBox(outline) for each placeholder: the one layout that raster and vector output share.
using PlaceCluster = std::function<void(QPointF origin, const QString &cluster)>;
using PlaceBox = std::function<void(const QPainterPath &outline)>;

// A text laid out once in one font: where each cluster stands (the sums of the advances before it),
// which clusters are placeholders, or, for a right-to-left text, where each of its words stands.
// Measuring and drawing a name read the same layout, and a clipped drawing starts at the first cluster
// that can reach the visible part (found from the sums, not by walking from the far left), so a very
// long name costs one layout and then what shows. Each distinct cluster is shaped once to be measured.
class RunLayout
{
public:
    RunLayout(const RunFont &font, const QString &text);
    ~RunLayout();
    RunLayout(const RunLayout &) = delete;
    RunLayout &operator=(const RunLayout &) = delete;

    int width() const { return m_width; }
    // With `clipRight` (the painter clips at 0 and there), what cannot reach the visible part is left
    // out; without it, everything is placed.
    void place(int x, int baseline, std::optional<int> clipRight, const PlaceCluster &place,
               const PlaceBox &placeBox) const;
    // Draws the text with its baseline starting at (x, baseline), in the painter's pen colour. Returns
    // how many clusters and placeholders, or (right to left) characters, it handed to the painter.
    int draw(QPainter &painter, int x, int baseline, std::optional<int> clipRight) const;

    // How many clusters were shaped to measure them: each distinct cluster once.
    int shapedClusters() const { return m_shapedClusters; }
    // The font's ascent and height, from the engine that draws this text (asked once).
    const LineMetrics &line() const;

private:
    struct WholeText;
    qsizetype clusterCount() const { return qsizetype(m_pens.size()) - 1; }
    QStringView cluster(qsizetype i) const;
    std::pair<qsizetype, qsizetype> visibleClusters(int x, std::optional<int> clipRight) const;
    void layOutClusters(bool plain);
    void layOutWholeText();
    int drawVisibleWords(QPainter &painter, int x, int baseline, int clipRight) const;

    RunFont m_font;
    QString m_text;
    int m_width = 0;
    int m_shapedClusters = 0;
    // Cluster i spans m_text[m_starts[i], m_starts[i + 1]); empty when every UTF-16 unit is a cluster.
    std::vector<qint32> m_starts;
    std::vector<qint64> m_pens; // pen offset before each cluster, and after the last
    std::vector<qint32> m_boxes; // the clusters drawn as placeholders, in order
    bool m_pensRise = true;    // no advance is negative, so the offsets can be searched
    std::unique_ptr<WholeText> m_whole; // a right-to-left text
    char32_t m_scriptSample = 0; // the text's first character in a script of its own (line_metrics.h)
    mutable std::optional<LineMetrics> m_line;
};

// The last few layouts a surface measured or drew, keyed on text and font, so that a tile's name is
// measured and then drawn from one layout. Each surface has its own (the window's panels, each export
// and each thread of the command line draw on surfaces of their own); nothing is shared between them.
class RunLayoutCache
{
public:
    RunLayoutCache();
    ~RunLayoutCache();
    RunLayoutCache(RunLayoutCache &&) noexcept;
    RunLayoutCache &operator=(RunLayoutCache &&) noexcept;

    // Valid until the next call.
    const RunLayout &layout(const RunFont &font, const QString &text);
    int layoutsMade() const { return m_made; }

private:
    struct Entry;
    std::vector<Entry> m_entries; // the most recent last
    int m_made = 0;
};

int runWidth(const RunFont &font, QStringView text);

// Draws `text` with its baseline starting at (x, baseline). With `clipRight` (the painter clips at 0 and
// there), characters that cannot reach the visible part are not drawn, so a very long text costs
// no more than what shows. Each lays `text` out afresh: a surface keeps its layouts in a RunLayoutCache.
void placeRun(const RunFont &font, int x, int baseline, QStringView text, std::optional<int> clipRight,
              const PlaceCluster &place, const PlaceBox &placeBox);

void drawRun(QPainter &painter, const RunFont &font, int x, int baseline, QStringView text,
             std::optional<int> clipRight);

// The characters of `text` that no installed font can draw (the ones shown as placeholders), each once,
// in the order they first appear.
QList<char32_t> undrawableCharacters(const RunFont &font, QStringView text);

// The placeholder at an em size: how far it moves the pen, and its outline (a frame of four bars that
// do not overlap, standing on the baseline) for a pen at `origin`.
int placeholderAdvance(int emPixels);
QPainterPath placeholderOutline(QPointF origin, int emPixels);

} // namespace sig
