#pragma once

#include "model/seal.h"

#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace sig {

// The outlines of a name seal, drawn by one algorithm for the studio's page, the exports and the
// command line: the pixels are these paths filled antialiased, the SVG and PDF the same paths.

// The seal's picture in whole pixels at its dpi: the size in millimetres exactly, to a pixel.
QSize sealPixelSize(const Seal &seal);

// The face a seal is carved in (the tile-1 face when none is chosen), resolved as the tiles resolve a
// face name, at the reference size, without falling back to other fonts: a seal is in one face.
QRawFont sealFont(const Seal &seal);
// The characters of `characters` that the seal's face has no glyph for, each once.
QStringList sealMissingCharacters(const QStringList &characters, const Seal &seal);

// The parts of a seal of `size` pixels: its outer edge, the inner edge of its border, and the area
// the characters are carved in (a grid's unit square maps onto `carved`).
struct SealGeometry
{
    QPainterPath outer;
    QPainterPath inner;
    QRectF carved;
    double gap = 0; // between the characters, and between them and the border
};
SealGeometry sealGeometry(const Seal &seal, QSize size);

// One character stretched, x and y apart, to fill `cell` less half the gap on every side, as seal
// carvers fill their cells. A character of little height or width (一) keeps a band of its own size
// instead of being blown up to a block.
QPainterPath stretchedCharacter(const QRawFont &font, const QString &character, const QRectF &cell, double gap);

// Where each character of the layout stands, as the cell its glyph is stretched into and the turn
// about the cell's centre (rim characters stand with their tops outwards).
struct PlacedCell
{
    QString text;
    QRectF rect;
    double rotation = 0; // degrees clockwise
};
std::vector<PlacedCell> placedCells(const SealLayout &layout, const SealGeometry &geometry);

// The ink of the seal carved with `characters` (in reading order, suffix included): for 朱文 the
// border and the characters, for 白文 the whole seal less the characters; worn when the seal has a
// seed. Filled with the non-zero rule, in pixels of `sealPixelSize`.
struct SealPicture
{
    QPainterPath ink;
    QSize size;
};
SealPicture sealPicture(const QStringList &characters, const Seal &seal);

// Coverage of the seal's ink: 0 to 255 in each channel of an RGB32 raster (white ink on black).
QImage sealCoverage(const SealPicture &picture);

} // namespace sig
