#include "ui/drawing_pad.h"

#include "render/signature_art.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace sig {

namespace {

// The trace's grey: about 17 % of black on the white paper, opaque so that a weighted design's fill
// and stroke do not darken where they overlap.
const QColor kTraceGrey(0xD4, 0xD4, 0xD4);
const QColor kBaselineGrey(0xDD, 0xDD, 0xDD);
const QColor kPaper(Qt::white);
// The baseline: this far down the pad, this far in from either side.
constexpr double kBaselineDown = 0.7;
constexpr double kBaselineInset = 0.06;
// Antialiased edges reach a little beyond a shape's bounds.
constexpr int kEdge = 2;

QColor inkColour(quint32 argb)
{
    return QColor::fromRgba(argb);
}

} // namespace

DrawingPad::DrawingPad(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    m_history.reset(Drawing{});
    rebuildLayers(); // a pad on a page not yet shown still takes strokes and drawings
}

QSize DrawingPad::sizeHint() const
{
    return {int(kPadWidth), int(kPadHeight)};
}

QSize DrawingPad::minimumSizeHint() const
{
    return {int(kPadWidth / 2), int(kPadHeight / 2)};
}

void DrawingPad::setDrawing(const Drawing &drawing)
{
    cancelStroke();
    m_history.reset(drawing);
    redrawInk();
    Q_EMIT drawingChanged();
}

void DrawingPad::undo()
{
    cancelStroke();
    if (m_history.undo())
        historyChanged();
}

void DrawingPad::redo()
{
    cancelStroke();
    if (m_history.redo())
        historyChanged();
}

void DrawingPad::clear()
{
    cancelStroke();
    if (drawing().strokes.empty())
        return;
    m_history.clear();
    historyChanged();
}

void DrawingPad::historyChanged()
{
    redrawInk();
    Q_EMIT drawingChanged();
}

void DrawingPad::setPenWidth(double width)
{
    m_penWidth = std::clamp(width, kMinPenWidth, kMaxPenWidth);
}

void DrawingPad::setInk(quint32 ink)
{
    if (drawing().ink == ink)
        return;
    m_history.setInk(ink);
    historyChanged();
}

void DrawingPad::setTrace(const std::optional<TypedSignature> &trace)
{
    // At ×3 the design's box is the pad: the typed name lies where a hand would write it.
    if (trace)
        m_trace = artPicture(*trace, kPadWidth / kDesignBoxWidth, false);
    else
        m_trace.reset();
    redrawPaper();
    update();
}

QPointF DrawingPad::toPad(QPointF widgetPoint) const
{
    const QPointF p = (widgetPoint - m_origin) / m_scale;
    return {std::clamp(p.x(), 0.0, kPadWidth), std::clamp(p.y(), 0.0, kPadHeight)};
}

InkPoint DrawingPad::sampleAt(QPointF widgetPoint, quint64 timestamp, double pressure) const
{
    const QPointF p = toPad(widgetPoint);
    const double time = timestamp >= m_strokeStart ? double(timestamp - m_strokeStart) : 0.0;
    return {p.x(), p.y(), time, pressure};
}

void DrawingPad::beginStroke(const InkPoint &sample)
{
    if (m_active)
        endStroke();
    m_active = true;
    m_stroke = InkStroke{{sample}, m_penWidth};
    m_tracer.emplace(m_penWidth, sample.pressure >= 0.0);
    m_tracer->add(sample);
    m_liveBounds = QRectF();
    const TracedPoint &first = m_tracer->points().front();
    QPainterPath dot;
    dot.addEllipse(first.pos, first.radius, first.radius);
    paintLive(dot);
}

void DrawingPad::extendStroke(const InkPoint &sample)
{
    if (!m_active)
        return;
    InkPoint kept = sample;
    // One stroke, one kind of sample: the outline follows pressure only when every sample has one.
    const bool pressure = m_stroke.points.front().pressure >= 0.0;
    if (pressure && kept.pressure < 0.0)
        kept.pressure = m_stroke.points.back().pressure;
    else if (!pressure)
        kept.pressure = -1.0;
    m_stroke.points.push_back(kept);
    if (!m_tracer->add(kept))
        return;
    const std::vector<TracedPoint> &points = m_tracer->points();
    paintLive(liveSegment(points[points.size() - 2], points.back()));
}

