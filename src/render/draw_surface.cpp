#include "render/draw_surface.h"

#include "render/design_shape.h"

#include <QPainter>

namespace sig {

namespace {

QImage filledRaster(QSize size, const QColor &color)
{
    QImage raster(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    raster.fill(color);
    return raster;
}

} // namespace

DrawSurface::DrawSurface(QSize size, Color backColor, double dpi, QColor buttonFace, QFont guiFont)
    : m_backColor(backColor)
    , m_dpi(dpi)
    , m_buttonFace(std::move(buttonFace))
    , m_guiFont(std::move(guiFont))
    , m_drawingFont(m_guiFont)
{
    m_raster = filledRaster(size, resolvedBackColor());
}

const RunFont &DrawSurface::runFont() const
{
    if (!m_run)
        m_run.emplace(m_drawingFont);
    return *m_run;
}

QColor DrawSurface::resolvedBackColor() const
{
    return m_backColor == kSpecialColor ? m_buttonFace : colorFromBgr(m_backColor);
}

void DrawSurface::setRaster(const QImage &picture)
{
    if (picture.size() != m_raster.size())
        return;
    m_raster = picture.convertToFormat(m_raster.format());
    changed();
}

void DrawSurface::changed(const QRect &rect) const
{
    if (m_changed)
        m_changed(rect);
}

void DrawSurface::setBackColor(Color color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    m_raster = filledRaster(m_raster.size(), resolvedBackColor());
    changed();
}

FontRecord DrawSurface::Font() const
{
    return m_font ? *m_font : recordOf(m_guiFont, m_dpi);
}

template <typename Change>
void DrawSurface::writeFontMember(Change change)
{
    FontRecord record = Font();
    change(record);
    m_font = record;
    m_drawingFont = fontFromRecord(record, recordOf(m_guiFont, m_dpi).emPixels);
    m_run.reset();
}

void DrawSurface::setFontAngle(qint64 tenths)
{
    writeFontMember([tenths](FontRecord &r) { r.angle = normalizedAngle(tenths); });
}

void DrawSurface::setFontBold(bool bold)
{
    writeFontMember([bold](FontRecord &r) { r.bold = bold; });
}

void DrawSurface::setFontItalic(bool italic)
{
    writeFontMember([italic](FontRecord &r) { r.italic = italic; });
}

void DrawSurface::setFontStrikeOut(bool strikeOut)
{
    writeFontMember([strikeOut](FontRecord &r) { r.strikeOut = strikeOut; });
}

void DrawSurface::setFontUnderline(bool underline)
{
    writeFontMember([underline](FontRecord &r) { r.underline = underline; });
}

void DrawSurface::setFontSize(qint64 points)
{
    const int pixels = pointsToPixels(points, m_dpi);
    writeFontMember([pixels](FontRecord &r) { r.emPixels = pixels; });
}

void DrawSurface::setFontFaceName(const QString &name)
{
    writeFontMember([face = storedFaceName(name)](FontRecord &r) { r.faceName = face; });
}

void DrawSurface::Clear()
{
    m_raster.fill(resolvedBackColor());
    changed();
}

void DrawSurface::WriteAt(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const RunLayout &layout = runLayout(text);
    QPainter painter(&m_raster);
    painter.setFont(m_drawingFont);
    if (m_textBackColor != kSpecialColor)
        painter.fillRect(QRect(x, y, layout.width(), layout.line().height), colorFromBgr(m_textBackColor));
    painter.setPen(colorFromBgr(m_textColor));
    const int angle = m_font ? m_font->angle : 0;
    if (angle == 0) {
        layout.draw(painter, x, y + layout.line().ascent, m_raster.width());
    } else {
        // Rotated about the top-left of the cell, counter-clockwise for positive angles.
        painter.translate(x, y);
        painter.rotate(-angle / 10.0);
        layout.draw(painter, 0, layout.line().ascent, std::nullopt);
    }
    painter.end();
    changed();
}

void DrawSurface::fillInk(const QPainterPath &fill, double strokeWidth, const QString &)
{
    QPainter painter(&m_raster);
    DesignShape shape;
    shape.fill = fill;
    shape.strokeWidth = strokeWidth;
    paintShape(painter, shape, colorFromBgr(m_textColor));
    painter.end();
    changed();
}

int DrawSurface::TextWidth(const QString &text) const
{
    return text.isEmpty() ? 0 : runLayout(text).width();
}

int DrawSurface::TextHeight(const QString &text) const
{
    // The same for every text; read from the engine that draws it (line_metrics.h).
    return text.isEmpty() ? lineMetricsFor(runFont().lineFont, 0).height : runLayout(text).line().height;
}

void DrawSurface::resize(QSize size)
{
    const QSize wanted = size.expandedTo(QSize(1, 1));
    if (m_raster.size() == wanted)
        return;
    QImage grown = filledRaster(wanted, resolvedBackColor());
    QPainter painter(&grown);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), m_raster);
    painter.end();
    m_raster = std::move(grown);
    changed();
}

void DrawSurface::Copy(DrawSurface &target, int x, int y) const
{
    QPainter painter(&target.m_raster);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), m_raster);
    painter.end();
    target.changed(QRect(QPoint(x, y), m_raster.size()));
}

} // namespace sig
