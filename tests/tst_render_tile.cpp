// The tile algorithm on its own: on a canvas that records what it is asked to do, and on a bare drawing
// surface, with no window and no widget library.
#include "byte_compare.h"
#include "fonts/face_catalogue.h"
#include "model/tile_catalogue.h"
#include "render/draw_surface.h"
#include "render/tile_renderer.h"
#include "render/vector_canvas.h"

#include <QGuiApplication>
#include <QTest>

#include <functional>

using namespace sig;

namespace {

// Records every call as a line; text widths come from a rule the test sets, heights are half the tile.
class RecordingCanvas final : public TileCanvas
{
public:
    RecordingCanvas(QSize size, std::function<int(qint64 points, const QString &text)> width)
        : m_size(size)
        , m_width(std::move(width))
    {}

    QStringList calls;
    qint64 points = 0;

    int Width() const override { return m_size.width(); }
    int Height() const override { return m_size.height(); }
    void setBackColor(Color color) override { calls.append(QStringLiteral("back %1").arg(color, 6, 16, QLatin1Char('0'))); }
    void setTextColor(Color color) override { calls.append(QStringLiteral("text %1").arg(color, 6, 16, QLatin1Char('0'))); }
    void setFontFaceName(const QString &name) override { calls.append(QStringLiteral("face ") + name); }
    void setFontSize(qint64 size) override
    {
        points = size;
        calls.append(QStringLiteral("size %1").arg(size));
    }
    void setFontBold(bool bold) override { calls.append(QStringLiteral("bold %1").arg(bold)); }
    void Clear() override { calls.append(QStringLiteral("clear")); }
    void WriteAt(int x, int y, const QString &text) override
    {
        calls.append(QStringLiteral("write %1 %2 %3").arg(x).arg(y).arg(text));
    }
    void fillInk(const QPainterPath &, double strokeWidth, const QString &text) override
    {
        calls.append(QStringLiteral("ink %1 %2").arg(strokeWidth).arg(text));
    }
    int TextWidth(const QString &text) const override { return m_width(points, text); }
    int TextHeight(const QString &) const override { return m_size.height() / 2; } // half the tile

private:
    QSize m_size;
    std::function<int(qint64, const QString &)> m_width;
};

TileJob job(const QString &name, bool english = false)
{
    return TileJob{QStringLiteral("篆体签"), QStringLiteral("方正小篆体"), name, english, true, false, std::nullopt};
}

// Pixels unlike the background inside `area`.
int inkIn(const QImage &image, QRect area, QRgb background)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixel(x, y) != background ? 1 : 0;
    return ink;
}

// The smallest rectangle holding every pixel unlike `background`; empty when there is none.
QRect inkBounds(const QImage &image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Tile k (1-based) in its requested face, showing `name` alone, without a caption.
TileJob nameAlone(int k, const QString &name)
{
    TileJob tile = tileJob(k, QString(), QString::fromUtf16(DefaultTileFonts.at(std::size_t(k - 1))), name, name);
    tile.withCaption = false;
    return tile;
}

} // namespace

