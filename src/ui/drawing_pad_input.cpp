// The pad's input: the mouse, a pen tablet and one finger, each turned into the same stroke calls
// (beginStroke, extendStroke, endStroke) in pad units and milliseconds.
#include "ui/drawing_pad.h"

#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>

#include <algorithm>

namespace sig {

// A stroke's first event: its time is the stroke's zero, and drawing takes the keyboard focus, so that
// Ctrl+Z then undoes the stroke rather than whatever had the focus before.
void DrawingPad::startInput(quint64 timestamp, Qt::FocusReason reason)
{
    m_strokeStart = timestamp;
    setFocus(reason);
}

void DrawingPad::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || (m_active && m_source != Source::Mouse))
        return QWidget::mousePressEvent(event);
    startInput(event->timestamp(), Qt::MouseFocusReason);
    beginStroke(sampleAt(event->position(), event->timestamp(), -1.0));
    m_source = Source::Mouse;
}

void DrawingPad::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_active || m_source != Source::Mouse)
        return QWidget::mouseMoveEvent(event);
    extendStroke(sampleAt(event->position(), event->timestamp(), -1.0));
}

void DrawingPad::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_active || m_source != Source::Mouse)
        return QWidget::mouseReleaseEvent(event);
    endStroke(); // where the last move left the pen
}

// A pen: its pressure (0 … 1) sets the width; its tilt is not used.
void DrawingPad::tabletEvent(QTabletEvent *event)
{
    event->accept();
    const double pressure = std::clamp(double(event->pressure()), 0.0, 1.0);
    switch (event->type()) {
    case QEvent::TabletPress:
        if (m_active && m_source != Source::Tablet)
            return;
        startInput(event->timestamp(), Qt::MouseFocusReason);
        beginStroke(sampleAt(event->position(), event->timestamp(), pressure));
        m_source = Source::Tablet;
        break;
    case QEvent::TabletMove:
        if (m_active && m_source == Source::Tablet)
            extendStroke(sampleAt(event->position(), event->timestamp(), pressure));
        break;
    case QEvent::TabletRelease:
        if (m_active && m_source == Source::Tablet)
            endStroke();
        break;
    default:
        break;
    }
}

bool DrawingPad::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touchEvent(static_cast<QTouchEvent *>(event));
    default:
        return QWidget::event(event);
    }
}

// One finger draws: the first that touched; the others are ignored.
bool DrawingPad::touchEvent(QTouchEvent *event)
{
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        if (m_source == Source::Touch)
            cancelStroke();
        return true;
    }
    if (event->points().isEmpty())
        return true;
    const QEventPoint &point = event->points().front();
    const bool pressureKnown = event->device() != nullptr &&
                               event->device()->capabilities().testFlag(QInputDevice::Capability::Pressure);
    const double pressure = pressureKnown ? std::clamp(double(point.pressure()), 0.0, 1.0) : -1.0;
    if (event->type() == QEvent::TouchBegin) {
        if (m_active)
            return true;
        startInput(event->timestamp(), Qt::OtherFocusReason);
        beginStroke(sampleAt(point.position(), event->timestamp(), pressure));
        m_source = Source::Touch;
        return true;
    }
    if (!m_active || m_source != Source::Touch)
        return true;
    // Lifted where the last move left it, as with the mouse.
    if (event->type() == QEvent::TouchEnd || point.state() == QEventPoint::Released)
        endStroke();
    else
        extendStroke(sampleAt(point.position(), event->timestamp(), pressure));
    return true;
}

} // namespace sig
