#include "export/seal_export.h"

#include "export/image_export.h"
#include "export/png_encoder.h"
#include "export/svg_export.h"
#include "render/seal_shape.h"

#include <cmath>

namespace sig {

namespace {

QColor inkOf(const Seal &seal)
{
    return QColor::fromRgb(clampedSeal(seal).colour);
}

} // namespace

SealCarving sealCarving(const QString &name, const Seal &seal)
{
    SealCarving carving;
    const SealText text = sealText(name);
    switch (text.error) {
    case SealTextError::NoChinese: carving.problem.kind = SealProblemKind::NoChinese; return carving;
    case SealTextError::TooMany: carving.problem.kind = SealProblemKind::TooMany; return carving;
    case SealTextError::NotChinese:
        carving.problem = {SealProblemKind::NotChinese, text.offending, {}};
        return carving;
    case SealTextError::None: break;
    }
    const QStringList characters = sealCharacters(text.characters, clampedSeal(seal).suffix);
    const QStringList missing = sealMissingCharacters(characters, seal);
    if (!missing.isEmpty()) {
        carving.problem = {SealProblemKind::MissingInFace, missing.join(QString()), sealFont(seal).familyName()};
        return carving;
    }
    carving.characters = characters;
    return carving;
}

QImage sealImage(const QStringList &characters, const Seal &requested)
{
    const Seal seal = clampedSeal(requested);
    QImage image = colourise(sealCoverage(sealPicture(characters, seal)), Qt::transparent, inkOf(seal));
    const int dpm = int(std::lround(seal.dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

VectorPicture sealVectorPicture(const QStringList &characters, const Seal &requested)
{
    const Seal seal = clampedSeal(requested);
    const SealPicture picture = sealPicture(characters, seal);
    VectorPicture out;
    out.view = QRectF(QPointF(0, 0), QSizeF(picture.size));
    // The raster's whole pixels come within a pixel of the size asked; the page is that size exactly.
    out.pixelsPerInch = picture.size.height() / (seal.sizeMm / 25.4);
    if (!picture.ink.isEmpty())
        out.shapes.push_back({picture.ink, inkOf(seal), 0.0});
    return out;
}

QByteArray sealBytes(const QStringList &characters, const Seal &seal, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Png: return encodePng(sealImage(characters, seal));
    case ExportFormat::Svg: return svgDocument(sealVectorPicture(characters, seal));
    case ExportFormat::Pdf: return pdfDocument({sealVectorPicture(characters, seal)});
    case ExportFormat::Bmp: break;
    }
    return {};
}

QString sealFileStem(const QString &name)
{
    QString stem;
    for (const QString &c : sealText(name).characters)
        stem += c;
    return (stem.isEmpty() ? QStringLiteral("印章") : stem + QStringLiteral("-印章"));
}

} // namespace sig
