#pragma once
// Replays recorded strokes into a DrawingPad: as real mouse, pen (with pressure) and touch events, or
// through the pad's own stroke calls; and the pad's picture, for comparing replays.
#include "ink_samples.h"
#include "render/freehand.h"
#include "ui/drawing_pad.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

namespace padreplay {

using namespace sig;
using inksamples::signatureStrokes;


// The pad at twice its units: a pad unit is two pixels, the paper fills the widget.
inline constexpr double kPadScale = 2.0;
inline constexpr quint64 kStart = 100000; // the first event's timestamp, in ms

enum class Device { Mouse, Pen, Touch };

inline QPointF at(const InkPoint &p)
{
    return QPointF(p.x, p.y) * kPadScale;
}

inline void sendMouse(QWidget *pad, QEvent::Type type, const InkPoint &p, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at(p), at(p), pad->mapToGlobal(at(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    event.setTimestamp(kStart + quint64(p.time));
    QCoreApplication::sendEvent(pad, &event);
}

const QPointingDevice *stylus()
{
    static const QPointingDevice device(QStringLiteral("test pen"), 4242, QInputDevice::DeviceType::Stylus,
                                        QPointingDevice::PointerType::Pen,
                                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    return &device;
}

inline void sendTablet(QWidget *pad, QEvent::Type type, const InkPoint &p)
{
    QTabletEvent event(type, stylus(), at(p), pad->mapToGlobal(at(p)), p.pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
    event.setTimestamp(kStart + quint64(p.time));
    QCoreApplication::sendEvent(pad, &event);
}

// A finger, through the touch screen's own delivery (whole pixels; the events' times are the clock's).
inline void sendTouch(QWidget *pad, QEvent::Type type, const InkPoint &p)
{
    static QPointingDevice *screen = QTest::createTouchDevice();
    const QPoint point = at(p).toPoint();
    if (type == QEvent::TouchBegin)
        QTest::touchEvent(pad, screen).press(0, point, pad);
    else if (type == QEvent::TouchEnd)
        QTest::touchEvent(pad, screen).release(0, point, pad);
    else
        QTest::touchEvent(pad, screen).move(0, point, pad);
}

// The strokes as a device sends them: down at the first sample, moves, up where the last move was.
inline void replayEvents(DrawingPad *pad, const std::vector<InkStroke> &strokes, Device device)
{
    for (const InkStroke &stroke : strokes) {
        pad->setPenWidth(stroke.width);
        const std::vector<InkPoint> &points = stroke.points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const bool first = i == 0;
            if (device == Device::Mouse)
                sendMouse(pad, first ? QEvent::MouseButtonPress : QEvent::MouseMove, points[i], Qt::LeftButton);
            else if (device == Device::Pen)
                sendTablet(pad, first ? QEvent::TabletPress : QEvent::TabletMove, points[i]);
            else
                sendTouch(pad, first ? QEvent::TouchBegin : QEvent::TouchUpdate, points[i]);
        }
        if (device == Device::Mouse)
            sendMouse(pad, QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
        else if (device == Device::Pen)
            sendTablet(pad, QEvent::TabletRelease, points.back());
        else
            sendTouch(pad, QEvent::TouchEnd, points.back());
    }
}

inline void replayCalls(DrawingPad *pad, const std::vector<InkStroke> &strokes)
{
    for (const InkStroke &stroke : strokes) {
        pad->setPenWidth(stroke.width);
        pad->beginStroke(stroke.points.front());
        for (std::size_t i = 1; i < stroke.points.size(); ++i)
            pad->extendStroke(stroke.points[i]);
        pad->endStroke();
    }
}

// Whole-number times, as events carry them.
inline std::vector<InkStroke> wholeMilliseconds(std::vector<InkStroke> strokes)
{
    for (InkStroke &stroke : strokes)
        for (InkPoint &p : stroke.points)
            p.time = std::round(p.time);
    return strokes;
}

// Places a touch screen can report: whole pixels of the pad.
inline std::vector<InkStroke> onWholePixels(std::vector<InkStroke> strokes)
{
    for (InkStroke &stroke : strokes)
        for (InkPoint &p : stroke.points) {
            p.x = std::round(p.x * kPadScale) / kPadScale;
            p.y = std::round(p.y * kPadScale) / kPadScale;
        }
    return strokes;
}

inline std::vector<InkStroke> withoutPressure(std::vector<InkStroke> strokes)
{
    for (InkStroke &stroke : strokes)
        for (InkPoint &p : stroke.points)
            p.pressure = -1.0;
    return strokes;
}

inline std::vector<InkStroke> withPressure(std::vector<InkStroke> strokes)
{
    for (InkStroke &stroke : strokes)
        for (std::size_t i = 0; i < stroke.points.size(); ++i)
            stroke.points[i].pressure = 0.25 + 0.75 * double(i % 97) / 96.0;
    return strokes;
}

inline std::unique_ptr<DrawingPad> shownPad()
{
    auto pad = std::make_unique<DrawingPad>();
    pad->resize(int(kPadWidth * kPadScale), int(kPadHeight * kPadScale));
    pad->show();
    if (!QTest::qWaitForWindowExposed(pad.get()))
        return nullptr;
    return pad;
}

inline QImage picture(DrawingPad *pad)
{
    return pad->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline bool inked(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Share of ink pixels the two pictures agree on.
inline double inkAgreement(const QImage &a, const QImage &b)
{
    qint64 both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = inked(a.pixel(x, y)), inB = inked(b.pixel(x, y));
            both += inA && inB;
            either += inA || inB;
        }
    return either == 0 ? 0.0 : double(both) / double(either);
}

// The drawing's outline alone, black on white, where the pad puts it.
inline QImage outlinePicture(const Drawing &drawing, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kPadScale, kPadScale);
    painter.fillPath(drawingOutline(drawing), Qt::black);
    return image;
}

inline std::vector<InkStroke> fiveStrokes()
{
    return wholeMilliseconds(signatureStrokes(600, 6.0));
}

} // namespace padreplay
