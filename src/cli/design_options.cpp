#include "cli/design_options.h"

#include "cli/option_reader.h"

#include <cmath>

namespace sig {

namespace {

// A number option from `low` to `high`, in `unit`.
bool readNumber(OptionReader &reader, const char *key, double low, double high, const char *unit, double &into)
{
    const auto inRange = [low, high](const QString &text) { return parseNumberIn(text, low, high); };
    return reader.read(key, inRange, QStringLiteral("%1 from %2 to %3").arg(optionName(unit)).arg(low).arg(high), into);
}

bool readShaping(OptionReader &reader, CliOptions &options)
{
    Design design;
    SizeChoice size;
    const bool read =
        reader.read("size", &parseSize,
                    QStringLiteral("a size in points from %1 to %2, or fit").arg(kMinPoints).arg(kMaxPoints), size) &&
        readNumber(reader, "spacing", kMinSpacing, kMaxSpacing, "points", design.spacing) &&
        readNumber(reader, "slant", kMinSlant, kMaxSlant, "degrees", design.slant) &&
        readNumber(reader, "weight", kMinWeight, kMaxWeight, "points", design.weight);
    design.points = size.points;
    if (read && (reader.isSet("size") || reader.isSet("spacing") || reader.isSet("slant") || reader.isSet("weight")))
        options.shaping = design;
    return read;
}

// Options that only a design takes, and the pairs that contradict each other.
bool checkCombinations(OptionReader &reader, const CliOptions &options)
{
    if (reader.isSet("trim") && reader.isSet("no-trim"))
        return reader.fail(QStringLiteral("--trim and --no-trim cannot go together"));
    if (!options.designOutput && !options.practiceSheet && reader.isSet("design-face"))
        return reader.fail(
            QStringLiteral("--design-face goes with --design (--face N=FAMILY-OR-FILE chooses a tile's face)"));
    if (reader.isSet("design-face") && options.designFace.trimmed().isEmpty())
        return reader.fail(QStringLiteral("--design-face needs a family or a font file"));
    if (!options.designOutput && reader.isSet("print-size"))
        return reader.fail(QStringLiteral("--print-size goes with --design"));
    if (reader.isSet("print-size") && reader.isSet("scale"))
        return reader.fail(QStringLiteral("--print-size and --scale cannot go together"));
    // --english auto proposes the pinyin of the Chinese name, so without one it names nothing either.
    if (options.designOutput && options.batch.isEmpty() && options.chinese.isEmpty() && options.english.isEmpty())
        return reader.fail(QStringLiteral("--design needs a name: give --chinese or --english"));
    return true;
}

// The studio's defaults for taking a design out, where the command line says nothing else.
void takeDesignDefaults(const OptionReader &reader, ExportOptions &out)
{
    if (!reader.isSet("scale"))
        out.scale = 4;
    if (!reader.isSet("background"))
        out.background = ExportBackground::Transparent;
    if (!out.ink)
        out.ink = QColor(Qt::black);
    if (!reader.isSet("format"))
        out.format = ExportFormat::Png; // a file name's extension still decides
    out.trim = !reader.isSet("no-trim");
    out.withCaption = false;
}

} // namespace

QList<QCommandLineOption> designOptionList()
{
    return {
        valueOption("size",
                    "Shape the name at PT points (4 to 400), or fit it to the tile (the default once any "
                    "shaping option is given). Shaping options give every tile drawn a design of its own; "
                    "without them the tiles are drawn exactly as the window draws them.",
                    "pt|fit"),
        valueOption("spacing", "Add PT points between characters (-20 to 50; negative draws them closer).", "pt"),
        valueOption("slant", "Lean the name by DEGREES (-15 to 30; positive leans the tops to the right).", "degrees"),
        valueOption("weight",
                    "Add an outline of PT points around each character (-1 to 3; 0 is the face as drawn, negative "
                    "takes ink off).",
                    "pt"),
        valueOption("design",
                    "Write the designed name on its own, as the studio exports a design: the Chinese name (else the "
                    "romanised one), shaped by the options above, trimmed, 4 times the size, black on transparent, "
                    "as PNG unless the file name or --format says otherwise. --scale, --background, --ink and "
                    "--no-trim change these. In a batch: one design per row."),
        valueOption("design-face",
                    "The face of --design: an installed or bundled family, or a font file (read as --face reads "
                    "one). Default: the face of --tile N, else of tile 3.",
                    "family-or-file"),
        valueOption("print-size",
                    "With --design: print MM millimetres wide at DPI dots per inch (MM 1 to 1000, DPI 36 to 2400) "
                    "instead of --scale; the PNG, SVG and PDF record that size.",
                    "mm@dpi"),
        valueOption("no-trim", "With --design: keep the design's whole box instead of cutting to the ink."),
    };
}

bool readDesignOptions(const QCommandLineParser &parser, CliOptions &options, QString &error)
{
    OptionReader reader{parser, error};
    options.designOutput = reader.isSet("design");
    options.designFace = parser.value(optionName("design-face"));
    ExportOptions &out = options.exportOptions;
    const QString printSizes = QStringLiteral("MM@DPI with MM from %1 to %2 and DPI from %3 to %4")
                                   .arg(kMinPrintMm)
                                   .arg(kMaxPrintMm)
                                   .arg(kMinPrintDpi)
                                   .arg(kMaxPrintDpi);
    if (!readShaping(reader, options) || !reader.read("print-size", &parsePrintSize, printSizes, out.print) ||
        !checkCombinations(reader, options))
        return false;
    if (options.designOutput)
        takeDesignDefaults(reader, out);
    return true;
}

std::optional<SizeChoice> parseSize(const QString &text)
{
    if (text == optionName("fit"))
        return SizeChoice{};
    if (const std::optional<double> points = parseNumberIn(text, kMinPoints, kMaxPoints))
        return SizeChoice{points};
    return std::nullopt;
}

std::optional<double> parseNumberIn(const QString &text, double low, double high)
{
    bool ok = false;
    const double value = text.trimmed() == text ? text.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<PrintSize> parsePrintSize(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('@'));
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<double> mm = parseNumberIn(parts[0], kMinPrintMm, kMaxPrintMm);
    const std::optional<double> dpi = parseNumberIn(parts[1], kMinPrintDpi, kMaxPrintDpi);
    if (!mm || !dpi)
        return std::nullopt;
    return PrintSize{*mm, *dpi};
}

QString designedName(const QString &chinese, const QString &english)
{
    return chinese.isEmpty() ? english : chinese;
}

} // namespace sig
