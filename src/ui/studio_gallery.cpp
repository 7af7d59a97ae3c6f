#include "ui/studio_gallery.h"

#include "render/design_shape.h"
#include "ui/studio_layouts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

constexpr int kHeadingHeight = 32;
constexpr int kGap = 8; // around the cards, inside their cells

QString headingText()
{
    return QStringLiteral("其他已安装字体");
}

} // namespace

StudioGallery::StudioGallery(LayoutCache &layouts, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_layouts(&layouts)
    , m_kind(allKindsLabel())
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(kCardSize.height() / 4);
}

void StudioGallery::setName(const QString &name)
{
    if (name == m_name && !m_faces.isEmpty())
        return;
    const QString selected = selectedFamily();
    m_name = name;
    m_pictures.clear();
    m_faces = name.trimmed().isEmpty() ? QList<StudioFace>() : studioFaces(name);
    refilter();
    selectFamily(selected);
}

void StudioGallery::setKindFilter(const QString &label)
{
    const QString selected = selectedFamily();
    m_kind = label;
    refilter();
    selectFamily(selected);
}

void StudioGallery::setNameFilter(const QString &text)
{
    const QString selected = selectedFamily();
    m_nameFilter = text.trimmed();
    refilter();
    selectFamily(selected);
}

void StudioGallery::refilter()
{
    m_shown.clear();
    for (const StudioFace &face : std::as_const(m_faces)) {
        if (m_kind != allKindsLabel() && face.kindLabel != m_kind)
            continue;
        if (!m_nameFilter.isEmpty() && !face.family.contains(m_nameFilter, Qt::CaseInsensitive))
            continue;
        m_shown.append(face);
    }
    m_selected = -1;
    relayout();
}

// Rows of as many cards as the width holds: the bundled faces, then the heading on a row of its own,
// then the installed faces.
void StudioGallery::relayout()
{
    m_columns = std::max(1, viewport()->width() / kCardSize.width());
    m_cellWidth = std::max(kCardSize.width(), viewport()->width() / m_columns);
    m_cells.clear();
    m_headingRow = -1;
    int row = 0, column = 0;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        if (!m_shown[i].bundled && m_headingRow < 0) {
            if (column > 0)
                ++row;
            m_headingRow = row++;
            column = 0;
        }
        m_cells.emplace_back(column, row);
        if (++column == m_columns) {
            column = 0;
            ++row;
        }
    }
    m_rows = column > 0 ? row + 1 : row;
    const int height = contentRect(int(m_shown.size())).top();
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    viewport()->update();
}

// The top of a row, in content coordinates: card rows are a card high, the heading's row less.
QRect StudioGallery::contentRect(int index) const
{
    const int row = index < int(m_cells.size()) ? m_cells[std::size_t(index)].y() : m_rows;
    const int column = index < int(m_cells.size()) ? m_cells[std::size_t(index)].x() : 0;
    const bool pastHeading = m_headingRow >= 0 && row > m_headingRow;
    const int top = row * kCardSize.height() - (pastHeading ? kCardSize.height() - kHeadingHeight : 0);
    return QRect(column * m_cellWidth, top, m_cellWidth, kCardSize.height());
}

QRect StudioGallery::cardRect(const QString &family) const
{
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        if (m_shown[i].family == family)
            return contentRect(int(i)).translated(0, -verticalScrollBar()->value());
    return {};
}

void StudioGallery::selectFamily(const QString &family)
{
    int found = -1;
    for (qsizetype i = 0; i < m_shown.size() && !family.isEmpty(); ++i)
        if (m_shown[i].family.compare(family, Qt::CaseInsensitive) == 0)
            found = int(i);
    setSelected(found);
}

QStringList StudioGallery::shownFamilies() const
{
    QStringList families;
    for (const StudioFace &face : m_shown)
        families.append(face.family);
    return families;
}

QString StudioGallery::selectedFamily() const
{
    return m_selected >= 0 ? m_shown[m_selected].family : QString();
}

StudioFace StudioGallery::faceOf(const QString &family) const
{
    for (const StudioFace &face : m_faces)
        if (face.family == family)
            return face;
    return {};
}

void StudioGallery::setSelected(int index)
{
    m_selected = index;
    if (index >= 0)
        ensureVisible(index);
    viewport()->update();
}

void StudioGallery::ensureVisible(int index)
{
    const QRect card = contentRect(index);
    QScrollBar *bar = verticalScrollBar();
    if (card.top() < bar->value())
        bar->setValue(card.top());
    else if (card.bottom() > bar->value() + viewport()->height())
        bar->setValue(card.bottom() - viewport()->height() + 1);
}

