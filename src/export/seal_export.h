#pragma once

#include "export/export_options.h"
#include "export/pdf_writer.h"
#include "model/seal.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace sig {

// A name seal taken out of the program at its physical size: the PNG (transparent around the seal,
// its pHYs the seal's dpi, so that it prints at the millimetres asked), and the SVG and PDF of the same
// outlines, whose width and height (page size) are those millimetres. The studio's page and the
// command line write these same bytes.

// Why a name makes no seal in a face; None when it makes one.
enum class SealProblemKind { None, NoChinese, NotChinese, TooMany, MissingInFace };
struct SealProblem
{
    SealProblemKind kind = SealProblemKind::None;
    QString characters; // the character refused (NotChinese) or those the face lacks (MissingInFace)
    QString face;       // the family the seal is carved in
    explicit operator bool() const { return kind != SealProblemKind::None; }
};
// The characters carved from `name` with the seal's suffix, or why there are none.
struct SealCarving
{
    QStringList characters;
    SealProblem problem;
};
SealCarving sealCarving(const QString &name, const Seal &seal);

QImage sealImage(const QStringList &characters, const Seal &seal);
VectorPicture sealVectorPicture(const QStringList &characters, const Seal &seal);
// The file's bytes in `format` (PNG, SVG or PDF); empty for a BMP, which has no transparency.
QByteArray sealBytes(const QStringList &characters, const Seal &seal, ExportFormat format);

// "王羲之-印章", for a file name the user then confirms.
QString sealFileStem(const QString &name);

} // namespace sig
