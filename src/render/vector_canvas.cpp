#include "render/vector_canvas.h"

#include "render/text_run.h"

namespace sig {

VectorCanvas::VectorCanvas(QSize size, double dpi, QFont guiFont, Clip clip)
    : m_size(size.expandedTo(QSize(1, 1)))
    , m_clip(clip)
    , m_metricsSource(QSize(1, 1), kWhite, dpi, Qt::white, std::move(guiFont))
{}

void VectorCanvas::setBackColor(Color color)
{
    if (color != m_metricsSource.BackColor())
        m_outlines.clear(); // a new background discards the picture, as on a raster
    m_metricsSource.setBackColor(color);
}

void VectorCanvas::WriteAt(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const RunFont &run = m_metricsSource.runFont();
    Outline outline{QPainterPath(), m_metricsSource.TextColor()};
    const RunLayout &layout = m_metricsSource.runLayout(text);
    layout.place(
        x, y + layout.line().ascent, m_clip == Clip::ToCanvas ? std::optional<int>(Width()) : std::nullopt,
        [&](QPointF origin, const QString &cluster) { outline.path.addText(origin, run.font, cluster); },
        [&](const QPainterPath &box) { outline.path.addPath(box); });
    if (!outline.path.isEmpty())
        m_outlines.push_back(std::move(outline));
}

void VectorCanvas::fillInk(const QPainterPath &fill, double strokeWidth, const QString &)
{
    if (!fill.isEmpty())
        m_outlines.push_back({fill, m_metricsSource.TextColor(), strokeWidth});
}

QRectF VectorCanvas::inkBounds() const
{
    QRectF bounds;
    for (const Outline &outline : m_outlines) {
        const double grow = outline.strokeWidth / 2.0;
        bounds |= outline.path.boundingRect().adjusted(-grow, -grow, grow, grow);
    }
    return bounds;
}

} // namespace sig
