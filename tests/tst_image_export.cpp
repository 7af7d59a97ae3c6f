#include "fonts/face_catalogue.h"
#include "export/image_export.h"
#include "export/svg_export.h"
#include "export_fixture.h"
#include "tile_fixture.h"
#include "byte_compare.h"

#include "ui/common_dlg.h"

#include <QBuffer>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

using namespace sig;

namespace {

// Intersection over union of the pixels whose alpha reaches `threshold`.
double inkOverlap(const QImage &a, const QImage &b, int threshold)
{
    int both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = qAlpha(a.pixel(x, y)) >= threshold;
            const bool inB = qAlpha(b.pixel(x, y)) >= threshold;
            both += inA && inB ? 1 : 0;
            either += inA || inB ? 1 : 0;
        }
    return either == 0 ? 1.0 : double(both) / either;
}

QImage renderSvg(const QByteArray &svg, QSize size)
{
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

class TestImageExport : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;

    void preview(bool inverted, const QString &chinese = QStringLiteral("王羲之"),
                 const QString &english = QStringLiteral("Wang Xizhi"))
    {
        m_fixture.field(1)->setText(chinese);
        m_fixture.field(2)->setText(english);
        m_fixture.inverted()->setChecked(inverted);
        m_fixture.clickPreview();
    }

private Q_SLOTS:
    void initTestCase() { installTileFaces(); }
    void init() { m_fixture.open(); }
    void cleanup() { m_fixture.close(); }

    void shouldExportEachTileAtScaleOneExactlyAsTheTileShowsIt_data()
    {
        QTest::addColumn<bool>("inverted");
        QTest::newRow("white on black") << true;
        QTest::newRow("black on white") << false;
    }
    void shouldExportEachTileAtScaleOneExactlyAsTheTileShowsIt()
    {
        QFETCH(bool, inverted);
        preview(inverted);
        m_fixture.field(1)->setText(QStringLiteral("typed after the preview"));
        for (int k = 1; k <= 6; ++k) {
            const QImage exported = exportImage({m_fixture.tiles->previewJob(k)}, inverted, asPreview(ExportFormat::Png, 1));
            COMPARE_IMAGES(exported.convertToFormat(QImage::Format_RGB32), m_fixture.raster(k), QStringLiteral("tile%1").arg(k));
            // The PNG's bytes decode to the same picture.
            const QImage decoded =
                QImage::fromData(exportBytes({m_fixture.tiles->previewJob(k)}, inverted, asPreview(ExportFormat::Png, 1)));
            COMPARE_IMAGES(decoded.convertToFormat(QImage::Format_RGB32), m_fixture.raster(k),
                           QStringLiteral("tile%1-decoded").arg(k));
        }
    }

    void shouldExportTheSheetBitmapAtScaleOneAsTheSaveWritesIt_data()
    {
        shouldExportEachTileAtScaleOneExactlyAsTheTileShowsIt_data();
    }
    void shouldExportTheSheetBitmapAtScaleOneAsTheSaveWritesIt()
    {
        QFETCH(bool, inverted);
        preview(inverted);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sheet.bmp"));
        m_fixture.prompts.savePath = [&path](const SaveDialogRequest &) { return std::optional<QString>(path); };
        m_fixture.clickSave();
        m_fixture.prompts.savePath = {};
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray written = saved.readAll();
        QCOMPARE(written.size(), qsizetype(324054));
        COMPARE_BYTES(exportBytes(lastPreviewJobs(*m_fixture.tiles), inverted, asPreview(ExportFormat::Bmp, 1)), written,
                      QStringLiteral("sheet.bmp"));
    }

    // The tiles of a picture drawn on several threads at once (each with fonts of its own; the
    // captions on one thread, the names on any) give the bytes one thread gives, and what runs after
    // each tile runs once for every tile.
    void shouldDrawTheSamePictureOnAnyNumberOfThreads_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<ExportOptions>("options");
        ExportOptions trimmed = blackOnTransparent(2);
        trimmed.trim = true; // the tiles drawn twice: for the ink's bounds, then for the picture
        ExportOptions trimmedPreview = asPreview(ExportFormat::Png, 1);
        trimmedPreview.trim = true;
        QTest::newRow("sheet bitmap, 2 threads") << 2 << asPreview(ExportFormat::Bmp, 1);
        QTest::newRow("sheet bitmap, 3 threads") << 3 << asPreview(ExportFormat::Bmp, 1);
        QTest::newRow("sheet bitmap, more threads than tiles") << 10 << asPreview(ExportFormat::Bmp, 1);
        QTest::newRow("trimmed transparent PNG at scale 2, 2 threads") << 2 << trimmed;
        QTest::newRow("trimmed preview PNG, 3 threads") << 3 << trimmedPreview;
    }
    void shouldDrawTheSamePictureOnAnyNumberOfThreads()
    {
        QFETCH(int, threads);
        QFETCH(ExportOptions, options);
        preview(true, QStringLiteral("王龘之"));
        const QList<TileJob> jobs = lastPreviewJobs(*m_fixture.tiles);
        const QByteArray alone = exportBytes(jobs, true, options);
        QMutex guard;
        QList<qsizetype> after;
        const TileThreading threading{threads, [&](qsizetype index) {
                                          const QMutexLocker lock(&guard);
                                          after.append(index);
                                      }};
        COMPARE_BYTES(exportBytes(jobs, true, options, threading), alone,
                      QStringLiteral("threads.%1").arg(suffixOf(options.format)));
        std::sort(after.begin(), after.end());
        QCOMPARE(after, (QList<qsizetype>{0, 1, 2, 3, 4, 5}));
    }

    // What ends a tile's drawing on any thread ends the picture's, after every thread has stopped: the
    // calling thread sees it, and no thread is left waiting for a tile.
    void shouldHandOnWhatEndsATileOnAnyThread_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<qsizetype>("failing");
        QTest::newRow("one thread") << 1 << qsizetype(2);
        QTest::newRow("2 threads, the first tile") << 2 << qsizetype(0);
        QTest::newRow("2 threads, the last tile") << 2 << qsizetype(5);
        QTest::newRow("3 threads, a middle tile") << 3 << qsizetype(3);
    }
    void shouldHandOnWhatEndsATileOnAnyThread()
    {
        QFETCH(int, threads);
        QFETCH(qsizetype, failing);
        preview(true);
        const QList<TileJob> jobs = lastPreviewJobs(*m_fixture.tiles);
        const TileThreading threading{threads, [failing](qsizetype index) {
                                          if (index == failing)
                                              throw std::runtime_error("tile failed");
                                      }};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, exportBytes(jobs, true, asPreview(ExportFormat::Bmp, 1), threading));
    }

    void shouldFlattenATransparentBitmapOntoWhite_data()
    {
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("tile"); // 0: the sheet
        QTest::addColumn<QColor>("ink");
        QTest::newRow("sheet, white on black, black ink") << true << 0 << QColor(Qt::black);
        QTest::newRow("sheet, black on white, black ink") << false << 0 << QColor(Qt::black);
        QTest::newRow("tile 4, white on black, blue ink") << true << 4 << kBlueInk;
    }
    void shouldFlattenATransparentBitmapOntoWhite()
    {
        QFETCH(bool, inverted);
        QFETCH(int, tile);
        QFETCH(QColor, ink);
        preview(inverted);
        const QList<TileJob> jobs =
            tile == 0 ? lastPreviewJobs(*m_fixture.tiles) : QList<TileJob>{m_fixture.tiles->previewJob(tile)};
        ExportOptions options = blackOnTransparent(2);
        options.format = ExportFormat::Bmp;
        options.ink = ink;
        const QImage written = QImage::fromData(exportBytes(jobs, inverted, options), "BMP");
        ExportOptions onWhite = options;
        onWhite.background = ExportBackground::White;
        const QImage expected = exportImage(jobs, inverted, onWhite).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.pixelColor(0, 0), QColor(Qt::white));
        COMPARE_IMAGES(written.convertToFormat(QImage::Format_RGB32), expected, QStringLiteral("flattened"));
    }

    void shouldScaleTheInkByTheFactor_data()
    {
        QTest::addColumn<int>("tile");
        for (int k = 1; k <= 6; ++k)
            QTest::addRow("tile %d", k) << k;
    }
    void shouldScaleTheInkByTheFactor()
    {
        QFETCH(int, tile);
        preview(true);
        // The name only: the 9-point caption is hinted to whole pixels at 12 px and sits 1.4 px higher
        // at x1 than its outline would put it, which x4 multiplies past any fixed tolerance.
        ExportOptions one1 = blackOnTransparent(1), four4 = blackOnTransparent(4);
        one1.withCaption = four4.withCaption = false;
        const QRect one = alphaBounds(exportImage({m_fixture.tiles->previewJob(tile)}, true, one1));
        const QImage four = exportImage({m_fixture.tiles->previewJob(tile)}, true, four4);
        QCOMPARE(four.size(), QSize(720, 400));
        const QRect big = alphaBounds(four);
        QVERIFY(!one.isNull());
        QVERIFY2(std::abs(big.left() - 4 * one.left()) <= 4,
                 qPrintable(QStringLiteral("left %1 vs %2").arg(big.left()).arg(one.left())));
        QVERIFY2(std::abs(big.top() - 4 * one.top()) <= 4,
                 qPrintable(QStringLiteral("top %1 vs %2").arg(big.top()).arg(one.top())));
        QVERIFY2(std::abs((big.right() + 1) - 4 * (one.right() + 1)) <= 4,
                 qPrintable(QStringLiteral("right %1 vs %2").arg(big.right()).arg(one.right())));
        QVERIFY2(std::abs((big.bottom() + 1) - 4 * (one.bottom() + 1)) <= 4,
                 qPrintable(QStringLiteral("bottom %1 vs %2").arg(big.bottom()).arg(one.bottom())));
    }

    void shouldWriteATransparentPngWithAlphaAndItsResolution()
    {
        preview(true);
        ExportOptions options = blackOnTransparent(2);
        options.ink = kBlueInk;
        const QByteArray png = exportBytes({m_fixture.tiles->previewJob(2)}, true, options);
        const QImage decoded = QImage::fromData(png, "PNG");
        QCOMPARE(decoded.size(), QSize(360, 200));
        QVERIFY(decoded.hasAlphaChannel());
        QCOMPARE(decoded.dotsPerMeterX(), 7559);
        QCOMPARE(decoded.dotsPerMeterY(), 7559);
        int darkest = 0;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x) {
                const QRgb pixel = decoded.pixel(x, y);
                darkest = std::max(darkest, qAlpha(pixel));
                if (qAlpha(pixel) > 0)
                    QCOMPARE(QColor(pixel).rgb() & 0xFFFFFF, kBlueInk.rgb() & 0xFFFFFF);
            }
        QCOMPARE(darkest, 255);
        QCOMPARE(qAlpha(decoded.pixel(0, 199)), 0);
        QCOMPARE(qAlpha(decoded.pixel(359, 0)), 0);

        // An outside reader agrees on the alpha range and the resolution.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("tile.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png);
        file.close();
        QProcess identify;
        identify.start(QStringLiteral("identify"),
                       {QStringLiteral("-format"), QStringLiteral("%w %h %[fx:minima.a] %[fx:maxima.a] %x %y %U"),
                        file.fileName()});
        QVERIFY(identify.waitForFinished(30000));
        const QStringList seen =
            QString::fromUtf8(identify.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        QCOMPARE(seen.size(), 7);
        QCOMPARE(seen.mid(0, 4),
                 (QStringList{QStringLiteral("360"), QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("1")}));
        QCOMPARE(seen[6], QStringLiteral("PixelsPerCentimeter"));
        QVERIFY2(std::abs(seen[4].toDouble() - 75.59) < 0.01 && std::abs(seen[5].toDouble() - 75.59) < 0.01,
                 qPrintable(seen.join(QLatin1Char(' ')))); // 192 dpi
    }

    void shouldExportSvgOutlinesLyingOnTheRasterInk_data() { shouldScaleTheInkByTheFactor_data(); }
    void shouldExportSvgOutlinesLyingOnTheRasterInk()
    {
        QFETCH(int, tile);
        preview(true);
        const TileJob job = m_fixture.tiles->previewJob(tile);
        ExportOptions options = blackOnTransparent(1);
        options.format = ExportFormat::Svg;
        const QByteArray svg = exportBytes({job}, true, options);
        QVERIFY(!svg.contains("<text"));
        QVERIFY(!svg.contains("font"));
        QVERIFY(!svg.contains(job.face.toUtf8()));
        QVERIFY(svg.contains("width=\"47.63mm\" height=\"26.46mm\" viewBox=\"0 0 180 100\""));
        // At x1 the raster's glyphs are hinted to the pixel grid while the outlines are the design's:
        // thin stems move by up to half a pixel, so there every pixel with any ink is compared.
        const double atOne = inkOverlap(renderSvg(svg, QSize(180, 100)), exportImage({job}, true, options), 1);
        QVERIFY2(atOne >= 0.8, qPrintable(QString::number(atOne)));
        // At x4 hinting no longer matters: the half-covered pixels agree.
        options.scale = 4;
        const double atFour = inkOverlap(renderSvg(exportBytes({job}, true, options), QSize(720, 400)),
                                         exportImage({job}, true, options), 128);
        QVERIFY2(atFour >= 0.95, qPrintable(QString::number(atFour)));
    }

    void shouldTrimToTheInkWithAMargin_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("withCaption");
        QTest::newRow("Chinese, no caption") << 3 << false;
        QTest::newRow("English, no caption") << 5 << false;
        QTest::newRow("Chinese with caption") << 1 << true;
    }
    void shouldTrimToTheInkWithAMargin()
    {
        QFETCH(int, tile);
        QFETCH(bool, withCaption);
        preview(false);
        ExportOptions options = blackOnTransparent(4);
        options.withCaption = withCaption;
        const QRect ink = alphaBounds(exportImage({m_fixture.tiles->previewJob(tile)}, false, options));
        options.trim = true;
        const QImage trimmed = exportImage({m_fixture.tiles->previewJob(tile)}, false, options);
        const int margin = 16; // 4 % of 400
        QCOMPARE(trimmed.size(), ink.size() + QSize(2 * margin, 2 * margin));
        QCOMPARE(alphaBounds(trimmed), QRect(QPoint(margin, margin), ink.size()));
        // The vector file keeps to the same box.
        options.format = ExportFormat::Svg;
        const QByteArray svg = exportBytes({m_fixture.tiles->previewJob(tile)}, false, options);
        const QByteArray box = QByteArray::number(ink.left() - margin) + ' ' + QByteArray::number(ink.top() - margin) +
                               ' ' + QByteArray::number(trimmed.width()) + ' ' + QByteArray::number(trimmed.height());
        QVERIFY2(svg.contains(QByteArray("viewBox=\"" + box + '"')), svg.left(300).constData());
    }

    void shouldEncodePngsThatDecodeToTheSamePixels_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("RGB 1x1") << QImage::Format_RGB32 << QSize(1, 1);
        QTest::newRow("RGB 3x2") << QImage::Format_RGB32 << QSize(3, 2);
        QTest::newRow("RGBA 5x7") << QImage::Format_ARGB32 << QSize(5, 7);
        QTest::newRow("RGBA 300x41") << QImage::Format_ARGB32 << QSize(300, 41);
        QTest::newRow("palette with alpha 9x4") << QImage::Format_Indexed8 << QSize(9, 4);
    }
    void shouldEncodePngsThatDecodeToTheSamePixels()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QSize, size);
        QImage image(size, format);
        if (format == QImage::Format_Indexed8) {
            QList<QRgb> shades;
            for (int i = 0; i < 256; ++i)
                shades.append(qRgba(0x1F, 0x3A, 0x93, i));
            image.setColorTable(shades);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, uint((x * 29 + y * 7) & 0xFF));
        }
        for (int y = 0; y < size.height() && format != QImage::Format_Indexed8; ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y,
                               qRgba((x * 37) & 0xFF, (y * 91) & 0xFF, (x * y) & 0xFF,
                                     format == QImage::Format_ARGB32 ? (x + y * 13) & 0xFF : 0xFF));
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(7559);
        const QByteArray png = encodePng(image);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage decoded = QImage::fromData(png, "PNG");
        QCOMPARE(decoded.hasAlphaChannel(), format != QImage::Format_RGB32);
        QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(decoded.dotsPerMeterX(), 3780);
        QCOMPARE(decoded.dotsPerMeterY(), 7559);
        QVERIFY(encodePng(QImage()).isEmpty());
    }

    void shouldKeepTheWholeTileWhenThereIsNoInkToTrim()
    {
        preview(true, QString(), QString());
        ExportOptions options = blackOnTransparent(1);
        options.trim = true;
        options.withCaption = false;
        const QImage image = exportImage({m_fixture.tiles->previewJob(1)}, true, options);
        QCOMPARE(image.size(), QSize(180, 100));
        QVERIFY(alphaBounds(image).isNull());
    }
};

QTEST_MAIN(TestImageExport)
#include "tst_image_export.moc"
