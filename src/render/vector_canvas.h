#pragma once

#include "render/draw_surface.h"

#include <QPainterPath>

#include <vector>

namespace sig {

// A canvas that keeps the outlines of what is written instead of pixels. Fonts, measuring and the
// placement of each character are those of a raster surface of the same size and resolution, so an
// outline lies where the raster's glyph lies.
class VectorCanvas : public TileCanvas
{
public:
    struct Outline
    {
        QPainterPath path;
        Color color;
        double strokeWidth = 0.0; // round-joined strokes along the path, as a designed name's weight
    };

    // Unclipped, every character is kept, also those that lie outside the canvas.
    enum class Clip { ToCanvas, None };
    VectorCanvas(QSize size, double dpi, QFont guiFont, Clip clip = Clip::ToCanvas);

    int Width() const override { return m_size.width(); }
    int Height() const override { return m_size.height(); }
    void setBackColor(Color color) override;
    void setTextColor(Color color) override { m_metricsSource.setTextColor(color); }
    void setFontFaceName(const QString &name) override { m_metricsSource.setFontFaceName(name); }
    void setFontSize(qint64 points) override { m_metricsSource.setFontSize(points); }
    void setFontBold(bool bold) override { m_metricsSource.setFontBold(bold); }
    void Clear() override { m_outlines.clear(); }
    void WriteAt(int x, int y, const QString &text) override;
    int TextWidth(const QString &text) const override { return m_metricsSource.TextWidth(text); }
    int TextHeight(const QString &text) const override { return m_metricsSource.TextHeight(text); }
    void fillInk(const QPainterPath &fill, double strokeWidth, const QString &text) override;

    Color BackColor() const { return m_metricsSource.BackColor(); }
    int runLayoutsMade() const { return m_metricsSource.runLayoutsMade(); }
    const std::vector<Outline> &outlines() const { return m_outlines; }
    // The bounds of every outline, strokes included; empty when nothing was written.
    QRectF inkBounds() const;

private:
    QSize m_size;
    Clip m_clip;
    DrawSurface m_metricsSource; // 1 x 1: only its fonts and metrics are used
    std::vector<Outline> m_outlines;
};

} // namespace sig