void DrawingPad::endStroke()
{
    if (!m_active)
        return;
    InkStroke stroke = std::move(m_stroke);
    cancelStroke();
    const QPainterPath outline = strokeOutline(stroke);
    QPainter painter(&m_ink);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_origin);
    painter.scale(m_scale, m_scale);
    painter.fillPath(outline, inkColour(drawing().ink));
    painter.end();
    updatePad(QTransform::fromTranslate(m_origin.x(), m_origin.y()).scale(m_scale, m_scale).mapRect(outline.boundingRect()));
    m_history.addStroke(stroke);
    Q_EMIT drawingChanged();
}

void DrawingPad::cancelStroke()
{
    if (!m_active)
        return;
    m_active = false;
    m_source = Source::None;
    m_stroke = InkStroke{};
    m_tracer.reset();
    const QRect live = m_liveBounds.toAlignedRect().adjusted(-kEdge, -kEdge, kEdge, kEdge);
    QPainter painter(&m_live);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(live, Qt::transparent);
    painter.end();
    updatePad(live);
    m_liveBounds = QRectF();
}

// A piece of the stroke being drawn, in pad units: onto the live layer, and only its rectangle shown.
void DrawingPad::paintLive(const QPainterPath &piece)
{
    QPainter painter(&m_live);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_origin);
    painter.scale(m_scale, m_scale);
    painter.fillPath(piece, inkColour(drawing().ink));
    const QRectF rect = painter.transform().mapRect(piece.boundingRect());
    painter.end();
    m_liveBounds |= rect;
    updatePad(rect);
}

void DrawingPad::updatePad(const QRectF &rect)
{
    const QRect dirty = rect.toAlignedRect().adjusted(-kEdge, -kEdge, kEdge, kEdge) & this->rect();
    if (dirty.isEmpty())
        return;
    m_pending |= dirty;
    update(dirty);
}

void DrawingPad::placePaper()
{
    m_scale = std::max(std::min(width() / kPadWidth, height() / kPadHeight), 1e-3);
    m_origin = QPointF((width() - kPadWidth * m_scale) / 2.0, (height() - kPadHeight * m_scale) / 2.0);
}

QImage DrawingPad::newLayer() const
{
    const qreal ratio = devicePixelRatioF();
    QImage layer(size().expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    return layer;
}

void DrawingPad::redrawPaper()
{
    m_paper = newLayer();
    m_paper.fill(palette().color(QPalette::Window));
    QPainter painter(&m_paper);
    painter.translate(m_origin);
    painter.scale(m_scale, m_scale);
    const QRectF paper(0, 0, kPadWidth, kPadHeight);
    painter.fillRect(paper, kPaper);
    painter.setClipRect(paper);
    if (m_trace) {
        painter.save();
        painter.translate((kPadWidth - m_trace->size.width()) / 2.0, (kPadHeight - m_trace->size.height()) / 2.0);
        paintShape(painter, m_trace->shape, kTraceGrey);
        painter.restore();
    }
    QPen baseline(kBaselineGrey, 1.0);
    baseline.setCosmetic(true);
    painter.setPen(baseline);
    const double y = kPadHeight * kBaselineDown;
    painter.drawLine(QPointF(kPadWidth * kBaselineInset, y), QPointF(kPadWidth * (1 - kBaselineInset), y));
}

// Every stroke again, each filled on its own as endStroke fills it, so a redrawn pad is the pad that
// was drawn stroke by stroke, pixel for pixel.
void DrawingPad::redrawInk()
{
    m_ink = newLayer();
    QPainter painter(&m_ink);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_origin);
    painter.scale(m_scale, m_scale);
    const QColor ink = inkColour(drawing().ink);
    for (const InkStroke &stroke : drawing().strokes)
        painter.fillPath(strokeOutline(stroke), ink);
    ++m_fullRedraws;
    update();
    m_pending = rect();
}

void DrawingPad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuildLayers();
}

void DrawingPad::rebuildLayers()
{
    placePaper();
    redrawPaper();
    redrawInk();
    m_live = newLayer();
    if (!m_active)
        return;
    // The stroke being drawn, again at the new size.
    const std::vector<TracedPoint> &points = m_tracer->points();
    for (std::size_t i = 1; i < points.size(); ++i)
        paintLive(liveSegment(points[i - 1], points[i]));
}

void DrawingPad::paintEvent(QPaintEvent *event)
{
    if (m_paper.devicePixelRatio() != devicePixelRatioF() || m_paper.size() != size() * devicePixelRatioF()) {
        rebuildLayers(); // another screen's pixel ratio
    }
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    for (const QRect &rect : event->region()) {
        const QRectF source(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio);
        painter.drawImage(rect, m_paper, source);
        painter.drawImage(rect, m_ink, source);
        painter.drawImage(rect, m_live, source);
    }
    m_pending = QRect();
}

} // namespace sig
