#include "cli/seal_options.h"

#include "cli/design_options.h"
#include "cli/option_reader.h"

#include <QFileInfo>

namespace sig {

namespace {

bool onlySealOptions(OptionReader &reader)
{
    // --seal names one file; a batch names its files from the rows, in the format of --seal-format.
    if (reader.parser.isSet(optionName("batch")))
        return reader.fail(QStringLiteral("--seal writes the seal of one name: a batch of seals takes --seal-format "
                                          "png|svg|pdf instead of --seal FILE"));
    if (reader.parser.isSet(optionName("seal-format")))
        return reader.fail(QStringLiteral("--seal-format goes with --batch; --seal FILE takes the format from its "
                                          "extension"));
    for (const QString &given : reader.parser.optionNames()) {
        if (given != optionName("chinese") && given != optionName("seal") && !given.startsWith(optionName("seal-")))
            return reader.fail(
                QStringLiteral("--seal goes only with --chinese and the --seal-\u2026 options, not --%1").arg(given));
    }
    return true;
}

bool readOutput(OptionReader &reader, CliOptions &options)
{
    options.output = reader.parser.value(optionName("seal"));
    const std::optional<ExportFormat> format = formatForSuffix(QFileInfo(options.output).suffix().toLower());
    if (options.output.isEmpty() || !format || *format == ExportFormat::Bmp)
        return reader.fail(QStringLiteral("--seal needs a file name ending in .png, .svg or .pdf, not \u201c%1\u201d")
                               .arg(options.output));
    options.exportOptions.format = *format;
    return true;
}

// A batch of seals: the format of every row's file (a row's own file name may name another).
bool readBatchFormat(OptionReader &reader, CliOptions &options)
{
    const QString value = reader.parser.value(optionName("seal-format"));
    const std::optional<ExportFormat> format = formatForSuffix(value);
    if (!format || *format == ExportFormat::Bmp)
        return reader.fail(QStringLiteral("--seal-format takes png, svg or pdf, not \u201c%1\u201d").arg(value));
    options.exportOptions.format = *format;
    return true;
}

bool readOneSeal(OptionReader &reader, CliOptions &options)
{
    if (!onlySealOptions(reader) || !readOutput(reader, options))
        return false;
    options.chinese = reader.parser.value(optionName("chinese"));
    if (options.chinese.trimmed().isEmpty())
        return reader.fail(QStringLiteral("--seal needs a name: give --chinese NAME"));
    return true;
}

} // namespace

QList<QCommandLineOption> sealOptionList()
{
    return {
        valueOption("seal",
                    "Write a red name seal (印章) of the --chinese name to FILE (.png, .svg or .pdf): its characters "
                    "stretched to a grid read right to left, top to bottom, in the face of tile 1.",
                    "file"),
        valueOption("seal-shape", "square (default), round or oval.", "shape"),
        valueOption("seal-style", "zhu (red characters in a red border, default) or bai (white characters cut out).",
                    "style"),
        valueOption("seal-size", "The seal's side (the oval's height) in millimetres, 5 to 100 (default 20).", "mm"),
        valueOption("seal-suffix", "none (default; three characters take 印), yin (印) or zhiyin (之印).", "suffix"),
        valueOption("seal-wear", "Wear the edge and the ink (做旧) from SEED, 0 to 4294967295: one seed, one seal.",
                    "seed"),
        valueOption("seal-dpi", "Dots per inch of the PNG, 72 to 1200 (default 300).", "dpi"),
        valueOption("seal-face", "The seal's face, an installed or bundled family (default: tile 1's face).", "family"),
        valueOption("seal-border", "The border's width: a share of the seal's width (1% to 15%, default 6%) or mm.",
                    "width"),
        valueOption("seal-colour", "The seal's colour, a name or #RRGGBB (default #C0272D).", "colour"),
        valueOption("seal-format",
                    "With --batch instead of --seal: png, svg or pdf. Writes each row's seal, named NAME-印章.png "
                    "(or the row's own file name), with the --seal-... options.",
                    "format"),
    };
}

namespace {

// The --seal-… options that shape the seal, for one seal and for every row of a batch alike.
bool readSealChoices(OptionReader &reader, CliOptions &options)
{
    const QCommandLineParser &parser = reader.parser;
    Seal seal;
    QColor colour = QColor::fromRgb(seal.colour);
    std::optional<quint32> seed;
    const auto border = [&seal](const QString &text) { return parseSealBorder(text, seal.sizeMm); };
    const auto dpi = [](const QString &text) { return parseNumberIn(text, kMinSealDpi, kMaxSealDpi); };
    const bool read =
        reader.read("seal-shape", &parseSealShape, QStringLiteral("square, round or oval"), seal.shape) &&
        reader.read("seal-style", &parseSealStyle, QStringLiteral("zhu or bai"), seal.style) &&
        reader.read("seal-suffix", &parseSealSuffix, QStringLiteral("none, yin or zhiyin"), seal.suffix) &&
        reader.read("seal-size", &parseSealSize, QStringLiteral("millimetres from 5 to 100"), seal.sizeMm) &&
        reader.read("seal-dpi", dpi, QStringLiteral("dots per inch from 72 to 1200"), seal.dpi) &&
        reader.read("seal-border", border, QStringLiteral("1% to 15% of the width, or millimetres (\u201c1.2mm\u201d)"),
                    seal.border) &&
        reader.read("seal-wear", &parseSealSeed, QStringLiteral("a seed from 0 to 4294967295"), seed) &&
        reader.read("seal-colour", &parseInk, QStringLiteral("a colour name or #RRGGBB"), colour);
    if (!read)
        return false;
    if (parser.isSet(optionName("seal-face")) && parser.value(optionName("seal-face")).trimmed().isEmpty())
        return reader.fail(QStringLiteral("--seal-face needs a family"));
    seal.face = parser.value(optionName("seal-face")).trimmed();
    seal.colour = colour.rgba();
    seal.wearSeed = seed;
    options.seal = seal;
    return true;
}

} // namespace

bool readSealOptions(const QCommandLineParser &parser, CliOptions &options, QString &error)
{
    OptionReader reader{parser, error};
    const bool read =
        parser.isSet(optionName("seal-format")) ? readBatchFormat(reader, options) : readOneSeal(reader, options);
    return read && readSealChoices(reader, options);
}

std::optional<SealShape> parseSealShape(const QString &text)
{
    if (text == optionName("square"))
        return SealShape::Square;
    if (text == optionName("round"))
        return SealShape::Round;
    if (text == optionName("oval"))
        return SealShape::Oval;
    return std::nullopt;
}

std::optional<SealStyle> parseSealStyle(const QString &text)
{
    if (text == optionName("zhu"))
        return SealStyle::Zhu;
    if (text == optionName("bai"))
        return SealStyle::Bai;
    return std::nullopt;
}

std::optional<SealSuffix> parseSealSuffix(const QString &text)
{
    if (text == optionName("none"))
        return SealSuffix::None;
    if (text == optionName("yin"))
        return SealSuffix::Yin;
    if (text == optionName("zhiyin"))
        return SealSuffix::ZhiYin;
    return std::nullopt;
}

std::optional<double> parseSealSize(const QString &text)
{
    return parseNumberIn(text, kMinSealMm, kMaxSealMm);
}

std::optional<double> parseSealBorder(const QString &text, double sizeMm)
{
    if (text.endsWith(optionName("mm"))) {
        const std::optional<double> mm = parseNumberIn(text.chopped(2), 0.0, kMaxSealMm);
        if (!mm || *mm / sizeMm < kMinSealBorder || *mm / sizeMm > kMaxSealBorder)
            return std::nullopt;
        return *mm / sizeMm;
    }
    const QString percent = text.endsWith(QLatin1Char('%')) ? text.chopped(1) : text;
    const std::optional<double> share = parseNumberIn(percent, kMinSealBorder * 100.0, kMaxSealBorder * 100.0);
    return share ? std::optional<double>(*share / 100.0) : std::nullopt;
}

std::optional<quint32> parseSealSeed(const QString &text)
{
    bool ok = false;
    const qulonglong seed = text.toULongLong(&ok);
    if (!ok || seed > 0xFFFFFFFFull || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return quint32(seed);
}

} // namespace sig
