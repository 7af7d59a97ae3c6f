/*
 * Draws a design's picture centred in the widget, scaled to fit inside an eight-pixel margin on
 * every side. setContent rebuilds the picture at scale 1.0 and schedules a repaint. paintEvent
 * maps the picture into shownRect, over a chequerboard and the design's background colour.
 */
#include "ui/studio_view.h"

#include <QPainter>

#include <algorithm>

namespace sig {

namespace {

constexpr double kMaxEnlargement = 4.0;
constexpr int kViewMargin = 8;

void paintChequerboard(QPainter &painter, const QRectF &area)
{
    constexpr int kSquare = 8;
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, QColor(0xFF, 0xFF, 0xFF));
    const QColor grey(0xCC, 0xCC, 0xCC);
    for (int y = int(area.top()); y < area.bottom(); y += kSquare)
        for (int x = int(area.left()) + ((y - int(area.top())) / kSquare % 2) * kSquare; x < area.right();
             x += 2 * kSquare)
            painter.fillRect(QRect(x, y, kSquare, kSquare), grey);
    painter.restore();
}

} // namespace

StudioView::StudioView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(240, 140);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void StudioView::setContent(std::shared_ptr<const NameLayout> layout, const Design &design)
{
    m_layout = std::move(layout);
    m_design = design;
    m_picture = m_layout ? designPicture(*m_layout, design, 1.0, false) : DesignPicture{};
    update();
}

QRectF StudioView::shownRect() const
{
    if (m_picture.size.isEmpty())
        return {};
    const QSizeF room = QSizeF(size()) - QSizeF(2 * kViewMargin, 2 * kViewMargin);
    const double scale = std::min({kMaxEnlargement, room.width() / m_picture.size.width(),
                                   room.height() / m_picture.size.height()});
    // The 0.01 floor keeps the shown size positive when the widget is smaller than its margins,
    // which makes the room, and so the scale, negative.
    const QSizeF shown = QSizeF(m_picture.size) * std::max(scale, 0.01);
    return QRectF(QPointF((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0), shown);
}

void StudioView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF shown = shownRect();
    if (shown.isEmpty())
        return;
    paintChequerboard(painter, shown);
    painter.fillRect(shown, QColor::fromRgba(m_design.background));
    painter.translate(shown.topLeft());
    painter.scale(shown.width() / m_picture.size.width(), shown.height() / m_picture.size.height());
    paintShape(painter, m_picture.shape, QColor::fromRgba(m_design.ink));
}

} // namespace sig
