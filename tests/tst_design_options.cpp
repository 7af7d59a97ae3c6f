// The command line's shaping and design options as the parser reads them: good values, range edges,
// junk and "fit", and how --design changes the export's defaults. No process is started.
#include "cli/cli_options.h"

#include <QTest>

using namespace sig;

namespace {

// Puts a program name first, as argv has one, before the given items; QAnyStringView lets char
// literals and Chinese text mix, both decoded as UTF-8.
QStringList args(std::initializer_list<QAnyStringView> items)
{
    QStringList list{QStringLiteral("signature-designer")};
    for (QAnyStringView item : items)
        list.append(item.toString());
    return list;
}

// Up to six significant digits with trailing zeros dropped: 4 gives "4", 30.5 gives "30.5", -20
// gives "-20".
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// What the parse made of the shaping: "plain" without a design, else "size N|fit spacing N slant N weight N".
QString shapingOf(const CliOptions &options)
{
    // An empty shaping means the parse kept the plain tile; a design with no points set prints as
    // "fit".
    if (!options.shaping)
        return QStringLiteral("plain");
    const Design &design = *options.shaping;
    return QStringLiteral("size %1 spacing %2 slant %3 weight %4")
        .arg(design.points ? number(*design.points) : QStringLiteral("fit"), number(design.spacing),
             number(design.slant), number(design.weight));
}

// Gives the text each background shows in exportOf; a value outside the switch gives an empty
// string.
QString backgroundName(ExportBackground background)
{
    switch (background) {
    case ExportBackground::AsPreview: return QStringLiteral("as-preview");
    case ExportBackground::Transparent: return QStringLiteral("transparent");
    case ExportBackground::White: return QStringLiteral("white");
    case ExportBackground::Black: return QStringLiteral("black");
    }
    return {};
}

// The export choices: "png x4 transparent #000000 trimmed", or "... print 50mm@300dpi".
QString exportOf(const CliOptions &options)
{
    // Joins format suffix, scale or print size, background, ink and trim; a print size replaces
    // "xN", an unset ink reads "preview-ink", and QColor::name gives "#rrggbb", so navy becomes
    // "#000080".
    const ExportOptions &out = options.exportOptions;
    QString text =
        QStringLiteral("%1 %2 %3 %4 %5")
            .arg(suffixOf(out.format),
                 out.print ? QStringLiteral("print %1mm@%2dpi").arg(number(out.print->widthMm), number(out.print->dpi))
                           : QStringLiteral("x%1").arg(out.scale),
                 backgroundName(out.background), out.ink ? out.ink->name() : QStringLiteral("preview-ink"),
                 out.trim ? QStringLiteral("trimmed") : QStringLiteral("whole"));
    // A design run is prefixed "design", followed by the design face when one was given, e.g.
    // "design Great Vibes svg ...".
    if (options.designOutput)
        text.prepend(QStringLiteral("design ") +
                     (options.designFace.isEmpty() ? QString() : options.designFace + QLatin1Char(' ')));
    return text;
}

} // namespace

class TestDesignOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row starts from a tile-3 run with a Chinese name and output t.png and appends its own
    // shaping arguments; the expected text is either the shaping read or the parser's error line.
    void shouldReadTheShapingOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shaping"); // what was read, or the usage error's line
        const auto row = [](const char *tag, std::initializer_list<QAnyStringView> shaping, const char *expected) {
            QStringList arguments = args({"--chinese", "王羲之", "--tile", "3", "-o", "t.png"});
            for (QAnyStringView item : shaping)
                arguments.append(item.toString());
            QTest::newRow(tag) << arguments << QString::fromUtf8(expected);
        };
        row("none: the tile as it always was", {}, "plain");
        // Range edges are inclusive: 4 and 400 pass while 3.9 and 401 fail; only lowercase "fit"
        // is accepted, and units or an empty value are refused.
        row("size at its low edge", {"--size", "4"}, "size 4 spacing 0 slant 0 weight 0");
        row("size at its high edge", {"--size", "400"}, "size 400 spacing 0 slant 0 weight 0");
        row("size fit", {"--size", "fit"}, "size fit spacing 0 slant 0 weight 0");
        row("size with a fraction", {"--size", "30.5"}, "size 30.5 spacing 0 slant 0 weight 0");
        row("size below", {"--size", "3.9"}, "--size takes a size in points from 4 to 400, or fit, not “3.9”");
        row("size above", {"--size", "401"}, "--size takes a size in points from 4 to 400, or fit, not “401”");
        row("size with a unit", {"--size", "30pt"}, "--size takes a size in points from 4 to 400, or fit, not “30pt”");
        row("size empty", {"--size", ""}, "--size takes a size in points from 4 to 400, or fit, not “”");
        row("size Fit is not fit", {"--size", "Fit"}, "--size takes a size in points from 4 to 400, or fit, not “Fit”");
        // Any shaping option alone turns on shaping with size fit and the other controls at 0.
        row("spacing only: fit", {"--spacing", "2"}, "size fit spacing 2 slant 0 weight 0");
        // A negative value is read both as the next argument and after "=".
        row("spacing negative, as the next argument", {"--spacing", "-3"}, "size fit spacing -3 slant 0 weight 0");
        row("spacing negative, after =", {"--spacing=-20"}, "size fit spacing -20 slant 0 weight 0");
        row("spacing at its high edge", {"--spacing", "50"}, "size fit spacing 50 slant 0 weight 0");
        row("spacing below", {"--spacing", "-20.5"}, "--spacing takes points from -20 to 50, not “-20.5”");
        // "nan" and "inf" are refused even though they parse as doubles.
        row("spacing not a number", {"--spacing", "nan"}, "--spacing takes points from -20 to 50, not “nan”");
        row("slant at its low edge", {"--slant", "-15"}, "size fit spacing 0 slant -15 weight 0");
        row("slant at its high edge", {"--slant", "30"}, "size fit spacing 0 slant 30 weight 0");
        row("slant above", {"--slant", "30.01"}, "--slant takes degrees from -15 to 30, not “30.01”");
        row("slant below", {"--slant", "-16"}, "--slant takes degrees from -15 to 30, not “-16”");
        row("slant junk", {"--slant", "12deg"}, "--slant takes degrees from -15 to 30, not “12deg”");
        // Giving --weight 0 still produces a shaping, and when --weight is repeated the last value
        // (3) wins.
        row("weight 0 still designs", {"--weight", "0"}, "size fit spacing 0 slant 0 weight 0");
        row("weight at its edges", {"--weight", "-1", "--weight", "3"}, "size fit spacing 0 slant 0 weight 3");
        row("weight above", {"--weight", "3.5"}, "--weight takes points from -1 to 3, not “3.5”");
        row("weight infinite", {"--weight", "inf"}, "--weight takes points from -1 to 3, not “inf”");
        row("all four", {"--size", "24", "--spacing", "1.5", "--slant", "10", "--weight", "0.5"},
            "size 24 spacing 1.5 slant 10 weight 0.5");
    }
    void shouldReadTheShapingOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, shaping);
        const CliParse parse = parseCliArguments(arguments);
        const QString read = parse.action == CliAction::Run ? shapingOf(parse.options) : parse.error;
        QCOMPARE(read, shaping);
        // Every expected error starts with "--" and no reading does, which ties the UsageError
        // action to the kind of row.
        QCOMPARE(parse.action == CliAction::UsageError, shaping.startsWith(QLatin1String("--")));
    }

    // Rows cover the tile and --design defaults, print sizes and their ranges, options that clash
    // or need --design, a missing name, and how the format is told from --format or the extension.
    void shouldReadTheDesignOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected"); // the export choices, or the usage error's line
        QTest::newRow("a tile keeps the export dialog's defaults")
            << args({"--chinese", "王", "--tile", "3", "-o", "t.png"}) << "png x1 as-preview preview-ink whole";
        QTest::newRow("a design takes the studio's defaults")
            << args({"--chinese", "王", "--design", "-o", "d.png"}) << "design png x4 transparent #000000 trimmed";
        QTest::newRow("to standard output a design is a PNG")
            << args({"--chinese", "王", "--design", "-o", "-"}) << "design png x4 transparent #000000 trimmed";
        QTest::newRow("a design's defaults given otherwise")
            << args({"--english", "Wang", "--design", "--no-trim", "--scale", "2", "--background", "white", "--ink",
                     "navy", "--design-face", "Great Vibes", "-o", "d.svg"})
            << "design Great Vibes svg x2 white #000080 whole";
        QTest::newRow("a print size") << args({"--chinese", "王", "--design", "--print-size", "50@300", "-o", "d.pdf"})
                                      << "design pdf print 50mm@300dpi transparent #000000 trimmed";
        QTest::newRow("a print size at its edges")
            << args({"--chinese", "王", "--design", "--print-size", "1000@36", "--print-size", "1@2400", "-o", "d.png"})
            << "design png print 1mm@2400dpi transparent #000000 trimmed";
        QTest::newRow("a print size too narrow")
            << args({"--chinese", "王", "--design", "--print-size", "0.5@300", "-o", "d.png"})
            << "--print-size takes MM@DPI with MM from 1 to 1000 and DPI from 36 to 2400, not “0.5@300”";
        QTest::newRow("a print size too fine")
            << args({"--chinese", "王", "--design", "--print-size", "50@2401", "-o", "d.png"})
            << "--print-size takes MM@DPI with MM from 1 to 1000 and DPI from 36 to 2400, not “50@2401”";
        QTest::newRow("a print size misspelt")
            << args({"--chinese", "王", "--design", "--print-size", "50x300", "-o", "d.png"})
            << "--print-size takes MM@DPI with MM from 1 to 1000 and DPI from 36 to 2400, not “50x300”";
        QTest::newRow("a print size with a scale")
            << args({"--chinese", "王", "--design", "--print-size", "50@300", "--scale", "2", "-o", "d.png"})
            << "--print-size and --scale cannot go together";
        QTest::newRow("a print size for a tile")
            << args({"--chinese", "王", "--tile", "3", "--print-size", "50@300", "-o", "d.png"})
            << "--print-size goes with --design";
        QTest::newRow("a design face for a tile")
            << args({"--chinese", "王", "--design-face", "Great Vibes", "-o", "d.png"})
            << "--design-face goes with --design (--face N=FAMILY-OR-FILE chooses a tile's face)";
        QTest::newRow("trimmed and not") << args({"--chinese", "王", "--design", "--trim", "--no-trim", "-o", "d.png"})
                                         << "--trim and --no-trim cannot go together";
        QTest::newRow("a design without a name")
            << args({"--design", "-o", "d.png"}) << "--design needs a name: give --chinese or --english";
        // "--english auto" with --design counts as giving no name.
        QTest::newRow("a design of the pinyin of no name") << args({"--english", "auto", "--design", "-o", "d.png"})
                                                           << "--design needs a name: give --chinese or --english";
        QTest::newRow("PDF by its extension")
            << args({"--chinese", "王", "-o", "s.pdf"}) << "pdf x1 as-preview preview-ink whole";
        QTest::newRow("PDF by name") << args({"--chinese", "王", "--format", "pdf", "-o", "-"})
                                     << "pdf x1 as-preview preview-ink whole";
        QTest::newRow("a format no writer has") << args({"--chinese", "王", "--format", "gif", "-o", "-"})
                                                << "--format takes bmp, png, svg or pdf, not “gif”";
        // An extension no writer has, with no --format given, is a usage error naming the file.
        QTest::newRow("a file name without a format")
            << args({"--chinese", "王", "-o", "s.jpg"})
            << "cannot tell the format of s.jpg: name it .bmp, .png, .svg or .pdf, or give --format";
    }
    void shouldReadTheDesignOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const CliParse parse = parseCliArguments(arguments);
        // A successful parse is shown through exportOf; otherwise the parser's error line is
        // compared.
        const QString read = parse.action == CliAction::Run ? exportOf(parse.options) : parse.error;
        QCOMPARE(read, expected);
    }
};

// The parser needs no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDesignOptions)
#include "tst_design_options.moc"
