// The exact-area outline raster against the general painter and against areas worked out by hand.
#include "export/design_export.h"
#include "ink_samples.h"
#include "render/freehand.h"
#include "render/outline_raster.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>

using namespace sig;

namespace {

// The same outline filled by the general painter (non-zero rule, antialiased), as coverage bytes.
QImage painted(const QPainterPath &outline, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, Qt::white);
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// How far one coverage is from another: the largest difference in levels, the mean, and how many
// pixels are more than `slack` levels apart.
struct Difference
{
    int most = 0;
    double mean = 0.0;
    int over = 0;
};

Difference differenceOf(const QImage &a, const QImage &b, int slack)
{
    Difference d;
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int gap = std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
            d.most = std::max(d.most, gap);
            d.over += gap > slack ? 1 : 0;
            sum += gap;
        }
    }
    d.mean = sum / (double(a.width()) * a.height());
    return d;
}

QString described(const Difference &d)
{
    return QStringLiteral("largest difference %1, mean %2, %3 pixels apart").arg(d.most).arg(d.mean).arg(d.over);
}

QPainterPath circle(QPointF centre, double radius, bool clockwise)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    if (!clockwise)
        path = path.toReversed();
    path.setFillRule(Qt::WindingFill);
    return path;
}

bool inCircle(QPointF p, QPointF centre, double radius)
{
    const QPointF d = p - centre;
    return QPointF::dotProduct(d, d) < radius * radius;
}

// Shapes whose inside is known exactly, for sampling.
struct KnownShape
{
    QPainterPath outline;
    std::function<bool(QPointF)> inside;
};

KnownShape knownShape(const QString &name)
{
    if (name == QLatin1String("triangle")) {
        const QPolygonF corners{QPointF(10.3, 70.6), QPointF(60.2, 5.1), QPointF(111.7, 66.4)};
        QPainterPath path;
        path.addPolygon(corners);
        path.closeSubpath();
        return {path, [corners](QPointF p) { return corners.containsPoint(p, Qt::OddEvenFill); }};
    }
    const bool clockwise = name == QLatin1String("disc, clockwise");
    if (name.startsWith(QLatin1String("disc")))
        return {circle({60, 40}, 31.3, clockwise), [](QPointF p) { return inCircle(p, {60, 40}, 31.3); }};
    QPainterPath both = circle({45, 40}, 25, false);
    both.addPath(circle({75, 40}, 25, false));
    return {both, [](QPointF p) { return inCircle(p, {45, 40}, 25) || inCircle(p, {75, 40}, 25); }};
}

// The share of each pixel inside, each pixel sampled 64 × 64 times: the truth a raster approaches.
QImage sampled(const std::function<bool(QPointF)> &inside, QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    constexpr int n = 64;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int count = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i)
                    count += inside(QPointF(x + (i + 0.5) / n, y + (j + 0.5) / n)) ? 1 : 0;
            }
            image.scanLine(y)[x] = uchar(std::lround(count * 255.0 / (n * n)));
        }
    }
    return image;
}

void saveBeside(const QImage &actual, const QImage &expected, const QString &tag)
{
    const QString stem = QDir::temp().filePath(QStringLiteral("outline-raster-") + tag);
    actual.save(stem + QStringLiteral("-actual.png"));
    expected.save(stem + QStringLiteral("-expected.png"));
    qWarning("written: %s-actual.png and %s-expected.png", qPrintable(stem), qPrintable(stem));
}

} // namespace

class TestOutlineRaster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldGiveEachPixelTheAreaInsideIt();
    void shouldMatchTheAreaSamplingFinds_data();
    void shouldMatchTheAreaSamplingFinds();
    void shouldKeepTheWindingOfInkBeyondThePicture();
    void shouldExportADrawingAsTheVectorOutlineShowsIt();
};

