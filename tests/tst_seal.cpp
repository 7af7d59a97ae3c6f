// The name seal: where each character is carved, 朱文 against 白文, the worn seal, and one shape at
// its physical size in PNG, SVG and PDF. Drawn through the render and export layers alone.
#include "export/seal_export.h"
#include "fonts/face_catalogue.h"
#include "fonts/gallery.h"
#include "model/seal.h"
#include "render/seal_shape.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace sig;

namespace {

// Checks the name seal through its render and export functions alone. A name first goes through
// sealCarving, which either refuses it with a problem or yields the characters to carve. Those
// characters then feed sealPicture and sealCoverage for pixel checks, or sealBytes for PNG, SVG
// and PDF output. sealGeometry supplies the carved area and the border's inner and outer shapes
// that the pixel loops test against. initTestCase must install the faces before any test runs,
// since the seal's characters are drawn in them.
QStringList charactersOf(const QString &text)
{
    QStringList list;
    // Iterates UTF-16 code units, so a character beyond the BMP would come out as two surrogate
    // entries; the name compared with it below has only BMP characters.
    for (const QChar c : text)
        list.append(QString(c));
    return list;
}

// Ink above half coverage (a coverage raster is white ink on black).
bool inked(const QImage &coverage, int x, int y)
{
    // Reads the red channel alone; in a white-on-black coverage raster that channel carries the
    // coverage, so 128 splits it at half.
    return qRed(coverage.pixel(x, y)) >= 128;
}

// Of the pixels of `area`, the share inked in both pictures among those inked in either.
double overlapIn(const QImage &a, const QImage &b, const QRect &area)
{
    qint64 both = 0, either = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool inA = inked(a, x, y), inB = inked(b, x, y);
            both += inA && inB;
            either += inA || inB;
        }
    }
    // An empty or blank area gives 0 rather than dividing by zero, so it fails the 0.9 threshold
    // instead of passing: 90 pixels inked in both out of 100 inked in either gives 0.9.
    return either == 0 ? 0.0 : double(both) / double(either);
}

QImage coverageOfPath(const QPainterPath &path, QSize size)
{
    // Wraps a lone path in a picture of the seal's size, so it is rasterised exactly as the seal's
    // own coverage is and the two can be compared pixel for pixel.
    return sealCoverage(SealPicture{path, size});
}

// "王 0/2 1/2": the character, its column counted from the right of how many, its row of how many in
// that column; the cell in the unit square.
struct ExpectedCell
{
    QString text;
    QRectF unit;
};

std::vector<ExpectedCell> expectedCells(const QString &written)
{
    std::vector<ExpectedCell> cells;
    // Each count is a single digit, so an entry with ten or more columns or rows would not match
    // and would be skipped.
    static const QRegularExpression entry(QStringLiteral("(\\S) (\\d)/(\\d) (\\d)/(\\d)"));
    for (const QString &part : written.split(QLatin1Char(';'))) {
        const QRegularExpressionMatch m = entry.match(part.trimmed());
        // Parts that do not match, such as an empty piece after a trailing semicolon, are dropped
        // silently.
        if (!m.hasMatch())
            continue;
        const double column = m.captured(2).toDouble(), columns = m.captured(3).toDouble();
        const double row = m.captured(4).toDouble(), rows = m.captured(5).toDouble();
        // Columns are counted from the right, so column 0 of 2 has left 1 - 1/2 = 0.5 and column 1
        // of 2 has left 0; row 1 of 3 has top 1/3 and height 1/3.
        cells.push_back({m.captured(1), QRectF(1.0 - (column + 1) / columns, row / rows, 1.0 / columns, 1.0 / rows)});
    }
    return cells;
}

QRectF inCarved(const QRectF &unit, const QRectF &carved)
{
    // Maps the unit cell linearly onto the carved rectangle: carved (20, 20, 300, 300) and unit
    // (0.5, 0, 0.5, 1) give (170, 20, 150, 300).
    return QRectF(carved.left() + unit.left() * carved.width(), carved.top() + unit.top() * carved.height(),
                  unit.width() * carved.width(), unit.height() * carved.height());
}

