#include "export/design_export.h"

#include "export/bmp_encoder.h"
#include "export/image_export.h"
#include "export/png_encoder.h"
#include "export/svg_export.h"
#include "render/outline_raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}

QColor inkOf(const SignatureArt &art, const ExportOptions &options)
{
    QColor ink = options.ink.value_or(argb(artInk(art)));
    ink.setAlpha(255);
    return ink;
}

std::optional<QColor> backgroundOf(const SignatureArt &art, const ExportOptions &options)
{
    switch (options.background) {
    case ExportBackground::Transparent: return std::nullopt;
    case ExportBackground::White: return QColor(Qt::white);
    case ExportBackground::Black: return QColor(Qt::black);
    case ExportBackground::AsPreview: break;
    }
    const QColor back = argb(artBackground(art));
    if (back.alpha() == 0)
        return std::nullopt;
    return QColor(back.red(), back.green(), back.blue());
}

double pixelsPerInch(const ExportOptions &options, double scale)
{
    return options.print ? std::clamp(options.print->dpi, kMinPrintDpi, kMaxPrintDpi) : 96.0 * scale;
}

} // namespace

double artScale(const SignatureArt &art, const ExportOptions &options)
{
    if (!options.print)
        return options.scale;
    // The shape scales exactly with the scale, so the width at 1 gives the scale of any width.
    const double natural = artPicture(art, 1.0, options.trim).shape.inkBounds.width() + 2.0 * kDesignMargin;
    const double width = options.trim ? natural : std::max(natural, artBox(art).width());
    const PrintSize print{std::clamp(options.print->widthMm, kMinPrintMm, kMaxPrintMm),
                          std::clamp(options.print->dpi, kMinPrintDpi, kMaxPrintDpi)};
    return std::max(print.widthMm / 25.4 * print.dpi / width, 0.01);
}

DesignPicture artExportPicture(const SignatureArt &art, const ExportOptions &options)
{
    return artPicture(art, artScale(art, options), options.trim);
}

QImage artImage(const SignatureArt &art, const ExportOptions &options)
{
    const double scale = artScale(art, options);
    const DesignPicture picture = artPicture(art, scale, options.trim);
    const std::optional<QColor> back = backgroundOf(art, options);
    // A drawing is one long outline whose strokes all turn the same way (see outlineCoverage).
    const QImage coverage = std::holds_alternative<Drawing>(art) ? outlineCoverage(picture.shape.fill, picture.size)
                                                                 : designCoverage(picture);
    QImage image = colourise(coverage, back.value_or(Qt::transparent), inkOf(art, options));
    const int dpm = int(std::lround(pixelsPerInch(options, scale) / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

VectorPicture artVectorPicture(const SignatureArt &art, const ExportOptions &options)
{
    const double scale = artScale(art, options);
    const DesignPicture picture = artPicture(art, scale, options.trim);
    VectorPicture out;
    out.view = QRectF(QPointF(0, 0), QSizeF(picture.size));
    out.pixelsPerInch = pixelsPerInch(options, scale);
    // The raster's whole pixels come within a pixel of the print size; the page is that size exactly.
    if (options.print)
        out.pixelsPerInch = out.view.width() / (std::clamp(options.print->widthMm, kMinPrintMm, kMaxPrintMm) / 25.4);
    out.background = backgroundOf(art, options);
    if (!picture.shape.fill.isEmpty())
        out.shapes.push_back({picture.shape.fill, inkOf(art, options), picture.shape.strokeWidth});
    return out;
}

QByteArray artBytes(const SignatureArt &art, const ExportOptions &options)
{
    switch (options.format) {
    case ExportFormat::Png: return encodePng(artImage(art, options));
    case ExportFormat::Svg: return svgDocument(artVectorPicture(art, options));
    case ExportFormat::Pdf: return pdfDocument({artVectorPicture(art, options)});
    case ExportFormat::Bmp: return encodeBmp24(artImage(art, opaqueOptions(options)));
    }
    return {};
}

double designScale(const QString &name, const Design &design, const ExportOptions &options)
{
    return artScale(TypedSignature{name, design}, options);
}

DesignPicture designExportPicture(const QString &name, const Design &design, const ExportOptions &options)
{
    return artExportPicture(TypedSignature{name, design}, options);
}

QImage designImage(const QString &name, const Design &design, const ExportOptions &options)
{
    return artImage(TypedSignature{name, design}, options);
}

VectorPicture designVectorPicture(const QString &name, const Design &design, const ExportOptions &options)
{
    return artVectorPicture(TypedSignature{name, design}, options);
}

QByteArray designBytes(const QString &name, const Design &design, const ExportOptions &options)
{
    return artBytes(TypedSignature{name, design}, options);
}

QString designFileStem(const QString &name, const QString &faceLabel)
{
    QString stem = name.simplified();
    if (!faceLabel.isEmpty())
        stem += QLatin1Char('-') + faceLabel.simplified();
    // Characters no file system takes, or that would make it a path.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : stem) {
        if (refused.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return stem.isEmpty() ? QStringLiteral("签名") : stem;
}

} // namespace sig
