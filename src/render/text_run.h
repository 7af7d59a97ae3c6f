#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainterPath>
#include <QStringView>

#include <QPointF>

#include <functional>
#include <optional>

class QPainter;

namespace sig {

// A text is laid out as a plain run of characters: each character (grapheme cluster) is placed at the
// sum of the advances before it, with no kerning and no ligatures between characters. Measuring and
// drawing both use this, so a centred name is centred on what is drawn.
//
// A text with right-to-left characters is the exception: drawn one by one in typed order, Hebrew
// would read backwards and Arabic letters would not join. Such a text is laid out whole, in visual
// order and shaped, and measured the same way.
//
// A character that no installed font has would come out as the face's own missing-glyph mark: a box in
// one face, a crossed box or nothing at all in another, which reads as another name. Such a cluster is
// drawn as a placeholder instead, an empty box that depends on the em size alone, so that every tile
// shows the same mark. Everything else keeps exactly the glyphs and advances the font system gives it.

// The font a run is laid out in, with its metrics and its em size in pixels.
struct RunFont
{
    explicit RunFont(const QFont &runFont);

    QFont font;
    QFontMetrics metrics;
    int emPixels;
};

int runWidth(const RunFont &font, QStringView text);

// Draws `text` with its baseline starting at (x, baseline). With `clipRight` (the painter clips at 0 and
// there), characters that cannot reach the visible part are not drawn, so a very long text costs
// no more than what shows.
// Calls place(origin, cluster) for each cluster that drawRun would draw, with its baseline origin, and
// placeBox(outline) for each placeholder: the one layout that raster and vector output share.
using PlaceCluster = std::function<void(QPointF origin, const QString &cluster)>;
using PlaceBox = std::function<void(const QPainterPath &outline)>;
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