// A rectangle whose corners fall inside pixels: every pixel's share worked out by hand.
void TestOutlineRaster::shouldGiveEachPixelTheAreaInsideIt()
{
    QPainterPath rect;
    rect.addRect(QRectF(QPointF(1.25, 2.5), QPointF(5.75, 4.0)));
    const QImage coverage = outlineCoverage(rect, QSize(8, 6));
    QCOMPARE(coverage.size(), QSize(8, 6));
    QCOMPARE(coverage.format(), QImage::Format_Grayscale8);
    auto at = [&](int x, int y) { return int(coverage.constScanLine(y)[x]); };
    QCOMPARE(at(0, 2), 0);
    QCOMPARE(at(1, 2), int(std::lround(0.75 * 0.5 * 255))); // a corner: 3/4 across, half down
    QCOMPARE(at(2, 2), int(std::lround(0.5 * 255)));
    QCOMPARE(at(1, 3), int(std::lround(0.75 * 255)));
    QCOMPARE(at(3, 3), 255);
    QCOMPARE(at(5, 3), int(std::lround(0.75 * 255)));
    QCOMPARE(at(6, 3), 0);
    QCOMPARE(at(3, 1), 0);
    QCOMPARE(at(3, 4), 0);
    const QImage empty = outlineCoverage(QPainterPath(), QSize(4, 4));
    for (int y = 0; y < 4; ++y)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(empty.constScanLine(y)), 4), QByteArray(4, '\0'));
}

void TestOutlineRaster::shouldMatchTheAreaSamplingFinds_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("apart"); // pixels allowed more than 4 levels from the truth
    QTest::newRow("slanted edges, both ways") << QStringLiteral("triangle") << 0;
    QTest::newRow("curves cut into chords") << QStringLiteral("disc, anticlockwise") << 0;
    QTest::newRow("curves the other way round") << QStringLiteral("disc, clockwise") << 0;
    // Overlapping, turning the same way: inked once, never twice and never cancelled. Only the pixels
    // where the two edges cross are fuller than their share (each part counts as often as it is
    // wound round).
    QTest::newRow("overlapping shapes, one winding") << QStringLiteral("two discs") << 4;
}

void TestOutlineRaster::shouldMatchTheAreaSamplingFinds()
{
    QFETCH(QString, shape);
    QFETCH(int, apart);
    const QSize size(120, 80);
    const KnownShape known = knownShape(shape);
    const QImage actual = outlineCoverage(known.outline, size);
    const QImage truth = sampled(known.inside, size);
    const Difference d = differenceOf(actual, truth, 4);
    if (d.over > apart)
        saveBeside(actual, truth, shape);
    QVERIFY2(d.over <= apart, qPrintable(described(d)));
    QVERIFY2(d.mean <= 0.1, qPrintable(described(d)));
}

// Ink reaching past the picture's left, top and bottom still fills what lies inside it.
void TestOutlineRaster::shouldKeepTheWindingOfInkBeyondThePicture()
{
    QPainterPath big;
    big.addRect(QRectF(-50.5, -20.0, 80.0, 200.0)); // right edge at x = 29.5
    const QImage coverage = outlineCoverage(big, QSize(40, 30));
    for (int y = 0; y < 30; ++y) {
        QCOMPARE(int(coverage.constScanLine(y)[0]), 255);
        QCOMPARE(int(coverage.constScanLine(y)[28]), 255);
        QCOMPARE(int(coverage.constScanLine(y)[29]), 128);
        QCOMPARE(int(coverage.constScanLine(y)[30]), 0);
    }
}

// The PNG of a drawing at ×8 (this raster) and its SVG's outline (the painter) ink the same pixels.
void TestOutlineRaster::shouldExportADrawingAsTheVectorOutlineShowsIt()
{
    Drawing drawing;
    drawing.strokes = inksamples::signatureStrokes(1200, 4.0);
    ExportOptions options;
    options.scale = 8;
    options.trim = true;
    const QImage image = artImage(drawing, options).convertToFormat(QImage::Format_ARGB32);
    const DesignPicture picture = artExportPicture(drawing, options);
    QCOMPARE(image.size(), picture.size);
    const QImage expected = painted(picture.shape.fill, picture.size);
    QImage alpha(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            alpha.scanLine(y)[x] = uchar(qAlpha(in[x]));
    }
    const Difference d = differenceOf(alpha, expected, 16);
    qInfo("%s", qPrintable(described(d)));
    if (d.mean > 0.2)
        saveBeside(alpha, expected, QStringLiteral("drawing-x8"));
    QVERIFY2(d.mean <= 0.2, qPrintable(described(d)));
}

QTEST_GUILESS_MAIN(TestOutlineRaster)
#include "tst_outline_raster.moc"
