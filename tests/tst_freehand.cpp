// The freehand outline through the render and export layers alone: strokes replayed from samples the
// test makes, the ink measured on rendered pixels (never read from the code's numbers).
#include "export/design_export.h"
#include "ink_samples.h"
#include "render/freehand.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace sig;
using namespace inksamples;

Q_DECLARE_METATYPE(InkStroke)
Q_DECLARE_METATYPE(Drawing)

namespace {

// The outline drawn black on white at `scale` pixels a pad unit, the pad's size.
QImage rendered(const QPainterPath &outline, double scale)
{
    QImage image(QSize(int(kPadWidth * scale), int(kPadHeight * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.fillPath(outline, Qt::black);
    return image;
}

bool inked(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
}

// The ink across the stroke at pad column `x`: how many pad units of the column are inked.
double thicknessAt(const QImage &image, double x, double scale)
{
    const int column = int(x * scale);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += inked(image, column, y);
    return count / scale;
}

QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

double intersectionOverUnion(const QImage &a, const QImage &b)
{
    qint64 both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = qAlpha(a.pixel(x, y)) >= 128;
            const bool inB = x < b.width() && y < b.height() && qAlpha(b.pixel(x, y)) >= 128;
            both += inA && inB;
            either += inA || inB;
        }
    }
    return either == 0 ? 0.0 : double(both) / double(either);
}

constexpr double kScale = 4.0;

} // namespace

class TestFreehand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Harder pressure, or without pressure a slower pen, gives wider ink: the first half of each
    // stroke is light or slow, the second hard or fast.
    void shouldWidenWithPressureOrSlowness_data()
    {
        QTest::addColumn<InkStroke>("stroke");
        QTest::addColumn<bool>("widerFirst");
        QTest::newRow("pen, light then hard") << twoPaceLine(40, 500, 150, 12, 2, 8, 2, 8, 0.15, 1.0) << false;
        QTest::newRow("pen, hard then light") << twoPaceLine(40, 500, 150, 12, 2, 8, 2, 8, 1.0, 0.15) << true;
        QTest::newRow("mouse, slow then fast") << twoPaceLine(40, 500, 150, 12, 1, 16, 6, 4, -1, -1) << true;
        QTest::newRow("mouse, fast then slow") << twoPaceLine(40, 500, 150, 12, 6, 4, 1, 16, -1, -1) << false;
    }
    void shouldWidenWithPressureOrSlowness()
    {
        QFETCH(InkStroke, stroke);
        QFETCH(bool, widerFirst);
        QVERIFY(stroke.points.size() >= 100);
        const QImage image = rendered(strokeOutline(stroke), kScale);
        // Well inside each half: away from the tapers and from the change.
        const double first = thicknessAt(image, 150, kScale);
        const double second = thicknessAt(image, 400, kScale);
        const double wide = widerFirst ? first : second;
        const double narrow = widerFirst ? second : first;
        QVERIFY2(wide > narrow * 1.4, qPrintable(QStringLiteral("%1 against %2").arg(wide).arg(narrow)));
        QVERIFY2(wide <= stroke.width + 0.5, qPrintable(QString::number(wide)));
        QVERIFY2(narrow >= stroke.width * 0.25, qPrintable(QString::number(narrow)));
    }

