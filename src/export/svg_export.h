#pragma once

#include "export/export_options.h"
#include "export/pdf_writer.h"
#include "render/tile_renderer.h"

#include <QByteArray>
#include <QList>

namespace sig {

// The tiles as an SVG document whose glyphs are outlines (no text, no font names), laid out exactly
// as the raster export at the same options, with a physical size that matches its 96 dpi x scale.
QByteArray exportSvg(const QList<TileJob> &jobs, bool inverted, const ExportOptions &options);
// The same outlines as a one-page PDF of the same printed size.
QByteArray exportPdf(const QList<TileJob> &jobs, bool inverted, const ExportOptions &options);

// The tiles' outlines, as the two above write them. A single tile is its export frame (see
// exportedTileFrame); tiles of a sheet are clipped to their cells.
VectorPicture tilesPicture(const QList<TileJob> &jobs, bool inverted, const ExportOptions &options);
// The picture as an SVG document whose width and height are its printed size.
QByteArray svgDocument(const VectorPicture &picture);
// The part of `shape` inside `area`, as one filled outline (its strokes made part of it).
VectorShape clippedShape(const VectorShape &shape, const QPainterPath &area);

} // namespace sig