int StudioGallery::indexAt(QPoint viewportPoint) const
{
    const QPoint point = viewportPoint + QPoint(0, verticalScrollBar()->value());
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        if (contentRect(int(i)).adjusted(kGap / 2, kGap / 2, -kGap / 2, -kGap / 2).contains(point))
            return int(i);
    return -1;
}

// Left and Right go through the cards in order, across rows; Up and Down to the nearest card in the
// row above or below.
int StudioGallery::neighbour(int from, int key) const
{
    const int count = int(m_shown.size());
    if (key == Qt::Key_Left)
        return std::max(0, from - 1);
    if (key == Qt::Key_Right)
        return std::min(count - 1, from + 1);
    const QRect here = contentRect(from);
    int best = from;
    int bestRow = -1, bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const QRect there = contentRect(i);
        const bool beyond = key == Qt::Key_Up ? there.top() < here.top() : there.top() > here.top();
        if (!beyond)
            continue;
        const int rowDistance = std::abs(there.top() - here.top());
        const int distance = std::abs(there.center().x() - here.center().x());
        if (bestRow < 0 || rowDistance < bestRow || (rowDistance == bestRow && distance < bestDistance)) {
            best = i;
            bestRow = rowDistance;
            bestDistance = distance;
        }
    }
    return best;
}

void StudioGallery::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_shown.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        setSelected(m_selected < 0 ? 0 : neighbour(m_selected, key));
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_selected >= 0) {
        Q_EMIT faceChosen(m_shown[m_selected]);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void StudioGallery::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (const int index = indexAt(event->position().toPoint()); index >= 0)
        setSelected(index);
}

void StudioGallery::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (const int index = indexAt(event->position().toPoint()); index >= 0) {
        setSelected(index);
        Q_EMIT faceChosen(m_shown[index]);
    }
}

void StudioGallery::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    if (m_selected >= 0)
        ensureVisible(m_selected);
}

// The whole name in the face, fitted into the card's picture area: made once per face and name.
const QImage &StudioGallery::picture(const StudioFace &face)
{
    auto found = m_pictures.constFind(face.family);
    if (found != m_pictures.constEnd())
        return *found;
    Design design;
    design.face = face.family;
    const DesignPicture whole = designPicture(*m_layouts->layout(m_name, face.family), design, 1.0, false);
    const double ratio = devicePixelRatioF();
    QImage image(kPictureArea * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const double fit = std::min(kPictureArea.width() / double(whole.size.width()),
                                kPictureArea.height() / double(whole.size.height()));
    QPainter painter(&image);
    painter.translate((kPictureArea.width() - whole.size.width() * fit) / 2.0,
                      (kPictureArea.height() - whole.size.height() * fit) / 2.0);
    painter.scale(fit, fit);
    paintShape(painter, whole.shape, Qt::black);
    painter.end();
    ++m_picturesMade;
    return *m_pictures.insert(face.family, std::move(image));
}

void StudioGallery::paintCard(QPainter &painter, int index, const QRect &cell)
{
    const StudioFace &face = m_shown[index];
    const QRect card = cell.adjusted(kGap / 2, kGap / 2, -kGap / 2, -kGap / 2);
    const bool selected = index == m_selected;
    painter.setPen(QPen(selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid),
                        selected ? 3 : 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QRect area(card.left() + (card.width() - kPictureArea.width()) / 2, card.top() + 2, kPictureArea.width(),
                     kPictureArea.height());
    painter.drawImage(area.topLeft(), picture(face));
    const QString label = face.kindLabel.isEmpty() ? face.family : face.family + QStringLiteral(" · ") + face.kindLabel;
    const QRect text(card.left() + 6, area.bottom() + 2, card.width() - 12, card.bottom() - area.bottom() - 4);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    painter.setFont(small);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(text, Qt::AlignCenter, painter.fontMetrics().elidedText(label, Qt::ElideRight, text.width()));
    painter.setFont(font());
}

void StudioGallery::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    if (m_shown.isEmpty()) {
        painter.drawText(viewport()->rect(), Qt::AlignCenter,
                         m_name.trimmed().isEmpty() ? QStringLiteral("请在上面输入姓名")
                                                    : QStringLiteral("没有字体能写出这个名字"));
        return;
    }
    if (m_headingRow >= 0) {
        const int top = m_headingRow * kCardSize.height() - offset;
        const QRect heading(kGap, top, viewport()->width() - 2 * kGap, kHeadingHeight);
        if (heading.intersects(event->rect())) {
            QFont bold = painter.font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter, headingText());
            painter.setFont(font());
        }
    }
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const QRect cell = contentRect(int(i)).translated(0, -offset);
        if (cell.intersects(event->rect()))
            paintCard(painter, int(i), cell);
    }
}

} // namespace sig
