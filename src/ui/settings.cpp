#include "ui/settings.h"

#include <algorithm>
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
const QString kFolder = QStringLiteral("export/folder");

QString groupOf(ExportTarget target)
{
    return target == ExportTarget::Sheet ? kSheetGroup : kTileGroup;
}

// The target's own value, else the one both exports shared, else an invalid value.
QVariant choiceValue(QSettings &settings, ExportTarget target, const QString &member)
{
    const QString own = groupOf(target) + QLatin1Char('/') + member;
    return settings.contains(own) ? settings.value(own) : settings.value(kSharedGroup + QLatin1Char('/') + member);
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
    return ok && number >= 0 && number <= static_cast<int>(last) ? static_cast<Enum>(number) : fallback;
}

} // namespace

std::unique_ptr<QSettings> programSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("signature-designer"), QStringLiteral("signature-designer"));
}

ExportOptions loadExportOptions(QSettings &settings, ExportTarget target)
{
    const auto value = [&settings, target](const QString &member) { return choiceValue(settings, target, member); };
    ExportOptions options;
    options.format = enumValue(value(kFormat), options.format, ExportFormat::Pdf);
    const int scale = value(kScale).toInt();
    if (std::find(std::begin(kExportScales), std::end(kExportScales), scale) != std::end(kExportScales))
        options.scale = scale;
    options.background = enumValue(value(kBackground), options.background, ExportBackground::Black);
    const QString ink = value(kInk).toString();
    if (ink == QStringLiteral("preview"))
        options.ink.reset();
    else if (QColor::isValidColorName(ink))
        options.ink = QColor::fromString(ink);
    if (const QVariant trim = value(kTrim); trim.isValid())
        options.trim = trim.toBool();
    if (const QVariant caption = value(kCaption); caption.isValid())
        options.withCaption = caption.toBool();
    return options;
}

void saveExportOptions(QSettings &settings, ExportTarget target, const ExportOptions &options)
{
    settings.beginGroup(groupOf(target));
    settings.setValue(kFormat, static_cast<int>(options.format));
    settings.setValue(kScale, options.scale);
    settings.setValue(kBackground, static_cast<int>(options.background));
    settings.setValue(kInk, options.ink ? options.ink->name(QColor::HexRgb) : QStringLiteral("preview"));
    settings.setValue(kTrim, options.trim);
    settings.setValue(kCaption, options.withCaption);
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
    return {settings.value(tileKey(tile, "family")).toString(), settings.value(tileKey(tile, "file")).toString(),
            settings.value(tileKey(tile, "shrink"), false).toBool()};
}

void saveTileFace(QSettings &settings, int tile, const RememberedTileFace &face)
{
    settings.setValue(tileKey(tile, "family"), face.family);
    settings.setValue(tileKey(tile, "file"), face.file);
    settings.setValue(tileKey(tile, "shrink"), face.shrinkToFit);
}

} // namespace sig
