// The command line's shaping of tiles and its designs, run as a separate process, against the
// export functions the window and the studio call: the same choices must give the same bytes.
#include "byte_compare.h"
#include "cli_fixture.h"
#include "export/design_export.h"
#include "export/image_export.h"
#include "fonts/face_catalogue.h"
#include "model/tile_catalogue.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

using namespace sig;

Q_DECLARE_METATYPE(std::optional<sig::Design>)
Q_DECLARE_METATYPE(sig::Design)
Q_DECLARE_METATYPE(sig::ExportOptions)

namespace {

const QString kChinese = QStringLiteral("王羲之");
const QString kEnglish = QStringLiteral("Wang Xizhi");

QStringList args(std::initializer_list<QAnyStringView> items)
{
    QStringList list;
    for (QAnyStringView item : items)
        list.append(item.toString());
    return list;
}

QStringList names()
{
    return {QStringLiteral("--chinese"), kChinese, QStringLiteral("--english"), kEnglish};
}

Design shaping(std::optional<double> points, double spacing = 0, double slant = 0, double weight = 0)
{
    Design design;
    design.points = points;
    design.spacing = spacing;
    design.slant = slant;
    design.weight = weight;
    return design;
}

QString tileFace(int k)
{
    return QString::fromUtf16(DefaultTileFonts[std::size_t(k - 1)]);
}

// Tile k as the command line's tile set makes it: a design without a face takes the tile's.
TileJob shapedJob(int k, const std::optional<Design> &design, const QString &chinese = kChinese,
                  const QString &english = kEnglish)
{
    TileJob job =
        tileJob(k, QString::fromUtf16(DefaultTileCaptions[std::size_t(k - 1)]), tileFace(k), chinese, english);
    job.design = design;
    if (job.design && job.design->face.isEmpty())
        job.design->face = job.face;
    return job;
}

// The studio's defaults for taking a design out: trimmed, ×4, black on transparent.
ExportOptions designChoices(ExportFormat format)
{
    ExportOptions options;
    options.format = format;
    options.scale = 4;
    options.background = ExportBackground::Transparent;
    options.ink = QColor(Qt::black);
    options.trim = true;
    options.withCaption = false;
    return options;
}

ExportOptions tileChoices(ExportFormat format)
{
    ExportOptions options;
    options.format = format;
    options.scale = 1;
    options.background = ExportBackground::AsPreview;
    options.ink.reset();
    return options;
}

Design withFace(Design design, const QString &face)
{
    design.face = face;
    return design;
}

// The ink of a picture on transparent: its amount, centre, extent, and the centres across the top and
// bottom thirds of the ink.
struct Ink
{
    double amount = 0;
    QPointF centre;
    QRect bounds;
    double topX = 0;
    double bottomX = 0;
};

Ink inkOf(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int a = qAlpha(image.pixel(x, y)); a > 0) {
                ink.amount += a;
                sx += a * x;
                sy += a * y;
                ink.bounds |= QRect(x, y, 1, 1);
            }
    if (ink.amount == 0)
        return ink;
    ink.centre = QPointF(sx / ink.amount, sy / ink.amount);
    const auto centreX = [&](int top, int bottom) {
        double sum = 0, weight = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x) {
                sum += qAlpha(image.pixel(x, y)) * x;
                weight += qAlpha(image.pixel(x, y));
            }
        return weight > 0 ? sum / weight : 0.0;
    };
    const int third = ink.bounds.height() / 3;
    ink.topX = centreX(ink.bounds.top(), ink.bounds.top() + third);
    ink.bottomX = centreX(ink.bounds.bottom() + 1 - third, ink.bounds.bottom() + 1);
    return ink;
}

} // namespace

class TestDesignCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // The PNG picture of the design the command line writes to standard output for these options.
    QImage designed(const QStringList &options)
    {
        const CliRun run =
            runCli(args({"--chinese", "王羲之", "--design", "--format", "png", "-o", "-"}) + options, m_folder.path());
        if (run.status != 0)
            qWarning("%s", qPrintable(run.err));
        return QImage::fromData(run.out, "PNG");
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTileFaces();
        QVERIFY(m_folder.isValid());
    }

    void shouldShapeTheTilesItDraws_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("tile"); // 0: the sheet
        QTest::addColumn<std::optional<Design>>("design");
        QTest::newRow("no shaping: the tile as before")
            << args({"--tile", "3", "-o", "t.png"}) << 3 << std::optional<Design>();
        QTest::newRow("a size") << args({"--tile", "3", "--size", "30", "-o", "t.png"}) << 3
                                << std::optional<Design>(shaping(30));
        QTest::newRow("fit, spaced closer, slanted, heavier")
            << args({"--tile", "3", "--spacing", "-2", "--slant", "12", "--weight", "1.5", "-o", "t.png"}) << 3
            << std::optional<Design>(shaping(std::nullopt, -2, 12, 1.5));
        QTest::newRow("the romanised name, lighter")
            << args({"--tile", "6", "--weight", "-0.5", "--size", "fit", "-o", "t.svg"}) << 6
            << std::optional<Design>(shaping(std::nullopt, 0, 0, -0.5));
        QTest::newRow("every tile of the sheet")
            << args({"--slant", "-10", "-o", "s.bmp"}) << 0 << std::optional<Design>(shaping(std::nullopt, 0, -10));
    }
    void shouldShapeTheTilesItDraws()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, tile);
        QFETCH(std::optional<Design>, design);
        const CliRun run = runCli(names() + arguments, m_folder.path());
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        QList<TileJob> jobs;
        for (int k = 1; k <= 6; ++k) {
            if (tile == 0 || tile == k)
                jobs.append(shapedJob(k, design));
        }
        const QString output = arguments.last();
        const QByteArray expected = exportBytes(jobs, true, tileChoices(*formatForSuffix(QFileInfo(output).suffix())));
        QVERIFY(!expected.isEmpty());
        COMPARE_BYTES(fileBytes(m_folder.filePath(output)), expected, output);
    }

    void shouldLeanThickenAndSpreadTheInkAsAsked()
    {
        const QStringList fixed = args({"--size", "40", "--scale", "1"});
        const Ink plain = inkOf(designed(fixed));
        QVERIFY(plain.amount > 0);
        const Ink slanted = inkOf(designed(fixed + args({"--slant", "25"})));
        const double lean = (slanted.topX - slanted.bottomX) - (plain.topX - plain.bottomX);
        QVERIFY2(lean > 0.15 * slanted.bounds.height(), qPrintable(QString::number(lean)));
        const Ink heavy = inkOf(designed(fixed + args({"--weight", "2.5"})));
        QVERIFY2(heavy.amount > 1.15 * plain.amount,
                 qPrintable(QStringLiteral("%1 / %2").arg(heavy.amount).arg(plain.amount)));
        // Trimmed pictures: the centres are compared from each picture's middle.
        const QPointF plainOffset = plain.centre - QRectF(plain.bounds).center();
        const QPointF heavyOffset = heavy.centre - QRectF(heavy.bounds).center();
        // An outline adds ink where the outlines are, evenly on both sides of each stroke: the centre of
        // the ink moves only as far as the ink's spread evens out (about 2.5 % of its width here).
        QVERIFY2(
            (plainOffset - heavyOffset).manhattanLength() < 0.04 * plain.bounds.width(),
            qPrintable(
                QStringLiteral("%1,%2").arg(heavyOffset.x() - plainOffset.x()).arg(heavyOffset.y() - plainOffset.y())));
        // Two gaps of 20 points at 96 dpi.
        const Ink spread = inkOf(designed(fixed + args({"--spacing", "20"})));
        const double wider = spread.bounds.width() - plain.bounds.width();
        const double gaps = 2 * 20 * 96.0 / 72.0;
        QVERIFY2(wider > 0.8 * gaps && wider < 1.2 * gaps, qPrintable(QString::number(wider)));
    }

    void shouldWriteTheDesignAsTheStudioExportsIt_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Design>("design");
        QTest::addColumn<ExportOptions>("options");
        const QString danceFile = QStringLiteral(SIGNATURE_FONTS_DIR "/DancingScript-Regular.ttf");
        Design fromFile = withFace(shaping(std::nullopt), QStringLiteral("Dancing Script"));
        fromFile.faceFile = danceFile;
        ExportOptions whiteNavy = designChoices(ExportFormat::Svg);
        whiteNavy.background = ExportBackground::White;
        whiteNavy.ink = QColor(0, 0, 128);
        whiteNavy.trim = false;
        whiteNavy.scale = 2;
        QTest::newRow("PNG in tile 3's face")
            << names() + args({"--design", "-o", "d.png"}) << kChinese << withFace(shaping(std::nullopt), tileFace(3))
            << designChoices(ExportFormat::Png);
        QTest::newRow("SVG in tile 1's face, shaped, white, navy, whole")
            << names() + args({"--design", "--tile", "1", "--size", "48", "--slant", "8", "--weight", "0.5",
                               "--background", "white", "--ink", "navy", "--no-trim", "--scale", "2", "-o", "d.svg"})
            << kChinese << withFace(shaping(48, 0, 8, 0.5), tileFace(1)) << whiteNavy;
        QTest::newRow("PDF of the romanised name in a family")
            << args({"--english", "Wang Xizhi", "--design", "--design-face", "Great Vibes", "--spacing", "3", "-o",
                     "d.pdf"})
            << kEnglish << withFace(shaping(std::nullopt, 3), QStringLiteral("Great Vibes"))
            << designChoices(ExportFormat::Pdf);
        QTest::newRow("PNG in a font file's face")
            << args({"--english", "Wang Xizhi", "--design", "--design-face", danceFile, "-o", "d.png"}) << kEnglish
            << fromFile << designChoices(ExportFormat::Png);
        QTest::newRow("BMP: white where it would be transparent")
            << names() + args({"--design", "--tile", "2", "-o", "d.bmp"}) << kChinese
            << withFace(shaping(std::nullopt), tileFace(2)) << designChoices(ExportFormat::Bmp);
    }
    void shouldWriteTheDesignAsTheStudioExportsIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QFETCH(Design, design);
        QFETCH(ExportOptions, options);
        const CliRun run = runCli(arguments, m_folder.path());
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        const QByteArray expected = designBytes(name, design, options);
        QVERIFY(!expected.isEmpty());
        COMPARE_BYTES(fileBytes(m_folder.filePath(arguments.last())), expected, arguments.last());
    }

    void shouldRefuseADesignItCannotDraw_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line"); // the first line on standard error
        const QString vibes = QStringLiteral(SIGNATURE_FONTS_DIR "/GreatVibes-Regular.ttf");
        QTest::newRow("a design face without the name's characters")
            << args({"--chinese", "王羲之", "--design", "--design-face", "Great Vibes", "-o", "d.png"}) << 1
            << QStringLiteral("the design's face “Great Vibes” has no glyph for “王羲之”");
        QTest::newRow("the chosen face of the tile it takes")
            << args({"--chinese", "王羲之", "--design", "--tile", "2", "--face", QStringLiteral("2=") + vibes, "-o",
                     "d.png"})
            << 1 << QStringLiteral("the design's face “Great Vibes” has no glyph for “王羲之”");
        QTest::newRow("tile 3's chosen face, where no tile is named")
            << args({"--chinese", "王羲之", "--design", "--face", "3=Great Vibes", "-o", "d.png"}) << 1
            << QStringLiteral("the design's face “Great Vibes” has no glyph for “王羲之”");
        QTest::newRow("a family not installed")
            << args({"--chinese", "王羲之", "--design", "--design-face", "No Such Face", "-o", "d.png"}) << 2
            << QStringLiteral("no font family “No Such Face” is installed");
        QTest::newRow("a file that is no font")
            << args({"--chinese", "王羲之", "--design", "--design-face", "d.ttf", "-o", "d.png"}) << 2
            << QStringLiteral("cannot read d.ttf: No such file or directory");
        QTest::newRow("a character no font has")
            << args({"--chinese", "王\U000F0001", "--design", "-o", "d.png"}) << 1
            << QStringLiteral("the design's face “%1”: no installed font can draw U+F0001 (--allow-missing writes it "
                              "anyway)")
                   .arg(tileFace(3));
        QTest::newRow("a shaping value out of range")
            << args({"--chinese", "王", "--design", "--slant", "31", "-o", "d.png"}) << 2
            << QStringLiteral("--slant takes degrees from -15 to 30, not “31”");
    }
    void shouldRefuseADesignItCannotDraw()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, line);
        QTemporaryDir folder;
        const CliRun run = runCli(arguments, folder.path());
        QCOMPARE(run.status, status);
        QCOMPARE(run.errLines().value(0), QStringLiteral("signature-designer: ") + line);
        QCOMPARE(filesIn(folder.path()), QStringList());
        if (arguments.contains(QStringLiteral("--allow-missing")) || !line.contains(QLatin1String("U+F0001")))
            return;
        // --allow-missing writes what the studio's export draws.
        QVERIFY(runCli(arguments + args({"--allow-missing"}), folder.path()).status == 0);
        QCOMPARE(filesIn(folder.path()), args({"d.png"}));
    }

    void shouldRecordThePrintSizeAsked_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("dpi");
        QTest::newRow("50 mm at 300 dpi") << 50.0 << 300.0;
        QTest::newRow("20 mm at 600 dpi") << 20.0 << 600.0;
    }
    void shouldRecordThePrintSizeAsked()
    {
        QFETCH(double, mm);
        QFETCH(double, dpi);
        const QString size = QStringLiteral("%1@%2").arg(mm).arg(dpi);
        const QStringList design = names() + args({"--design", "--print-size", size});
        QVERIFY(runCli(design + args({"-o", "p.png"}), m_folder.path()).status == 0);
        const QImage png(m_folder.filePath(QStringLiteral("p.png")));
        QCOMPARE(qRound(png.dotsPerMeterX() * 0.0254), qRound(dpi));
        QVERIFY2(std::abs(png.width() - mm / 25.4 * dpi) <= 1.0, qPrintable(QString::number(png.width())));

        QVERIFY(runCli(design + args({"-o", "p.svg"}), m_folder.path()).status == 0);
        const QRegularExpressionMatch width =
            QRegularExpression(QStringLiteral("<svg [^>]*width=\"([0-9.]+)mm\""))
                .match(QString::fromUtf8(fileBytes(m_folder.filePath(QStringLiteral("p.svg")))));
        QVERIFY(width.hasMatch());
        // The picture is whole pixels, as the PNG's: within one pixel of the width asked.
        const double pixelMm = 25.4 / dpi;
        QVERIFY2(std::abs(width.captured(1).toDouble() - mm) <= pixelMm, qPrintable(width.captured(1)));

        QVERIFY(runCli(design + args({"-o", "p.pdf"}), m_folder.path()).status == 0);
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) "))
                .match(QString::fromLatin1(fileBytes(m_folder.filePath(QStringLiteral("p.pdf")))));
        QVERIFY(box.hasMatch());
        QVERIFY2(std::abs(box.captured(1).toDouble() / 72.0 * 25.4 - mm) <= pixelMm, qPrintable(box.captured(1)));
    }

    void shouldWritePdfForTilesAndSheets_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("tile");
        QTest::newRow("a tile named .pdf") << args({"--tile", "2", "-o", "t.pdf"}) << 2;
        QTest::newRow("the sheet as --format pdf") << args({"--format", "pdf", "-o", "-"}) << 0;
    }
    void shouldWritePdfForTilesAndSheets()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, tile);
        const CliRun run = runCli(names() + arguments, m_folder.path());
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        QList<TileJob> jobs;
        for (int k = 1; k <= 6; ++k) {
            if (tile == 0 || tile == k)
                jobs.append(shapedJob(k, std::nullopt));
        }
        const QByteArray written =
            arguments.last() == QLatin1String("-") ? run.out : fileBytes(m_folder.filePath(arguments.last()));
        QVERIFY(written.startsWith("%PDF-"));
        COMPARE_BYTES(written, exportBytes(jobs, true, tileChoices(ExportFormat::Pdf)), QStringLiteral("out.pdf"));
    }

    void shouldShapeEveryRowOfABatch()
    {
        QTemporaryDir folder;
        QFile list(folder.filePath(QStringLiteral("names.csv")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("chinese,english,file\n王羲之,Wang Xizhi,a\n欧阳修,Ouyang Xiu,b\n,Zeng Guofan,c\n,,d\n");
        list.close();
        const QStringList batch = args({"--batch", "names.csv", "--output-dir"});
        const CliRun tiles = runCli(
            batch + args({"tiles", "--tile", "3", "--slant", "10", "--weight", "1", "--format", "png"}), folder.path());
        QVERIFY2(tiles.status == 0, qPrintable(tiles.err));
        const CliRun designs =
            runCli(batch + args({"designs", "--design", "--size", "30", "--format", "pdf"}), folder.path());
        // A row without a name has no design; the tiles draw it as the window draws empty fields.
        QCOMPARE(designs.status, 1);
        QVERIFY2(designs.err.contains(QLatin1String("names.csv:5: no name to design")), qPrintable(designs.err));
        const QList<std::pair<QString, QString>> rows{{kChinese, kEnglish},
                                                      {QStringLiteral("欧阳修"), QStringLiteral("Ouyang Xiu")},
                                                      {QString(), QStringLiteral("Zeng Guofan")}};
        QCOMPARE(filesIn(folder.filePath(QStringLiteral("tiles"))), args({"a.png", "b.png", "c.png", "d.png"}));
        QCOMPARE(filesIn(folder.filePath(QStringLiteral("designs"))), args({"a.pdf", "b.pdf", "c.pdf"}));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto &[chinese, english] = rows[i];
            const QString stem = QString(QChar(u'a' + char16_t(i)));
            const TileJob job = shapedJob(3, shaping(std::nullopt, 0, 10, 1), chinese, english);
            COMPARE_BYTES(fileBytes(folder.filePath(QStringLiteral("tiles/") + stem + QStringLiteral(".png"))),
                          exportBytes({job}, true, tileChoices(ExportFormat::Png)), stem + QStringLiteral(".png"));
            const QString name = chinese.isEmpty() ? english : chinese;
            COMPARE_BYTES(fileBytes(folder.filePath(QStringLiteral("designs/") + stem + QStringLiteral(".pdf"))),
                          designBytes(name, withFace(shaping(30), tileFace(3)), designChoices(ExportFormat::Pdf)),
                          stem + QStringLiteral(".pdf"));
        }
    }

    void shouldDocumentEveryOptionInItsHelp()
    {
        const CliRun run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        const QString help = QString::fromUtf8(run.out);
        for (const char *option :
             {"--size <pt|fit>", "--spacing <pt>", "--slant <degrees>", "--weight <pt>", "--design ",
              "--design-face <family-or-file>", "--print-size <mm@dpi>", "--no-trim", "bmp, png, svg or pdf"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }
};

QTEST_MAIN(TestDesignCli)
#include "tst_design_cli.moc"
