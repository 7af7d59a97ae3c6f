#pragma once

#include "export/export_options.h"
#include "export/png_encoder.h"
#include "export/tile_rasters.h"
#include "render/tile_renderer.h"

#include <QByteArray>
#include <QImage>
#include <QList>

namespace sig {

// A picture of one tile (one job) or of the sheet (six jobs, two to a row) at the options' scale,
// background and ink, trimmed when asked. With the preview's colours at scale 1 it is exactly what
// the tiles' rasters hold. The resolution stored with it is 96 dpi times the scale. `drawing` says
// how the tiles are drawn (on how many threads; afterTile runs once for each tile drawn).
QImage exportImage(const QList<TileJob> &jobs, bool inverted, const ExportOptions &options,
                   const TileThreading &drawing = {});

// The part of the picture that trimming keeps: the ink's bounds grown by the margin, or the whole
// picture when there is no ink.
QRect trimmedRect(const QImage &coverage, int margin);

// The bytes of the file for `options.format`; empty when the picture cannot be encoded. A bitmap has
// no alpha: a transparent background is written white (see opaqueOptions).
QByteArray exportBytes(const QList<TileJob> &jobs, bool inverted, const ExportOptions &options,
                       const TileThreading &drawing = {});

// The options for a picture without alpha (a bitmap, the clipboard's BMP, JPEG…): a transparent
// background becomes white, which keeps the ink and its edges as they look on a page. Dropping the
// alpha instead would leave every pixel the ink's colour.
ExportOptions opaqueOptions(const ExportOptions &options);

// The size in pixels of the picture exportImage makes (and of the SVG's view box), without colouring
// it. A trimmed picture's size needs its ink drawn at the options' scale.
QSize exportPixelSize(const QList<TileJob> &jobs, const ExportOptions &options);

// Ink laid over `back` by a coverage raster (see inkCoverage: the red of an RGB32 picture, or the byte
// of a Grayscale8 one); a transparent background makes the coverage the ink's alpha, so the ink keeps
// its colour at every edge. An indexed picture.
QImage colourise(const QImage &coverage, const QColor &back, const QColor &ink);

// Coverage of the ink, 0 (none) to 255 (full), as a grey raster of the same layout.
QImage inkCoverage(const QList<TileJob> &jobs, double scale, bool withCaption, const TileThreading &drawing = {});
// Dots per metre for 96 dpi times `scale`.
int dotsPerMetre(double scale);
// The margin trimming leaves around the ink: 4 % of the tile's height at `scale`.
int trimMargin(double scale);
// Tiles per row and rows for `tiles` tiles, and where tile `index` (0-based) goes.
QSize exportGrid(qsizetype tiles);
QPoint exportCellOrigin(qsizetype index, qsizetype tiles, QSize tile);

} // namespace sig
