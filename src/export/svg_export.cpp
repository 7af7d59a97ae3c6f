#include "export/svg_export.h"

#include "export/image_export.h"
#include "render/vector_canvas.h"

#include <QGuiApplication>
#include <QPainterPathStroker>

namespace sig {

namespace {

QByteArray number(double value)
{
    return decimalText(value, 2);
}

QByteArray hexColor(const QColor &color)
{
    return color.name(QColor::HexRgb).toLatin1();
}

QByteArray pathData(const QPainterPath &path, QPointF offset)
{
    QByteArray d;
    d.reserve(path.elementCount() * 16);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = QPointF(e.x, e.y) + offset;
        switch (e.type) {
        case QPainterPath::MoveToElement: d += 'M'; break;
        case QPainterPath::LineToElement: d += 'L'; break;
        case QPainterPath::CurveToElement: d += 'C'; break;
        case QPainterPath::CurveToDataElement: d += ' '; break;
        }
        d += number(p.x()) + ' ' + number(p.y());
    }
    return d;
}

QByteArray rect(const QRectF &r)
{
    return "x=\"" + number(r.x()) + "\" y=\"" + number(r.y()) + "\" width=\"" + number(r.width()) + "\" height=\"" +
           number(r.height()) + '"';
}

// Millimetres for `pixels` at `pixelsPerInch`: the size a printer gives the PNG of the same options.
QByteArray millimetres(double pixels, double pixelsPerInch)
{
    return number(pixels / pixelsPerInch * 25.4) + "mm";
}

// One tile's outlines, clipped to its cell as the raster is, moved to where the cell lies.
void addTileOutlines(VectorPicture &picture, const TileJob &job, bool inverted, const ExportOptions &options,
                     QRect cell, QSize inset)
{
    const double scale = options.scale;
    VectorCanvas canvas(cell.size(), kBaseDpi * scale, QGuiApplication::font());
    TileJob drawn = job;
    drawn.withCaption = job.withCaption && options.withCaption;
    renderTile(canvas, drawn, inverted, scale, inset);
    QPainterPath tileArea;
    tileArea.addRect(QRectF(QPointF(0, 0), cell.size()));
    for (const VectorCanvas::Outline &outline : canvas.outlines()) {
        // Clipped here rather than with an SVG clip path, which the simpler SVG readers ignore.
        VectorShape shape{outline.path, options.ink.value_or(colorFromBgr(outline.color)), outline.strokeWidth};
        shape.path.setFillRule(Qt::WindingFill); // glyph outlines are drawn by the non-zero rule
        const double grow = shape.strokeWidth / 2.0;
        if (!tileArea.boundingRect().contains(shape.path.boundingRect().adjusted(-grow, -grow, grow, grow)))
            shape = clippedShape(shape, tileArea);
        if (shape.path.isEmpty())
            continue;
        shape.path.translate(cell.topLeft());
        picture.shapes.push_back(std::move(shape));
    }
}

std::optional<QColor> backgroundColour(const ExportOptions &options, bool inverted)
{
    switch (options.background) {
    case ExportBackground::Transparent: return std::nullopt;
    case ExportBackground::White: return QColor(Qt::white);
    case ExportBackground::Black: return QColor(Qt::black);
    case ExportBackground::AsPreview: break;
    }
    return inverted ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

VectorShape clippedShape(const VectorShape &shape, const QPainterPath &area)
{
    QPainterPath ink = shape.path;
    ink.setFillRule(Qt::WindingFill);
    if (shape.strokeWidth > 0) {
        // A stroke along a cut edge would draw a line that is not there: the ink becomes one outline.
        QPainterPathStroker stroker;
        stroker.setWidth(shape.strokeWidth);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        ink = ink.united(stroker.createStroke(ink));
    }
    return VectorShape{ink.intersected(area), shape.color, 0.0};
}

VectorPicture tilesPicture(const QList<TileJob> &jobs, bool inverted, const ExportOptions &options)
{
    const double scale = options.scale;
    VectorPicture picture;
    picture.pixelsPerInch = kBaseDpi * scale;
    picture.background = backgroundColour(options, inverted);
    if (jobs.size() == 1) {
        const TileFrame frame = exportedTileFrame(jobs.front(), scale);
        picture.view = QRectF(QPointF(0, 0), QSizeF(frame.size));
        addTileOutlines(picture, jobs.front(), inverted, options, QRect(QPoint(0, 0), frame.size), frame.inset);
    } else {
        const QSize tile = scaledTileSize(scale);
        const QSize grid = exportGrid(jobs.size());
        picture.view = QRectF(0, 0, tile.width() * grid.width(), tile.height() * grid.height());
        for (qsizetype i = 0; i < jobs.size(); ++i)
            addTileOutlines(picture, jobs[i], inverted, options, QRect(exportCellOrigin(i, jobs.size(), tile), tile), QSize(0, 0));
    }
    if (options.trim)
        picture.view = trimmedRect(inkCoverage(jobs, scale, options.withCaption), trimMargin(scale));
    return picture;
}

QByteArray svgDocument(const VectorPicture &picture)
{
    const QRectF view = picture.view;
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                     millimetres(view.width(), picture.pixelsPerInch) + "\" height=\"" +
                     millimetres(view.height(), picture.pixelsPerInch) + "\" viewBox=\"" + number(view.x()) + ' ' +
                     number(view.y()) + ' ' + number(view.width()) + ' ' + number(view.height()) + "\">\n";
    if (picture.background)
        svg += "<rect " + rect(view) + " fill=\"" + hexColor(*picture.background) + "\"/>\n";
    std::vector<VectorShape> shapes = picture.shapes;
    for (const RepeatedShape &repeated : picture.repeated)
        for (const QPointF offset : repeated.offsets)
            shapes.push_back({repeated.shape.path.translated(offset), repeated.shape.color, repeated.shape.strokeWidth,
                              repeated.shape.strokeOnly});
    for (const VectorShape &shape : shapes) {
        if (shape.strokeOnly) {
            svg += "<path fill=\"none\" stroke=\"" + hexColor(shape.color) + "\" stroke-width=\"" +
                   number(shape.strokeWidth) + "\" d=\"" + pathData(shape.path, {}) + "\"/>\n";
            continue;
        }
        svg += "<path fill=\"" + hexColor(shape.color) + '"';
        if (shape.strokeWidth > 0)
            svg += " stroke=\"" + hexColor(shape.color) + "\" stroke-width=\"" + number(shape.strokeWidth) +
                   "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
        svg += " d=\"" + pathData(shape.path, {}) + "\"/>\n";
    }
    return svg + "</svg>\n";
}

QByteArray exportSvg(const QList<TileJob> &jobs, bool inverted, const ExportOptions &options)
{
    return svgDocument(tilesPicture(jobs, inverted, options));
}

QByteArray exportPdf(const QList<TileJob> &jobs, bool inverted, const ExportOptions &options)
{
    return pdfDocument({tilesPicture(jobs, inverted, options)});
}

} // namespace sig
