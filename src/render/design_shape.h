#pragma once

#include "model/design.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace sig {

// A name shaped once in one face, at a reference size: the glyph outlines of each character
// (grapheme cluster) where the whole-name layout put them, kerning and joining forms included. Size,
// spacing and slant are transforms of this, so changing them never shapes the name again.
class NameLayout
{
public:
    NameLayout(const QString &name, const QString &face);

    struct Cluster
    {
        QPainterPath outline; // at the reference size, the name's pen starting at (0, 0) on the baseline
        int visualIndex = 0;  // left to right: how many spacings lie before it
    };
    static constexpr double kReferencePixels = 256.0;

    const QString &name() const { return m_name; }
    const QString &face() const { return m_face; }
    const std::vector<Cluster> &clusters() const { return m_clusters; }

private:
    QString m_name;
    QString m_face;
    std::vector<Cluster> m_clusters;
};

// The font a design's face is drawn in at `pixels`: the tiles' rules for a face name (its stand-ins
// where it is missing), with kerning and without hinting, as outlines are what is drawn.
QFont designFont(const QString &face, double pixels);

// A design's ink, in pixels at `dpi`: `fill` (non-zero rule), and round-joined strokes of
// `strokeWidth` along its outlines when the design adds weight. `inkBounds` holds all of the ink.
struct DesignShape
{
    QPainterPath fill;
    double strokeWidth = 0.0;
    QRectF inkBounds;
    double points = 0.0; // the size it is set in ("适合宽度" resolved)
};

// The name of `layout` shaped by `design` at `dpi`; with no point size, at the largest size whose ink
// (with its weight) fits `room` pixels across and down. Positioned with the pen's start at (0, 0).
DesignShape shapeDesign(const NameLayout &layout, const Design &design, double dpi, QSizeF room);
// The same, shaping the name first.
DesignShape shapeDesign(const QString &name, const Design &design, double dpi, QSizeF room);

// The shape moved by (dx, dy).
DesignShape translatedShape(const DesignShape &shape, QPointF by);

// A design drawn on its own picture at `scale` (pixels = 96 dpi × scale): never cut. Untrimmed, the
// picture is the design's box with the ink centred in it, grown wherever the ink and its margin reach
// further; trimmed, it is the ink and the margin alone.
struct DesignPicture
{
    DesignShape shape; // in the picture's pixels
    QSize size;
};
DesignPicture designPicture(const NameLayout &layout, const Design &design, double scale, bool trim);
DesignPicture designPicture(const QString &name, const Design &design, double scale, bool trim);

// Fills the shape and strokes its outlines in `ink`, antialiased; the one way a design's ink is drawn
// on pixels (the vector outputs write the same fill and stroke).
void paintShape(QPainter &painter, const DesignShape &shape, const QColor &ink);

// Coverage of the picture's ink, 0 to 255 in each channel of an RGB32 raster (white ink on black).
QImage designCoverage(const DesignPicture &picture);

} // namespace sig
