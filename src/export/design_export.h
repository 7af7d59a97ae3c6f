#pragma once

#include "export/export_options.h"
#include "export/pdf_writer.h"
#include "model/design.h"
#include "render/design_shape.h"
#include "render/signature_art.h"

#include <QByteArray>
#include <QImage>

namespace sig {

// A design taken out of the program: the name in its face and shaping, never cut. The options'
// scale (or print size), background, ink and trimming apply; a background "as previewed" is the
// design's own, and no ink is the design's own ink. Untrimmed, the picture is the design's box, grown
// wherever the ink needs. The raster, the SVG and the PDF are one shape: the PDF and the SVG fill
// the outlines the raster is drawn from.

// A signature (typed or drawn) taken out of the program in the same way: the art's own ink and
// background stand for "as previewed"; the box is the design's, or the pad's for a drawing.
double artScale(const SignatureArt &art, const ExportOptions &options);
DesignPicture artExportPicture(const SignatureArt &art, const ExportOptions &options);
QImage artImage(const SignatureArt &art, const ExportOptions &options);
VectorPicture artVectorPicture(const SignatureArt &art, const ExportOptions &options);
QByteArray artBytes(const SignatureArt &art, const ExportOptions &options);

// The pixels per unit of the design (96 dpi × this) that the options ask for.
double designScale(const QString &name, const Design &design, const ExportOptions &options);

DesignPicture designExportPicture(const QString &name, const Design &design, const ExportOptions &options);
QImage designImage(const QString &name, const Design &design, const ExportOptions &options);
VectorPicture designVectorPicture(const QString &name, const Design &design, const ExportOptions &options);
// The file's bytes in the options' format; empty when the picture cannot be encoded.
QByteArray designBytes(const QString &name, const Design &design, const ExportOptions &options);

// "王羲之-行书": the name and the face's short label, for a file name the user then confirms.
QString designFileStem(const QString &name, const QString &faceLabel);

} // namespace sig