double intersectionOverUnion(const QImage &a, const QImage &b)
{
    qint64 both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // The PNG side is judged by its alpha, as it is transparent around the seal.
            const bool inA = qAlpha(a.pixel(x, y)) >= 128;
            // Pixels past b's edge count as uninked. Without alpha, a pixel is inked when dark:
            // the seal red C0272D has qGray (192·11 + 39·16 + 45·5) / 32 = 92, below 128, so red
            // counts as ink against a white page.
            const bool inB = x < b.width() && y < b.height() &&
                             (b.hasAlphaChannel() ? qAlpha(b.pixel(x, y)) >= 128 : qGray(b.pixel(x, y)) < 128);
            both += inA && inB;
            either += inA || inB;
        }
    }
    return either == 0 ? 0.0 : double(both) / double(either);
}

} // namespace

class TestSeal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase stops every test function, so no test runs without the
        // faces.
        QVERIFY(installTileFaces() >= 5);
        registerCatalogueFaces();
    }

    // Each character where a seal is read: columns right to left, each top to bottom, the suffix last.
    void shouldCarveEachCharacterInItsCell_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("suffix");
        QTest::addColumn<QString>("cells");
        // The suffix travels through the data table as an int and is cast back to SealSuffix when
        // fetched.
        const int none = int(SealSuffix::None), yin = int(SealSuffix::Yin), zhiYin = int(SealSuffix::ZhiYin);
        QTest::newRow("李") << QStringLiteral("李") << none << QStringLiteral("李 0/1 0/1");
        QTest::newRow("李印") << QStringLiteral("李") << yin << QStringLiteral("李 0/2 0/1; 印 1/2 0/1");
        // With 之印 a single character takes the whole right column, and 之 and 印 stack in the left
        // one.
        QTest::newRow("李之印") << QStringLiteral("李") << zhiYin << QStringLiteral("李 0/2 0/1; 之 1/2 0/2; 印 1/2 1/2");
        QTest::newRow("李白") << QStringLiteral("李白") << none << QStringLiteral("李 0/2 0/1; 白 1/2 0/1");
        QTest::newRow("李白印") << QStringLiteral("李白") << yin << QStringLiteral("李 0/2 0/1; 白 1/2 0/2; 印 1/2 1/2");
        QTest::newRow("李白之印") << QStringLiteral("李白") << zhiYin
                                  << QStringLiteral("李 0/2 0/2; 白 0/2 1/2; 之 1/2 0/2; 印 1/2 1/2");
        // Even without a suffix, three characters are carved with 印 as a fourth, filling a two by
        // two grid.
        QTest::newRow("王羲之(印)") << QStringLiteral("王羲之") << none
                                    << QStringLiteral("王 0/2 0/2; 羲 0/2 1/2; 之 1/2 0/2; 印 1/2 1/2");
        QTest::newRow("王羲之印") << QStringLiteral("王羲之") << yin
                                  << QStringLiteral("王 0/2 0/2; 羲 0/2 1/2; 之 1/2 0/2; 印 1/2 1/2");
        // Five characters put three in the right column and two in the left.
        QTest::newRow("王羲之之印") << QStringLiteral("王羲之") << zhiYin
                                    << QStringLiteral("王 0/2 0/3; 羲 0/2 1/3; 之 0/2 2/3; 之 1/2 0/2; 印 1/2 1/2");
        QTest::newRow("司马相如") << QStringLiteral("司马相如") << none
                                  << QStringLiteral("司 0/2 0/2; 马 0/2 1/2; 相 1/2 0/2; 如 1/2 1/2");
        QTest::newRow("司马相如印") << QStringLiteral("司马相如") << yin
                                    << QStringLiteral("司 0/2 0/3; 马 0/2 1/3; 相 0/2 2/3; 如 1/2 0/2; 印 1/2 1/2");
        QTest::newRow("司马相如之印") << QStringLiteral("司马相如") << zhiYin
                                      << QStringLiteral("司 0/2 0/3; 马 0/2 1/3; 相 0/2 2/3; 如 1/2 0/3; 之 1/2 1/3; 印 1/2 2/3");
    }

    // The seal's ink in each cell is that cell's character alone, stretched to the cell: another
    // character there (a wrong order) overlaps it far less.
    void shouldCarveEachCharacterInItsCell()
    {
        QFETCH(QString, name);
        QFETCH(int, suffix);
        QFETCH(QString, cells);
        Seal seal;
        seal.suffix = SealSuffix(suffix);
        seal.sizeMm = 30;
        const SealCarving carving = sealCarving(name, seal);
        // A name that carves must report no problem before its picture is drawn.
        QVERIFY(!carving.problem);
        const SealPicture picture = sealPicture(carving.characters, seal);
        // A 30 mm seal must come out as a 354 px square picture.
        QCOMPARE(picture.size, QSize(354, 354));
        const QImage coverage = sealCoverage(picture);
        const SealGeometry geometry = sealGeometry(seal, picture.size);
        const QRawFont font = sealFont(seal);
        const std::vector<ExpectedCell> expected = expectedCells(cells);
        // One expected cell per carved character, so a missing or extra character fails here
        // before any overlap is measured.
        QCOMPARE(qsizetype(expected.size()), carving.characters.size());
        for (const ExpectedCell &cell : expected) {
            const QRectF rect = inCarved(cell.unit, geometry.carved);
            // Draws the expected character alone, stretched into the same cell with the same gap,
            // to compare against the whole seal.
            const QImage alone = coverageOfPath(stretchedCharacter(font, cell.text, rect, geometry.gap), picture.size);
            // Clipping to the image keeps the loop inside the raster, since a cell's aligned
            // rectangle can round past the edge.
            const double overlap = overlapIn(coverage, alone, rect.toAlignedRect() & coverage.rect());
            QVERIFY2(overlap >= 0.9, qPrintable(QStringLiteral("%1: %2").arg(cell.text).arg(overlap)));
        }
    }

    // 白文 is 朱文 turned over inside the border's inner edge: where one has ink the other has none
    // (antialiased edges aside); outside it, both are the seal's red.
    void shouldCutBaiwenAsTheInverseOfZhuwen_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("name");
        QTest::newRow("square 王羲之") << int(SealShape::Square) << QStringLiteral("王羲之");
        QTest::newRow("round 司马相如") << int(SealShape::Round) << QStringLiteral("司马相如");
        QTest::newRow("oval 李") << int(SealShape::Oval) << QStringLiteral("李");
        QTest::newRow("round rim 欧阳修之印") << int(SealShape::Round) << QStringLiteral("欧阳修");
    }

    void shouldCutBaiwenAsTheInverseOfZhuwen()
    {
        QFETCH(int, shape);
        QFETCH(QString, name);
        Seal zhu;
        zhu.shape = SealShape(shape);
        // This row adds 之印, so five characters are carved and the rim of a round seal is
        // exercised.
        if (name == QStringLiteral("欧阳修"))
            zhu.suffix = SealSuffix::ZhiYin;
        // bai is a copy of zhu with only the style changed, so the geometry taken from zhu serves
        // both pictures.
        Seal bai = zhu;
        bai.style = SealStyle::Bai;
        const QStringList carved = sealCarving(name, zhu).characters;
        QVERIFY(!carved.isEmpty());
        const QImage a = sealCoverage(sealPicture(carved, zhu));
        const QImage b = sealCoverage(sealPicture(carved, bai));
        QCOMPARE(a.size(), b.size());
        const SealGeometry geometry = sealGeometry(zhu, a.size());
        qint64 inside = 0, wrong = 0, charactersInked = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                // Each pixel is placed by its centre when tested against the inner and outer
                // shapes.
                const QPointF centre(x + 0.5, y + 0.5);
                const int ca = qRed(a.pixel(x, y)), cb = qRed(b.pixel(x, y));
                // Partly covered pixels of the 朱文 picture are antialiased edges, where the two
                // styles may legitimately agree.
                const bool edge = ca > 16 && ca < 240;
                if (geometry.inner.contains(centre)) {
                    ++inside;
                    charactersInked += ca >= 128;
                    // Inside the inner edge, a pixel is wrong when both pictures agree on ink.
                    wrong += !edge && (ca >= 128) == (cb >= 128);
                } else if (!geometry.outer.contains(centre)) {
                    wrong += ca > 240 || cb > 240; // no ink outside the seal
                }
            }
        }
        // Requires more than 5% of the inside inked, so an empty 朱文 cannot pass by having nothing
        // to invert: with 40000 pixels inside that is over 2000.
        QVERIFY(charactersInked > inside / 20); // there are characters to invert
        // The tolerance is 0.5% of the inside, for example 200 of 40000 pixels.
        QVERIFY2(wrong <= inside / 200, qPrintable(QStringLiteral("%1 of %2").arg(wrong).arg(inside)));
    }

    // 做旧 comes from its seed alone: the same seed gives the same bytes, another seed others, and a
    // worn seal is not the crisp one.
    void shouldWearTheSealFromItsSeed_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("png") << int(ExportFormat::Png);
        QTest::newRow("svg") << int(ExportFormat::Svg);
        QTest::newRow("pdf") << int(ExportFormat::Pdf);
    }

    void shouldWearTheSealFromItsSeed()
    {
        QFETCH(int, format);
        const ExportFormat as = ExportFormat(format);
        Seal seal;
        const QStringList carved = sealCarving(QStringLiteral("王羲之"), seal).characters;
        // Without a seed the seal is crisp; the seed is set afterwards and reset before the
        // coverage comparison.
        const QByteArray crisp = sealBytes(carved, seal, as);
        seal.wearSeed = 7;
        const QByteArray worn = sealBytes(carved, seal, as);
        QVERIFY(!crisp.isEmpty() && !worn.isEmpty());
        // Drawing again with the same seed must give identical bytes in every format, so wear may
        // depend on nothing but the seed.
        QCOMPARE(sealBytes(carved, seal, as), worn);
        QVERIFY(worn != crisp);
        seal.wearSeed = 8;
        QVERIFY(sealBytes(carved, seal, as) != worn);
        // Worn takes ink away; it never adds a second seal.
        seal.wearSeed = 7;
        const QImage wornCoverage = sealCoverage(sealPicture(carved, seal));
        seal.wearSeed.reset();
        const QImage crispCoverage = sealCoverage(sealPicture(carved, seal));
        qint64 wornInk = 0, crispInk = 0;
        for (int y = 0; y < crispCoverage.height(); ++y) {
            for (int x = 0; x < crispCoverage.width(); ++x) {
                wornInk += qRed(wornCoverage.pixel(x, y));
                crispInk += qRed(crispCoverage.pixel(x, y));
            }
        }
        // Summed red values measure total ink: wear must remove some but keep more than 80% of the
        // crisp seal's ink.
        QVERIFY(wornInk < crispInk && wornInk > crispInk * 8 / 10);
    }

    // The PNG prints at the millimetres asked: its pixels over its pHYs.
    void shouldRecordThePhysicalSize_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("dpi");
        QTest::newRow("square 20 mm 300 dpi") << int(SealShape::Square) << 20.0 << 300.0;
        QTest::newRow("round 10 mm 150 dpi") << int(SealShape::Round) << 10.0 << 150.0;
        QTest::newRow("oval 40 mm 600 dpi") << int(SealShape::Oval) << 40.0 << 600.0;
    }

    void shouldRecordThePhysicalSize()
    {
        QFETCH(int, shape);
        QFETCH(double, mm);
        QFETCH(double, dpi);
        Seal seal;
        seal.shape = SealShape(shape);
        seal.sizeMm = mm;
        seal.dpi = dpi;
        const QStringList carved = sealCarving(QStringLiteral("李白"), seal).characters;
        const QImage png = QImage::fromData(sealBytes(carved, seal, ExportFormat::Png), "PNG");
        QVERIFY(!png.isNull());
        // dotsPerMeter is the PNG's pHYs, so pixels times 1000 over it gives millimetres; 236 px
        // at 11811 dots per metre is about 19.98 mm.
        const double heightMm = png.height() * 1000.0 / png.dotsPerMeterY();
        // The tolerance is one pixel's width, 25.4 / dpi mm, about 0.085 mm at 300 dpi.
        QVERIFY2(std::abs(heightMm - mm) <= 25.4 / dpi, qPrintable(QString::number(heightMm)));
        const double widthMm = png.width() * 1000.0 / png.dotsPerMeterX();
        // An oval seal is mm high and mm times kOvalAspect wide; the other shapes are as wide as
        // they are high.
        const double expectedWidth = seal.shape == SealShape::Oval ? mm * kOvalAspect : mm;
        QVERIFY2(std::abs(widthMm - expectedWidth) <= 25.4 / dpi, qPrintable(QString::number(widthMm)));
        // Transparent around the seal (a square seal's corners are a little rounded, as stone wears),
        // and its border seal red.
        QCOMPARE(qAlpha(png.pixel(0, 0)), 0);
        // Row 1 at the middle of the width lies on the border; the mask keeps the colour and drops
        // alpha.
        QCOMPARE(QColor(png.pixel(png.width() / 2, 1)).rgb() & 0xFFFFFFu, 0xC0272Du);
    }

    // The SVG and the PDF have the seal's size in millimetres and the PNG's shape.
    void shouldWriteOneShapeInEveryFormat()
    {
        Seal seal;
        seal.shape = SealShape::Round;
        seal.style = SealStyle::Bai;
        seal.sizeMm = 25;
        seal.dpi = 150;
        seal.wearSeed = 3;
        const QStringList carved = sealCarving(QStringLiteral("司马相如"), seal).characters;
        const QImage png = QImage::fromData(sealBytes(carved, seal, ExportFormat::Png), "PNG");
        QVERIFY(!png.isNull());
        const QByteArray svgBytes = sealBytes(carved, seal, ExportFormat::Svg);
        // On failure the first 300 bytes are printed to show the header actually written.
        QVERIFY2(svgBytes.contains("width=\"25mm\" height=\"25mm\""), svgBytes.left(300).constData());
        QSvgRenderer svg(svgBytes);
        QVERIFY(svg.isValid());
        // The SVG is rendered at the PNG's pixel size onto a transparent image, so both can be
        // judged by alpha.
        QImage drawn(png.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(png.size())));
        painter.end();
        const double svgOverlap = intersectionOverUnion(png, drawn);
        QVERIFY2(svgOverlap >= 0.95, qPrintable(QString::number(svgOverlap)));

        const QByteArray pdf = sealBytes(carved, seal, ExportFormat::Pdf);
        // 25 mm is 25 / 25.4 · 72 = 70.866 points.
        QVERIFY2(pdf.contains("/MediaBox [0 0 70.866 70.866]"), pdf.left(600).constData()); // 25 mm in points
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // Skipping ends the test here, after the SVG has already been checked.
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("s.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
        file.close();
        // Rasterising at 150 dpi, the seal's own, gives the page the PNG's pixel size; -singlefile
        // names the output p.png without a page number.
        QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                              QStringLiteral("-singlefile"), file.fileName(),
                                              folder.filePath(QStringLiteral("p"))}),
                 0);
        const QImage page(folder.filePath(QStringLiteral("p.png")));
        // One pixel of slack absorbs rounding of the page size.
        QVERIFY(std::abs(page.width() - png.width()) <= 1 && std::abs(page.height() - png.height()) <= 1);
        // The page is cropped to the PNG's rectangle and has no alpha, so its ink is judged by
        // darkness.
        const double pdfOverlap = intersectionOverUnion(png, page.convertToFormat(QImage::Format_RGB32).copy(png.rect()));
        QVERIFY2(pdfOverlap >= 0.95, qPrintable(QString::number(pdfOverlap)));
    }

    // What makes no seal: said, with the characters at fault.
    void shouldRefuseNamesThatMakeNoSeal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("characters");
        QTest::newRow("latin") << QStringLiteral("Wang") << int(SealProblemKind::NotChinese) << QStringLiteral("W");
        QTest::newRow("mixed") << QStringLiteral("王A") << int(SealProblemKind::NotChinese) << QStringLiteral("A");
        // A lone space has no characters at all, so no character is named.
        QTest::newRow("empty") << QStringLiteral(" ") << int(SealProblemKind::NoChinese) << QString();
        // Eleven characters are refused as too many, with no single character at fault.
        QTest::newRow("eleven") << QStringLiteral("一二三四五六七八九十百") << int(SealProblemKind::TooMany) << QString();
        // A character beyond the BMP that the seal's face lacks is named as the one missing.
        QTest::newRow("rare") << QStringLiteral("王\U0002A6A5") << int(SealProblemKind::MissingInFace)
                              << QStringLiteral("\U0002A6A5");
    }

    void shouldRefuseNamesThatMakeNoSeal()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, characters);
        const SealCarving carving = sealCarving(name, Seal{});
        QCOMPARE(int(carving.problem.kind), kind);
        QCOMPARE(carving.problem.characters, characters);
        QVERIFY(carving.characters.isEmpty());
        // Spaces and the middle dot are dropped rather than refused, and 印 is added after the
        // three characters.
        QVERIFY(sealCarving(QStringLiteral("王 羲·之"), Seal{}).characters ==
                charactersOf(QStringLiteral("王羲之印")));
    }
};

QTEST_MAIN(TestSeal)
#include "tst_seal.moc"