    // A tap is a round dot about the pen's width, whatever the device.
    void shouldDrawADotForOnePoint_data()
    {
        QTest::addColumn<double>("pressure");
        QTest::addColumn<double>("width");
        QTest::newRow("mouse, 5") << -1.0 << 5.0;
        QTest::newRow("mouse, 20") << -1.0 << 20.0;
        QTest::newRow("pen pressed hard, 12") << 1.0 << 12.0;
    }
    void shouldDrawADotForOnePoint()
    {
        QFETCH(double, pressure);
        QFETCH(double, width);
        const InkStroke stroke{{{270.0, 150.0, 0.0, pressure}}, width};
        const QImage image = rendered(strokeOutline(stroke), kScale);
        const QRect bounds = inkBounds(image);
        QVERIFY(!bounds.isEmpty());
        const double across = bounds.width() / kScale;
        QVERIFY2(across >= 0.85 * width && across <= width + 0.5, qPrintable(QString::number(across)));
        QCOMPARE(bounds.height(), bounds.width());
        // Filled: its middle and a ring inside its edge are ink.
        const QPoint centre = bounds.center();
        QVERIFY(inked(image, centre.x(), centre.y()));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4.0, r = bounds.width() * 0.35;
            QVERIFY(inked(image, int(centre.x() + r * std::cos(a)), int(centre.y() + r * std::sin(a))));
        }
    }

    // A pen held still for seconds does not pool ink wider than the pen.
    void shouldNotGrowWhereThePenStaysStill_data()
    {
        QTest::addColumn<InkStroke>("stroke");
        QTest::newRow("mouse, 3 s still then a short line") << stillThenMove(200, 150, 10, 3000, 60, -1);
        QTest::newRow("pen, 3 s still then a short line") << stillThenMove(200, 150, 10, 3000, 60, 1.0);
        QTest::newRow("mouse, 3 s still only") << stillThenMove(200, 150, 10, 3000, 0, -1);
    }
    void shouldNotGrowWhereThePenStaysStill()
    {
        QFETCH(InkStroke, stroke);
        const QImage image = rendered(strokeOutline(stroke), kScale);
        const QRect bounds = inkBounds(image);
        QVERIFY(!bounds.isEmpty());
        QVERIFY2(bounds.height() / kScale <= stroke.width + 0.5, qPrintable(QString::number(bounds.height() / kScale)));
        for (double x = bounds.left() / kScale; x < bounds.right() / kScale; x += 0.5)
            QVERIFY2(thicknessAt(image, x, kScale) <= stroke.width + 0.5, qPrintable(QString::number(x)));
    }

    // Where strokes cross each other or themselves, the ink stays whole: every point of the smoothed
    // centre line, and every point half-way to its edge, is ink.
    void shouldLeaveNoHoleWhereStrokesCross_data()
    {
        QTest::addColumn<Drawing>("drawing");
        Drawing cross;
        cross.strokes.push_back(sampled(200, 8, 8, [](double u) { return InkPoint{100 + 340 * u, 60 + 180 * u, 0, -1}; }));
        cross.strokes.push_back(sampled(200, 8, 8, [](double u) { return InkPoint{440 - 340 * u, 60 + 180 * u, 0, 0.8}; }));
        QTest::newRow("two strokes crossing") << cross;
        QTest::newRow("a loop") << Drawing{{loopStroke(9)}};
        QTest::newRow("back and forth") << Drawing{{backAndForth(14)}};
    }
    void shouldLeaveNoHoleWhereStrokesCross()
    {
        QFETCH(Drawing, drawing);
        const QImage image = rendered(drawingOutline(drawing), kScale);
        for (const InkStroke &stroke : drawing.strokes) {
            const std::vector<TracedPoint> points = tracedStroke(stroke);
            const std::vector<double> radii = taperedRadii(points, stroke.width);
            for (std::size_t i = 1; i < points.size(); ++i) {
                const QPointF d = points[i].pos - points[i - 1].pos;
                const QPointF n = QPointF(-d.y(), d.x()) / std::max(std::hypot(d.x(), d.y()), 1e-9);
                for (double side : {-0.5, 0.0, 0.5}) {
                    const QPointF p = (points[i].pos + n * radii[i] * side) * kScale;
                    QVERIFY2(inked(image, int(p.x()), int(p.y())),
                             qPrintable(QStringLiteral("a hole at %1, %2").arg(p.x() / kScale).arg(p.y() / kScale)));
                }
            }
        }
    }

    // The same outline at any scale: the SVG (drawn by QSvgRenderer) and the PNG at ×4 are one shape.
    void shouldBeTheSameShapeInSvgAndPng()
    {
        Drawing drawing;
        for (const InkStroke &stroke : signatureStrokes(1200, 6))
            drawing.strokes.push_back(stroke);
        drawing.strokes.push_back(loopStroke(9));
        ExportOptions options{ExportFormat::Png, 4, ExportBackground::Transparent, QColor(Qt::black), true, false, {}};
        const QImage png = QImage::fromData(artBytes(drawing, options), "PNG");
        QVERIFY(!png.isNull());
        options.format = ExportFormat::Svg;
        QSvgRenderer svg(artBytes(drawing, options));
        QVERIFY(svg.isValid());
        QImage drawn(png.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(png.size())));
        painter.end();
        const double iou = intersectionOverUnion(png, drawn);
        QVERIFY2(iou >= 0.95, qPrintable(QString::number(iou)));
        // And the ×1 picture is the ×4 one made small: the ink lies in the same place.
        options.format = ExportFormat::Png;
        options.scale = 1;
        const QImage small = QImage::fromData(artBytes(drawing, options), "PNG");
        QVERIFY(std::abs(small.width() * 4 - png.width()) <= 8 && std::abs(small.height() * 4 - png.height()) <= 8);
        const double smallIou = intersectionOverUnion(small, png.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QVERIFY2(smallIou >= 0.85, qPrintable(QString::number(smallIou)));
    }
};

QTEST_MAIN(TestFreehand)
#include "tst_freehand.moc"
