#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace sig {

enum class ExportFormat { Png, Svg, Bmp, Pdf };
enum class ExportBackground { AsPreview, Transparent, White, Black };

// A picture's printed width, and the resolution it is printed at: a design taken out at a print
// size has as many pixels as that needs, and its files record the size.
struct PrintSize
{
    double widthMm = 50.0;
    double dpi = 300.0;
    friend bool operator==(const PrintSize &, const PrintSize &) = default;
};
inline constexpr double kMinPrintMm = 1.0;
inline constexpr double kMaxPrintMm = 1000.0;
inline constexpr double kMinPrintDpi = 36.0;
inline constexpr double kMaxPrintDpi = 2400.0;

// How a tile or the whole sheet is taken out of the program.
struct ExportOptions
{
    ExportFormat format = ExportFormat::Png;
    int scale = 4; // 1, 2, 4 or 8
    ExportBackground background = ExportBackground::Transparent;
    std::optional<QColor> ink = QColor(Qt::black); // none: the preview's text colour
    bool trim = false;                             // cut to the ink with a margin of 4 % of the height
    bool withCaption = true;
    // Designs only: the print size instead of the scale.
    std::optional<PrintSize> print;
    friend bool operator==(const ExportOptions &, const ExportOptions &) = default;
};

inline constexpr int kExportScales[] = {1, 2, 4, 8};

// The file-name suffix of a format, without the dot; and the format a suffix names.
QString suffixOf(ExportFormat format);
std::optional<ExportFormat> formatForSuffix(const QString &suffix);

// Blue-black and red inks offered beside black.
inline const QColor kBlueInk = QColor(0x1F, 0x3A, 0x93);
inline const QColor kRedInk = QColor(0xC0, 0x27, 0x2D);

} // namespace sig
