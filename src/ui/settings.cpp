/*
 * Reads and writes the program's remembered choices through QSettings: export choices per target,
 * the last export folder, and each tile's face and design under "tiles/<n>". Every loader checks
 * each stored value and falls back to a default when the value is missing, not a number, out of
 * range or not a colour, so a hand-edited file cannot reach the window with nonsense. Tile and
 * sheet choices fall back to the older shared "export" group key by key until their own group
 * holds that key; design choices never do. Each beginGroup here is closed by endGroup before its
 * function returns.
 */
#include "ui/settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sig {

namespace {

// Each export keeps its choices in a group of its own. "export" is where both kept them in earlier
// versions: it is only read, as the first values of either, so that nothing chosen then is lost.
const QString kTileGroup = QStringLiteral("tileExport");
const QString kSheetGroup = QStringLiteral("sheetExport");
const QString kSharedGroup = QStringLiteral("export");
const QString kFormat = QStringLiteral("format");
const QString kScale = QStringLiteral("scale");
const QString kBackground = QStringLiteral("background");
const QString kInk = QStringLiteral("ink"); // "#rrggbb", or "preview"
const QString kTrim = QStringLiteral("trim");
const QString kCaption = QStringLiteral("caption");
// This key sits under the shared "export" group, but no export choice reads it, because
// choiceValue only asks for the member names above.
const QString kFolder = QStringLiteral("export/folder");
// A design's export alone: its print size, kept while the scale is chosen instead.
const QString kDesignGroup = QStringLiteral("designExport");
const QString kPrint = QStringLiteral("print");
const QString kPrintWidth = QStringLiteral("printWidthMm");
const QString kPrintDpi = QStringLiteral("printDpi");

QString groupOf(ExportTarget target)
{
    // Tile breaks out to the tile group, as does any value outside the three targets.
    switch (target) {
    case ExportTarget::Tile: break;
    case ExportTarget::Sheet: return kSheetGroup;
    case ExportTarget::Design: return kDesignGroup;
    }
    return kTileGroup;
}

// The target's own value, else the one the tile and sheet exports shared (a design never had one),
// else an invalid value.
QVariant choiceValue(QSettings &settings, ExportTarget target, const QString &member)
{
    // For example, Sheet and "scale" look up "sheetExport/scale", and when that is absent,
    // "export/scale". A design returns its own value even when absent, which is an invalid
    // QVariant.
    const QString own = groupOf(target) + QLatin1Char('/') + member;
    if (settings.contains(own) || target == ExportTarget::Design)
        return settings.value(own);
    return settings.value(kSharedGroup + QLatin1Char('/') + member);
}

// A finite number, or nothing: a hand-edited "nan", "inf" or word is no number.
std::optional<double> finiteNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// The print size a design export keeps: a width within the writer's range, at one of the offered
// resolutions; none unless it was chosen.
std::optional<PrintSize> printValue(QSettings &settings)
{
    settings.beginGroup(kDesignGroup);
    std::optional<PrintSize> print;
    // A missing or false flag means no print size.
    if (settings.value(kPrint, false).toBool()) {
        print = PrintSize{};
        // A missing or non-finite width keeps PrintSize's default. A stored width is clamped, so
        // 500 becomes kMaxPrintMm.
        print->widthMm = std::clamp(finiteNumber(settings.value(kPrintWidth)).value_or(print->widthMm),
                                    kMinPrintMm, kMaxPrintMm);
        const double dpi = finiteNumber(settings.value(kPrintDpi)).value_or(0.0);
        // A dpi is kept only when it equals an offered value exactly: 200 is ignored and the
        // PrintSize default stays.
        if (std::find(std::begin(kPrintDpis), std::end(kPrintDpis), dpi) != std::end(kPrintDpis))
            print->dpi = dpi;
    }
    settings.endGroup();
    return print;
}

QString designGroup(int tile)
{
    // For example, tile 3 gives "tiles/3/design", next to that tile's face keys from tileKey under
    // the same "tiles/3" prefix.
    return QStringLiteral("tiles/%1/design").arg(tile);
}

QString argbName(quint32 argb)
{
    // HexArgb keeps alpha as "#AARRGGBB", which argbValue reads back unchanged.
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

quint32 argbValue(const QVariant &value, quint32 fallback)
{
    const QString name = value.toString();
    return QColor::isValidColorName(name) ? QColor::fromString(name).rgba() : fallback;
}

QString tileKey(int tile, const char *member)
{
    return QStringLiteral("tiles/%1/%2").arg(tile).arg(QLatin1StringView(member));
}

template <typename Enum>
Enum enumValue(const QVariant &value, Enum fallback, Enum last)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    // Any integer from 0 to `last` is taken as a member. Anything else, including "7" for a format
    // past Pdf or text that is no number, gives the fallback.
    return ok && number >= 0 && number <= static_cast<int>(last) ? static_cast<Enum>(number) : fallback;
}

} // namespace

std::unique_ptr<QSettings> programSettings()
{
    // Each call makes a new object that the caller owns. All of them read and write the same
    // native store in the user's scope.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("signature-designer"), QStringLiteral("signature-designer"));
}

