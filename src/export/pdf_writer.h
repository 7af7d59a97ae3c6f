#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <vector>

namespace sig {

// One filled outline of a vector picture, with round-joined strokes of `strokeWidth` along it when
// that is above 0 (a designed name's weight). A stroke-only shape is lines alone (a sheet's guides):
// its open paths are stroked `strokeWidth` wide with flat ends, never filled.
struct VectorShape
{
    QPainterPath path; // non-zero fill rule
    QColor color;
    double strokeWidth = 0.0;
    bool strokeOnly = false;
};

// One shape drawn at many places (a practice sheet's copies of a signature): its outline is written
// once, and each place moves it by an offset in the picture's pixels.
struct RepeatedShape
{
    VectorShape shape;
    QList<QPointF> offsets;
};

// A picture made of outlines: what lies inside `view` (in pixels), which prints at `pixelsPerInch`.
// The repeated shapes are drawn after the shapes.
struct VectorPicture
{
    QRectF view;
    double pixelsPerInch = 96.0;
    std::optional<QColor> background; // none: transparent
    std::vector<VectorShape> shapes;
    std::vector<RepeatedShape> repeated;
};

// `value` with at most `places` decimals, without trailing zeros or a negative zero: how the SVG and
// PDF writers print numbers, so that the same picture always gives the same bytes.
QByteArray decimalText(double value, int places);

// A PDF document with one page for each picture, each page the picture's printed size; shapes are
// filled paths (no fonts, no images), so it prints sharp at any size; a repeated shape is a form
// written once for the document and placed wherever it is drawn. The same pictures always give
// the same bytes: nothing in it depends on the time or the machine. Empty for no pages.
QByteArray pdfDocument(const QList<VectorPicture> &pages);

} // namespace sig
