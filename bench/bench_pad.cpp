// The pad's cost while a signature is drawn, and the cost of taking that signature out at ×8.
// A ten-second signature of 5,000 input events (four mouse-like strokes without pressure, one pen
// stroke with pressure, a sample every 2 ms) is replayed into a shown pad (headless:
// QT_QPA_PLATFORM=offscreen). Per event the clock runs from sending the event (QMouseEvent or
// QTabletEvent, through QCoreApplication::sendEvent) until the piece it asked to paint has been
// painted and flushed (QWidget::repaint of the pad's pending rectangle, through the backing store):
// median, min, max and 99th percentile over every event of every round. Rounds interleave the replay
// with the exports (PNG, SVG, PDF, trimmed, ×8, bytes in memory; their order turns each round).
#include "export/design_export.h"
#include "ink_samples.h"
#include "render/freehand.h"
#include "render/outline_raster.h"
#include "ui/drawing_pad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

using namespace sig;

namespace {

struct Figure
{
    const char *name;
    std::vector<double> ms;
};

void report(Figure &figure, bool percentile)
{
    std::sort(figure.ms.begin(), figure.ms.end());
    const std::size_t n = figure.ms.size();
    std::printf("%-44s median %8.3f ms   min %8.3f   max %8.3f", figure.name, figure.ms[n / 2], figure.ms.front(),
                figure.ms.back());
    if (percentile)
        std::printf("   p99 %8.3f", figure.ms[std::min(n - 1, n * 99 / 100)]);
    std::printf("   (%zu)\n", n);
}

const QPointingDevice *stylus()
{
    static const QPointingDevice device(QStringLiteral("bench pen"), 4343, QInputDevice::DeviceType::Stylus,
                                        QPointingDevice::PointerType::Pen,
                                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    return &device;
}

// One input event of the replay, made before the clock starts.
std::unique_ptr<QInputEvent> eventFor(DrawingPad &pad, const InkPoint &p, bool first, bool last, quint64 start)
{
    const QPointF at = pad.padOrigin() + QPointF(p.x, p.y) * pad.padScale();
    std::unique_ptr<QInputEvent> event;
    if (p.pressure >= 0.0) {
        const QEvent::Type type = first ? QEvent::TabletPress : last ? QEvent::TabletRelease : QEvent::TabletMove;
        event = std::make_unique<QTabletEvent>(type, stylus(), at, at, p.pressure, 0.0f, 0.0f, 0.0f, 0.0, 0.0f,
                                               Qt::NoModifier, Qt::LeftButton, last ? Qt::NoButton : Qt::LeftButton);
    } else {
        const QEvent::Type type = first ? QEvent::MouseButtonPress : last ? QEvent::MouseButtonRelease : QEvent::MouseMove;
        event = std::make_unique<QMouseEvent>(type, at, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                              last ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    }
    event->setTimestamp(start + quint64(p.time));
    return event;
}

// Every event; of them, those that painted a new piece, and the pen ups (the finished stroke).
struct EventFigures
{
    Figure all{"an input event, to its piece painted", {}};
    Figure painting{"  events that painted a new piece", {}};
    Figure penUp{"  pen up: the finished stroke", {}};
};

void replay(DrawingPad &pad, const std::vector<InkStroke> &strokes, EventFigures &figures)
{
    pad.setDrawing(Drawing{});
    QCoreApplication::processEvents();
    quint64 start = 1000000;
    QElapsedTimer timer;
    for (const InkStroke &stroke : strokes) {
        pad.setPenWidth(stroke.width);
        for (std::size_t i = 0; i < stroke.points.size(); ++i) {
            const auto event = eventFor(pad, stroke.points[i], i == 0, i + 1 == stroke.points.size(), start);
            timer.start();
            QCoreApplication::sendEvent(&pad, event.get());
            const bool painting = !pad.pendingRect().isEmpty();
            if (painting)
                pad.repaint(pad.pendingRect());
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            figures.all.ms.push_back(ms);
            if (i + 1 == stroke.points.size())
                figures.penUp.ms.push_back(ms);
            else if (painting)
                figures.painting.ms.push_back(ms);
        }
        start += quint64(stroke.points.back().time) + 500;
    }
}

double timedMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

double timedBytes(const Drawing &drawing, ExportFormat format)
{
    ExportOptions options;
    options.format = format;
    options.scale = 8;
    options.trim = true;
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = artBytes(drawing, options);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (bytes.isEmpty())
        std::printf("no bytes for format %d\n", int(format));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const std::vector<InkStroke> strokes = inksamples::signatureStrokes(5000, 5.0);
    DrawingPad pad;
    pad.resize(960, 540); // about the pad in the studio at its first size
    pad.show();
    if (!QTest::qWaitForWindowExposed(&pad))
        return 1;
    EventFigures perEvent;
    Figure formats[] = {{"x8 PNG (trimmed, bytes in memory)", {}}, {"x8 SVG", {}}, {"x8 PDF", {}}};
    Figure parts[] = {{"  of which: the outline (drawingOutline)", {}},
                      {"  the x8 raster (artImage)", {}},
                      {"  its coverage (outlineCoverage)", {}},
                      {"  that coverage by the painter (before)", {}}};
    const ExportFormat kinds[] = {ExportFormat::Png, ExportFormat::Svg, ExportFormat::Pdf};
    replay(pad, strokes, perEvent); // warm-up
    const Drawing drawing = pad.drawing();
    perEvent = EventFigures{};
    for (int round = 0; round < rounds; ++round) {
        replay(pad, strokes, perEvent);
        for (int k = 0; k < 3; ++k) {
            const int which = (round + k) % 3;
            formats[which].ms.push_back(timedBytes(drawing, kinds[which]));
        }
        parts[0].ms.push_back(timedMs([&] { drawingOutline(drawing); }));
        ExportOptions options;
        options.scale = 8;
        options.trim = true;
        parts[1].ms.push_back(timedMs([&] { artImage(drawing, options); }));
        const DesignPicture picture = artExportPicture(drawing, options);
        const bool painterFirst = round % 2 == 1;
        if (painterFirst)
            parts[3].ms.push_back(timedMs([&] { designCoverage(picture); }));
        parts[2].ms.push_back(timedMs([&] { outlineCoverage(picture.shape.fill, picture.size); }));
        if (!painterFirst)
            parts[3].ms.push_back(timedMs([&] { designCoverage(picture); }));
    }
    std::size_t samples = 0;
    for (const InkStroke &stroke : drawing.strokes)
        samples += stroke.points.size();
    std::printf("signature: %zu strokes, %zu samples, %.1f s; pad %d x %d at pixel ratio %.1f; %d rounds\n",
                drawing.strokes.size(), samples, 5000 * 2.0 / 1000.0, pad.width(), pad.height(), pad.devicePixelRatioF(),
                rounds);
    report(perEvent.all, true);
    report(perEvent.painting, true);
    report(perEvent.penUp, false);
    for (Figure &figure : formats)
        report(figure, false);
    for (Figure &figure : parts)
        report(figure, false);
    std::printf("coverage: the painter takes %.1fx the time of outlineCoverage (medians)\n",
                parts[3].ms[parts[3].ms.size() / 2] / parts[2].ms[parts[2].ms.size() / 2]);
    std::printf("full redraws of the drawing during the replays: %d (one per round: its clearing)\n", pad.fullRedraws());
    return 0;
}
