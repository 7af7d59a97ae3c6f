// A designed name: never cut, shaped as its controls say, and one shape in every format. Drawn
// through the render and export layers alone, with no window.
#include "byte_compare.h"
#include "export/design_export.h"
#include "export/image_export.h"
#include "fonts/face_catalogue.h"
#include "fonts/face_kinds.h"
#include "fonts/font_file.h"
#include "fonts/gallery.h"
#include "model/tile_catalogue.h"
#include "render/design_shape.h"
#include "render/tile_renderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace sig;

namespace {

// Where the ink of a coverage raster is, and how much of it there is.
struct Ink
{
    QRect bounds;
    qint64 total = 0;
    QPointF centre;
};

Ink inkOf(const QImage &coverage, int threshold = 0)
{
    Ink ink;
    double sx = 0, sy = 0;
    int left = coverage.width(), right = -1, top = coverage.height(), bottom = -1;
    for (int y = 0; y < coverage.height(); ++y) {
        for (int x = 0; x < coverage.width(); ++x) {
            const int c = qRed(coverage.pixel(x, y));
            if (c <= threshold)
                continue;
            ink.total += c;
            sx += double(c) * x;
            sy += double(c) * y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right >= 0) {
        ink.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
        ink.centre = QPointF(sx / double(ink.total), sy / double(ink.total));
    }
    return ink;
}

QImage coverageOf(const QString &name, const Design &design, double scale = 1.0, bool trim = true)
{
    return designCoverage(designPicture(name, design, scale, trim));
}

Design designIn(const QString &face)
{
    Design design;
    design.face = face;
    return design;
}

// A name of `count` characters that `font` draws, taken from a fixed list.
QString nameOf(const QString &pool, int count)
{
    QString name;
    for (int i = 0; i < count; ++i)
        name += pool.at(i % pool.size());
    return name;
}

const QString kChinesePool = QStringLiteral("司马相如王羲之欧阳修张三李四");
const QString kLatinPool = QStringLiteral("Alexander Hamilton Wang Xizhi Zhang San Maria");

} // namespace

class TestDesignShape : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(installTileFaces() >= 5);
        registerCatalogueFaces(); // the program's faces beyond the tiles'
    }

    // Every bundled face, every length: the fitted design's ink lies inside its picture with the margin,
    // trimmed or not, and a fitted name is never wider than the box allows.
    void shouldNeverCutTheName()
    {
        int checked = 0;
        for (const CatalogueFace &face : catalogueFaces()) {
            const QString family = QString::fromUtf8(face.family);
            const QRawFont raw = QRawFont::fromFont(designFont(family, 40));
            for (const QString &pool : {kChinesePool, kLatinPool}) {
                const int longest = pool == kChinesePool ? 12 : 40;
                for (int count : {1, 2, 3, 4, 7, 12, 20, 40}) {
                    if (count > longest)
                        continue;
                    const QString name = nameOf(pool, count).trimmed();
                    if (!coversText(raw, name))
                        continue;
                    for (bool trim : {true, false}) {
                        const QImage coverage = coverageOf(name, designIn(family), 1.0, trim);
                        const Ink ink = inkOf(coverage);
                        const QString what = family + QLatin1Char(' ') + name;
                        QVERIFY2(!ink.bounds.isEmpty(), qPrintable(what));
                        // The margin is 4 px; a pixel of antialiasing may reach into it.
                        const QRect inside = coverage.rect().adjusted(3, 3, -3, -3);
                        QVERIFY2(inside.contains(ink.bounds), qPrintable(what));
                        QVERIFY2(ink.bounds.width() <= int(kDesignBoxWidth - 2 * kDesignMargin) + 2, qPrintable(what));
                        ++checked;
                    }
                }
            }
        }
        QVERIFY(checked >= 100);
    }

    // Fit makes the name as large as the box allows: the longest name fills the width, a short one
    // the height, and neither goes beyond.
    void shouldFitTheBox()
    {
        const QString face = QString::fromUtf8(bundledFaces().front().family);
        const Ink wide = inkOf(coverageOf(nameOf(kChinesePool, 12), designIn(face)));
        QVERIFY2(wide.bounds.width() >= int(kDesignBoxWidth - 2 * kDesignMargin) - 2, qPrintable(QString::number(wide.bounds.width())));
        const Ink one = inkOf(coverageOf(QStringLiteral("司"), designIn(face)));
        QVERIFY(one.bounds.height() >= int(kDesignBoxHeight - 2 * kDesignMargin) - 2);
        QVERIFY(one.bounds.height() <= int(kDesignBoxHeight - 2 * kDesignMargin) + 2);
        // A point size is kept as asked, however wide the name then is.
        Design fixed = designIn(face);
        fixed.points = 72;
        QCOMPARE(shapeDesign(nameOf(kChinesePool, 12), fixed, 96, QSizeF(10, 10)).points, 72.0);
        QVERIFY(inkOf(coverageOf(nameOf(kChinesePool, 12), fixed)).bounds.width() > 900);
    }

    void shouldShapeAsTheControlsSay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Chinese") << QStringLiteral("司马相如");
        QTest::newRow("Latin") << QStringLiteral("Hamilton");
    }

    void shouldShapeAsTheControlsSay()
    {
        QFETCH(QString, name);
        Design base = designIn(QStringLiteral("方正硬笔行书简体"));
        base.points = 36;
        const Ink plain = inkOf(coverageOf(name, base));

        // Slant: the ink's top half stands right of its bottom half, by more than it did upright.
        const auto lean = [&](const Design &design) {
            const QImage coverage = coverageOf(name, design);
            const Ink all = inkOf(coverage);
            const int middle = all.bounds.center().y();
            const Ink top = inkOf(coverage.copy(0, 0, coverage.width(), middle));
            const Ink bottom = inkOf(coverage.copy(0, middle, coverage.width(), coverage.height() - middle));
            return top.centre.x() - bottom.centre.x();
        };
        Design slanted = base;
        slanted.slant = 25;
        QVERIFY2(lean(slanted) > lean(base) + 3, qPrintable(QStringLiteral("%1 %2").arg(lean(slanted)).arg(lean(base))));
        slanted.slant = -15;
        QVERIFY(lean(slanted) < lean(base) - 1.5);

        // Weight: more ink, about the same centre; less weight, less ink.
        Design heavy = base;
        heavy.weight = 2;
        const Ink bold = inkOf(coverageOf(name, heavy));
        QVERIFY(bold.total > plain.total * 11 / 10);
        // Each picture centres its own ink: the centres are compared relative to the pictures'.
        const QPointF drift = (bold.centre - QRectF(bold.bounds).center()) - (plain.centre - QRectF(plain.bounds).center());
        QVERIFY2(std::abs(drift.x()) < 1.5 && std::abs(drift.y()) < 1.5, qPrintable(QStringLiteral("%1,%2").arg(drift.x()).arg(drift.y())));
        Design light = base;
        light.weight = -0.5;
        QVERIFY(inkOf(coverageOf(name, light)).total < plain.total * 95 / 100);

        // Spacing: wider ink, by about the spacing between each pair of characters.
        Design spaced = base;
        spaced.spacing = 10;
        const int gaps = int(name.size()) - 1;
        const int widened = inkOf(coverageOf(name, spaced)).bounds.width() - plain.bounds.width();
        const int expected = qRound(gaps * 10 * 96.0 / 72.0);
        QVERIFY2(std::abs(widened - expected) <= 2, qPrintable(QStringLiteral("%1 vs %2").arg(widened).arg(expected)));
    }

    // One shape: the SVG and the PDF fill the outlines the PNG is drawn from.
    void shouldDrawTheSameShapeInEveryFormat()
    {
        Design design = designIn(QStringLiteral("方正黄草简体"));
        design.weight = 1;
        design.slant = 10;
        ExportOptions options;
        options.trim = true;
        options.scale = 4;
        const QString name = QStringLiteral("司马相如");
        const QImage png = QImage::fromData(designBytes(name, design, options), "PNG");
        QVERIFY(!png.isNull());
        QCOMPARE(png.dotsPerMeterX(), dotsPerMetre(4));

        QSvgRenderer svg(designBytes(name, design, {ExportFormat::Svg, 4, ExportBackground::Transparent, QColor(Qt::black), true, false, {}}));
        QVERIFY(svg.isValid());
        QImage drawn(png.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(png.size())));
        painter.end();
        QVERIFY2(intersectionOverUnion(png, drawn) >= 0.95, qPrintable(QString::number(intersectionOverUnion(png, drawn))));

        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir folder;
        options.format = ExportFormat::Pdf;
        const QByteArray pdf = designBytes(name, design, options);
        QCOMPARE(designBytes(name, design, options), pdf); // nothing in it varies between runs
        QFile file(folder.filePath(QStringLiteral("d.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
        file.close();
        QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(96 * 4),
                                              QStringLiteral("-singlefile"), file.fileName(), folder.filePath(QStringLiteral("p"))}),
                 0);
        const QImage page(folder.filePath(QStringLiteral("p.png")));
        QVERIFY(std::abs(page.width() - png.width()) <= 1 && std::abs(page.height() - png.height()) <= 1);
        QVERIFY2(intersectionOverUnion(png, page.convertToFormat(QImage::Format_RGB32).copy(png.rect())) >= 0.95,
                 "the PDF page drawn by pdftoppm is not the PNG's shape");
    }

    // A print size decides the pixels, and every format records it.
    void shouldRecordThePrintSize()
    {
        ExportOptions options;
        options.trim = true;
        options.print = PrintSize{50.0, 300.0};
        const Design design = designIn(QStringLiteral("方正硬笔行书简体"));
        const QImage png = QImage::fromData(designBytes(QStringLiteral("王羲之"), design, options), "PNG");
        QVERIFY(std::abs(png.width() - qRound(50.0 / 25.4 * 300.0)) <= 1);
        QCOMPARE(png.dotsPerMeterX(), qRound(300.0 / 0.0254));
        options.format = ExportFormat::Svg;
        QVERIFY(designBytes(QStringLiteral("王羲之"), design, options).contains("width=\"50mm\""));
        options.format = ExportFormat::Pdf;
        const QByteArray pdf = designBytes(QStringLiteral("王羲之"), design, options);
        QVERIFY(pdf.startsWith("%PDF-1.4"));
        QVERIFY2(pdf.contains("/MediaBox [0 0 141.732 "), pdf.left(600).constData()); // 50 mm in points
    }

    // A tile's export holds the whole ink of its name, where the tile cuts it; a name that fits is
    // exported as the tile's raster.
    void shouldExportATileWithItsWholeName_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("widens");
        QTest::newRow("篆, 司马相如") << 1 << QStringLiteral("司马相如") << true;
        QTest::newRow("草, 司马相如") << 2 << QStringLiteral("司马相如") << true;
        QTest::newRow("行, 王羲之") << 3 << QStringLiteral("王羲之") << false;
        QTest::newRow("英, Alexander Hamilton") << 5 << QStringLiteral("Alexander Hamilton") << true;
    }

    void shouldExportATileWithItsWholeName()
    {
        QFETCH(int, tile);
        QFETCH(QString, name);
        QFETCH(bool, widens);
        const TileJob job = tileJob(tile, QStringLiteral("签"), QString::fromUtf16(DefaultTileFonts.at(std::size_t(tile - 1))), name, name);
        ExportOptions options;
        options.background = ExportBackground::AsPreview;
        options.ink.reset();
        options.scale = 1;
        options.withCaption = false;
        const QImage exported = exportImage({job}, true, options).convertToFormat(QImage::Format_RGB32);
        QVERIFY2((exported.size() != kTileSize) == widens, qPrintable(QStringLiteral("%1x%2").arg(exported.width()).arg(exported.height())));
        TileJob bare = job;
        bare.withCaption = false;
        if (!widens)
            QCOMPARE(exported, renderTileRaster(bare, true, 1.0).convertToFormat(QImage::Format_RGB32));
        // The same name on a canvas far larger than it: all of its ink.
        const QSize room(400, 100);
        const QImage unclipped = renderTileRaster(bare, true, 1.0, TileFrame{kTileSize + 2 * room, room});
        QCOMPARE(inkOf(exported).total, inkOf(unclipped).total);
        QVERIFY(exported.rect().adjusted(1, 1, -1, -1).contains(inkOf(exported).bounds));
    }

private:
    static double intersectionOverUnion(const QImage &a, const QImage &b)
    {
        qint64 both = 0, either = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const bool inA = qAlpha(a.pixel(x, y)) >= 128;
                const bool inB = x < b.width() && y < b.height() &&
                                 (b.hasAlphaChannel() ? qAlpha(b.pixel(x, y)) >= 128 : qGray(b.pixel(x, y)) < 128);
                both += inA && inB;
                either += inA || inB;
            }
        }
        return either == 0 ? 0.0 : double(both) / double(either);
    }
};

QTEST_MAIN(TestDesignShape)
#include "tst_design_shape.moc"