ExportOptions loadExportOptions(QSettings &settings, ExportTarget target)
{
    const auto value = [&settings, target](const QString &member) { return choiceValue(settings, target, member); };
    // Missing values keep these starting choices, which differ for a design.
    ExportOptions options = target == ExportTarget::Design ? designExportDefaults() : ExportOptions();
    options.format = enumValue(value(kFormat), options.format, ExportFormat::Pdf);
    // A design has no BMP, so a stored BMP reads as PNG.
    if (target == ExportTarget::Design && options.format == ExportFormat::Bmp)
        options.format = ExportFormat::Png;
    // toInt gives 0 for a missing value, and only a scale listed in kExportScales replaces the
    // default.
    const int scale = value(kScale).toInt();
    if (std::find(std::begin(kExportScales), std::end(kExportScales), scale) != std::end(kExportScales))
        options.scale = scale;
    options.background = enumValue(value(kBackground), options.background, ExportBackground::Black);
    const QString ink = value(kInk).toString();
    // "preview" clears the ink; a valid colour name sets it; any other text keeps the default.
    if (ink == QStringLiteral("preview"))
        options.ink.reset();
    else if (QColor::isValidColorName(ink))
        options.ink = QColor::fromString(ink);
    // Trim and caption change only when a value is stored, so a missing key keeps the default
    // rather than reading as false.
    if (const QVariant trim = value(kTrim); trim.isValid())
        options.trim = trim.toBool();
    if (const QVariant caption = value(kCaption); caption.isValid())
        options.withCaption = caption.toBool();
    if (target == ExportTarget::Design) {
        // A design export never has a caption, whatever was stored; its print size comes from its
        // own group.
        options.withCaption = false;
        options.print = printValue(settings);
    }
    return options;
}

ExportOptions designExportDefaults()
{
    ExportOptions options;
    options.format = ExportFormat::Png;
    options.scale = 4;
    options.background = ExportBackground::Transparent;
    options.ink.reset(); // the design's own
    options.trim = true;
    options.withCaption = false;
    return options;
}

void saveExportOptions(QSettings &settings, ExportTarget target, const ExportOptions &options)
{
    // Always writes the target's own group, never the shared one. After the first save each key is
    // found in the own group, and choiceValue stops falling back for it.
    settings.beginGroup(groupOf(target));
    settings.setValue(kFormat, static_cast<int>(options.format));
    settings.setValue(kScale, options.scale);
    settings.setValue(kBackground, static_cast<int>(options.background));
    // HexRgb drops alpha, so a saved ink always reads back opaque.
    settings.setValue(kInk, options.ink ? options.ink->name(QColor::HexRgb) : QStringLiteral("preview"));
    settings.setValue(kTrim, options.trim);
    settings.setValue(kCaption, options.withCaption);
    if (target == ExportTarget::Design) {
        // The flag is always written. When it is false, old width and dpi keys stay in the file,
        // but printValue ignores them.
        settings.setValue(kPrint, options.print.has_value());
        if (options.print) {
            settings.setValue(kPrintWidth, options.print->widthMm);
            settings.setValue(kPrintDpi, options.print->dpi);
        }
    }
    settings.endGroup();
}

QString lastExportFolder(QSettings &settings)
{
    return settings.value(kFolder).toString();
}

void setLastExportFolder(QSettings &settings, const QString &folder)
{
    settings.setValue(kFolder, folder);
}

RememberedTileFace loadTileFace(QSettings &settings, int tile)
{
    // Missing keys give empty strings and no shrink, which is the tile's requested face.
    return {settings.value(tileKey(tile, "family")).toString(), settings.value(tileKey(tile, "file")).toString(),
            settings.value(tileKey(tile, "shrink"), false).toBool()};
}

void saveTileFace(QSettings &settings, int tile, const RememberedTileFace &face)
{
    settings.setValue(tileKey(tile, "family"), face.family);
    settings.setValue(tileKey(tile, "file"), face.file);
    settings.setValue(tileKey(tile, "shrink"), face.shrinkToFit);
}

std::optional<Design> loadTileDesign(QSettings &settings, int tile)
{
    settings.beginGroup(designGroup(tile));
    std::optional<Design> loaded;
    // A group with no keys means the tile has no saved design.
    if (!settings.childKeys().isEmpty()) {
        Design design;
        design.face = settings.value(QStringLiteral("face")).toString();
        design.faceFile = settings.value(QStringLiteral("faceFile")).toString();
        // The stored "fit" is no number, so points stays empty, which means fit to width.
        design.points = finiteNumber(settings.value(QStringLiteral("points"))); // "fit", or no number: fit
        design.spacing = finiteNumber(settings.value(QStringLiteral("spacing"))).value_or(0.0);
        design.slant = finiteNumber(settings.value(QStringLiteral("slant"))).value_or(0.0);
        design.weight = finiteNumber(settings.value(QStringLiteral("weight"))).value_or(0.0);
        design.ink = argbValue(settings.value(QStringLiteral("ink")), design.ink);
        design.background = argbValue(settings.value(QStringLiteral("background")), design.background);
        // clampedDesign brings each number into its range after the fallbacks above.
        loaded = clampedDesign(design);
    }
    settings.endGroup();
    return loaded;
}

void saveTileDesign(QSettings &settings, int tile, const std::optional<Design> &design)
{
    // The whole group is removed first, so keys from an earlier save never linger; with no design,
    // the group stays empty and loadTileDesign returns none.
    settings.remove(designGroup(tile));
    if (!design)
        return;
    settings.beginGroup(designGroup(tile));
    settings.setValue(QStringLiteral("face"), design->face);
    settings.setValue(QStringLiteral("faceFile"), design->faceFile);
    // An empty size is stored as "fit", which the loader reads back as no number.
    settings.setValue(QStringLiteral("points"), design->points ? QVariant(*design->points) : QVariant(QStringLiteral("fit")));
    settings.setValue(QStringLiteral("spacing"), design->spacing);
    settings.setValue(QStringLiteral("slant"), design->slant);
    settings.setValue(QStringLiteral("weight"), design->weight);
    settings.setValue(QStringLiteral("ink"), argbName(design->ink));
    settings.setValue(QStringLiteral("background"), argbName(design->background));
    settings.endGroup();
}

} // namespace sig