class TestRenderTile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installTileFaces() >= 5); }

    // The whole sequence: clear, the colour scheme, the caption in 宋体 9 points at (5, 5), then the
    // name in the tile's face at 36 points, centred on the tile.
    void shouldDrawCaptionThenCentredName()
    {
        RecordingCanvas canvas(kTileSize, [](qint64, const QString &) { return 100; });
        renderTile(canvas, job(QStringLiteral("王羲之")), true);
        QCOMPARE(canvas.calls, (QStringList{QStringLiteral("clear"), QStringLiteral("text ffffff"),
                                            QStringLiteral("back 000000"), QStringLiteral("face 宋体"),
                                            QStringLiteral("size 9"), QStringLiteral("bold 0"),
                                            QStringLiteral("write 5 5 篆体签"), QStringLiteral("face 方正小篆体"),
                                            QStringLiteral("size 36"), QStringLiteral("bold 0"),
                                            QStringLiteral("write 40 25 王羲之")}));
    }

    // The romanised name is set at 36 points, then 28; without a caption nothing is written in the corner.
    void shouldSetTheRomanisedNameSmallerAndLeaveOutTheCaptionWhenAsked()
    {
        RecordingCanvas canvas(kTileSize, [](qint64, const QString &) { return 100; });
        TileJob latin = job(QStringLiteral("Wang Xizhi"), true);
        latin.withCaption = false;
        renderTile(canvas, latin, false);
        QCOMPARE(canvas.calls.mid(1, 2), (QStringList{QStringLiteral("text 000000"), QStringLiteral("back ffffff")}));
        QVERIFY(canvas.calls.filter(QStringLiteral("篆体签")).isEmpty());
        QCOMPARE(canvas.calls.filter(QStringLiteral("size ")),
                 (QStringList{QStringLiteral("size 9"), QStringLiteral("size 36"), QStringLiteral("size 28")}));
    }

    // Offsets are truncated toward zero, computed at scale 1 and then multiplied: a name 201 px wide
    // starts at -10, not -11, and at scale 2 at -20, so that the larger picture is the tile enlarged.
    void shouldCentreTruncatingTowardZeroAtEveryScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::newRow("narrower, odd gap") << 1.0 << 101 << 39;
        QTest::newRow("wider, -10.5") << 1.0 << 201 << -10;
        QTest::newRow("wider at x2") << 2.0 << 402 << -20;
        QTest::newRow("x2, gap of 79 at x1") << 2.0 << 202 << 78;
        QTest::newRow("x4, -10.5 at x1") << 4.0 << 804 << -40;
    }
    void shouldCentreTruncatingTowardZeroAtEveryScale()
    {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(int, x);
        RecordingCanvas canvas(scaledTileSize(scale), [width](qint64, const QString &) { return width; });
        renderTile(canvas, job(QStringLiteral("司马相如")), true, scale);
        const int y = int(25 * scale);
        QCOMPARE(canvas.calls.last(), QStringLiteral("write %1 %2 司马相如").arg(x).arg(y));
    }

    // Shrinking takes the largest point size at which the name fits the tile less 8 px, and only when
    // the name does not fit at the tile's own size.
    void shouldShrinkToTheLargestSizeThatFits_data()
    {
        QTest::addColumn<int>("pixelsPerPoint"); // the name's width is this times the point size
        QTest::addColumn<int>("points");
        QTest::newRow("fits at 36") << 4 << 36;     // 144 <= 172
        QTest::newRow("just fits at 34") << 5 << 34; // 170 <= 172 < 175
        QTest::newRow("very long") << 100 << 1;      // nothing fits: the smallest size
        QTest::newRow("fits at 17") << 10 << 17;
    }
    void shouldShrinkToTheLargestSizeThatFits()
    {
        QFETCH(int, pixelsPerPoint);
        QFETCH(int, points);
        RecordingCanvas canvas(kTileSize, [pixelsPerPoint](qint64 size, const QString &text) {
            return text == QStringLiteral("篆体签") ? 40 : int(size) * pixelsPerPoint;
        });
        TileJob wide = job(QStringLiteral("很长的名字"));
        wide.shrinkToFit = true;
        renderTile(canvas, wide, true);
        QCOMPARE(canvas.points, qint64(points));
    }

    // On a real surface: the scheme's colours, the caption's ink in the corner, the name's ink about the
    // centre, and the same pixels as the tile drawn on a raster of its own.
    void shouldDrawTheTileOnABareSurface_data()
    {
        QTest::addColumn<bool>("inverted");
        QTest::newRow("white on black") << true;
        QTest::newRow("black on white") << false;
    }
    void shouldDrawTheTileOnABareSurface()
    {
        QFETCH(bool, inverted);
        const QRgb background = inverted ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        DrawSurface surface(kTileSize, kWhite, kBaseDpi, Qt::white, QGuiApplication::font());
        const TileJob tile = job(QStringLiteral("王羲之"));
        renderTile(surface, tile, inverted);
        const QImage image = surface.raster().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.pixel(0, 0), background);
        QCOMPARE(image.pixel(179, 99), background);
        QVERIFY(inkIn(image, QRect(5, 5, 40, 14), background) > 20);
        const int left = inkIn(image, QRect(0, 20, 90, 80), background);
        const int right = inkIn(image, QRect(90, 20, 90, 80), background);
        QVERIFY(left > 100 && right > 100);
        QVERIFY2(std::abs(left - right) < (left + right) / 2, qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
        QCOMPARE(renderTileRaster(tile, inverted, 1.0).convertToFormat(QImage::Format_RGB32), image);
    }

    // A character that no installed font has is drawn as one placeholder, the same on every tile whose name is
    // set at the same size, whatever the face's own missing-glyph mark would have been (a box, a crossed box,
    // or nothing at all, which reads as another name): visible, hollow, as wide on every face, and where the
    // vector outlines put it too.
    void shouldDrawOnePlaceholderOnEveryTileForACharacterNoFontHas_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<double>("scale");
        QTest::newRow("plane 16 private use") << QString::fromUcs4(U"\U0010FFFD") << 1.0;
        QTest::newRow("CJK extension E, x2") << QString::fromUcs4(U"\U0002B820") << 2.0;
        QTest::newRow("a noncharacter") << QString(QChar(0xFFFF)) << 1.0;
    }
    void shouldDrawOnePlaceholderOnEveryTileForACharacterNoFontHas()
    {
        QFETCH(QString, character);
        QFETCH(double, scale);
        std::array<QImage, 6> marks;
        std::array<int, 6> advances{};
        for (int k = 1; k <= 6; ++k) {
            const TileJob tile = nameAlone(k, character);
            const QImage image = renderTileRaster(tile, true, scale).convertToFormat(QImage::Format_RGB32);
            const QRect ink = inkBounds(image, qRgb(0, 0, 0));
            QVERIFY2(ink.width() > 4 * scale && ink.height() > 4 * scale,
                     qPrintable(QStringLiteral("nothing visible on tile %1").arg(k)));
            QVERIFY2(image.pixel(ink.center()) == qRgb(0, 0, 0), qPrintable(QStringLiteral("tile %1 is not hollow").arg(k)));
            marks[std::size_t(k - 1)] = image.copy(ink);

            VectorCanvas vector(scaledTileSize(scale), kBaseDpi * scale, QGuiApplication::font());
            renderTile(vector, tile, true, scale);
            QRectF outlines;
            for (const VectorCanvas::Outline &outline : vector.outlines())
                outlines |= outline.path.boundingRect();
            QCOMPARE(outlines.toAlignedRect(), ink);

            DrawSurface surface(scaledTileSize(scale), kWhite, kBaseDpi * scale, Qt::white, QGuiApplication::font());
            surface.setFontFaceName(tile.face);
            surface.setFontSize(tile.english ? 28 : 36);
            advances[std::size_t(k - 1)] = surface.TextWidth(character);
        }
        for (int k = 2; k <= 6; ++k) {
            const std::size_t same = k <= 4 ? 0 : 4; // tiles 1-4 at 36 points, 5-6 at 28
            QCOMPARE(advances[std::size_t(k - 1)], advances[same]);
            COMPARE_IMAGES(marks[std::size_t(k - 1)], marks[same], QStringLiteral("placeholder-tile%1").arg(k));
        }
    }

    // A right-to-left name is shaped whole by the font system, so no box of ours can go inside it: there a
    // character no font has is drawn as the white square U+25A1, exactly as if it had been typed, on every
    // tile, instead of each face's own missing-glyph mark.
    void shouldShowAWhiteSquareInARightToLeftNameForACharacterNoFontHas()
    {
        const QString missing = QString::fromUcs4(U"\U0010FFFD");
        for (int k = 1; k <= 6; ++k) {
            const QImage shown = renderTileRaster(nameAlone(k, QStringLiteral("שלום ") + missing), true, 1.0);
            const QImage typed = renderTileRaster(nameAlone(k, QStringLiteral("שלום \u25A1")), true, 1.0);
            COMPARE_IMAGES(shown, typed, QStringLiteral("tile%1").arg(k));
        }
    }
};

QTEST_MAIN(TestRenderTile)
#include "tst_render_tile.moc"
