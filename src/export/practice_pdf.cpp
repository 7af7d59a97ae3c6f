#include "export/practice_pdf.h"

#include "render/design_shape.h"
#include "render/signature_art.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kDashPt = 1.6;
constexpr double kHeaderTextMm = 3.6; // the header's text height (about 10 pt)
constexpr double kCellPadding = 0.08;  // of a cell's height, on every side of the model

QRectF inPoints(const QRectF &mm)
{
    return {mm.x() * kPointsPerMm, mm.y() * kPointsPerMm, mm.width() * kPointsPerMm, mm.height() * kPointsPerMm};
}

// A dashed line as short open pieces, so every printer draws the same dashes.
void addDashes(QPainterPath &path, QPointF from, QPointF to)
{
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    if (length <= 0)
        return;
    const QPointF unit = along / length;
    for (double at = 0; at < length; at += 2 * kDashPt) {
        path.moveTo(from + unit * at);
        path.lineTo(from + unit * std::min(at + kDashPt, length));
    }
}

// The model's outline and where its guide lines lie, fitted to a cell whose top left is (0, 0).
struct FittedModel
{
    DesignShape shape;
    QList<double> lines; // the four lines' heights in the cell, for romanised names
};

// The four lines of a copybook (capital height, x-height, baseline, descender) of a typed name, in the
// untrimmed picture's pixels: the name's pen is on the baseline, the picture centres its ink.
QList<double> typedLines(const TypedSignature &typed, const DesignPicture &picture)
{
    const double margin = kDesignMargin;
    const QSizeF room(kDesignBoxWidth - 2 * margin, kDesignBoxHeight - 2 * margin);
    const DesignShape raw = shapeDesign(typed.name, typed.design, 96.0, room);
    if (raw.inkBounds.isEmpty())
        return {};
    const double baseline = picture.size.height() / 2.0 - raw.inkBounds.center().y();
    // The metrics of a large size, brought down: a whole-pixel font keeps them exact.
    const double pixels = raw.points * 96.0 / 72.0;
    const QFontMetricsF metrics(designFont(typed.design.face, 256.0));
    const double ratio = pixels / 256.0;
    const double cap = metrics.capHeight() * ratio, x = metrics.xHeight() * ratio;
    return {baseline - cap, baseline - x, baseline, baseline + (cap - x)};
}

FittedModel fittedModel(const SignatureArt &art, QSizeF cell)
{
    const DesignPicture picture = artPicture(art, 1.0, false);
    // Kept clear of the cell's borders, so the model never touches a line and reads as one whole.
    const QSizeF room = cell - QSizeF(2, 2) * (kCellPadding * cell.height());
    const double k = std::min(room.width() / picture.size.width(), room.height() / picture.size.height());
    QTransform fit;
    fit.translate(cell.width() / 2, cell.height() / 2);
    fit.scale(k, k);
    fit.translate(-picture.size.width() / 2.0, -picture.size.height() / 2.0);
    FittedModel model;
    model.shape.fill = fit.map(picture.shape.fill);
    model.shape.fill.setFillRule(Qt::WindingFill);
    model.shape.strokeWidth = picture.shape.strokeWidth * k;
    model.shape.inkBounds = fit.mapRect(picture.shape.inkBounds);
    QList<double> lines;
    if (const auto *typed = std::get_if<TypedSignature>(&art))
        lines = typedLines(*typed, picture);
    else
        lines = {0.2 * picture.size.height(), 0.4 * picture.size.height(), 0.65 * picture.size.height(),
                 0.85 * picture.size.height()};
    for (const double y : lines) {
        const double mapped = fit.map(QPointF(0, y)).y();
        if (mapped > 0 && mapped < cell.height())
            model.lines.append(mapped);
    }
    return model;
}

// The guides inside one cell (the borders are drawn once per row).
void addCellGuides(QPainterPath &path, const QRectF &cell, SheetGuides guides, const QList<double> &lines)
{
    const QPointF mid = cell.center();
    switch (guides) {
    case SheetGuides::Mi:
        addDashes(path, cell.topLeft(), cell.bottomRight());
        addDashes(path, cell.bottomLeft(), cell.topRight());
        [[fallthrough]];
    case SheetGuides::Tian:
        addDashes(path, QPointF(cell.left(), mid.y()), QPointF(cell.right(), mid.y()));
        addDashes(path, QPointF(mid.x(), cell.top()), QPointF(mid.x(), cell.bottom()));
        break;
    case SheetGuides::Lines:
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QPointF from(cell.left(), cell.top() + lines[i]), to(cell.right(), cell.top() + lines[i]);
            if (i == 2) { // the baseline, solid
                path.moveTo(from);
                path.lineTo(to);
            } else {
                addDashes(path, from, to);
            }
        }
        break;
    case SheetGuides::Auto:
    case SheetGuides::None: break;
    }
}

QPainterPath rowBorders(const QRectF &row, int columns, double cellWidth)
{
    QPainterPath path;
    path.addRect(row);
    for (int column = 1; column < columns; ++column) {
        path.moveTo(row.left() + column * cellWidth, row.top());
        path.lineTo(row.left() + column * cellWidth, row.bottom());
    }
    return path;
}

// `text` as outlines, its capitals kHeaderTextMm high, on the baseline through `baseline`, starting
// there (or ending there when aligned right).
QPainterPath textOutline(const QString &text, QPointF baseline, bool alignRight)
{
    const QFont font = designFont(QStringLiteral("宋体"), 100.0);
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    const double k = kHeaderTextMm * kPointsPerMm / QFontMetricsF(font).capHeight();
    const double width = QFontMetricsF(font).horizontalAdvance(text) * k;
    QTransform place;
    place.translate(alignRight ? baseline.x() - width : baseline.x(), baseline.y());
    place.scale(k, k);
    QPainterPath placed = place.map(path);
    placed.setFillRule(Qt::WindingFill);
    return placed;
}

// What every page has: the guides, the model and its copies.
VectorPicture commonPage(const SignatureArt &art, const PracticeSheet &sheet, const SheetGeometry &geometry)
{
    VectorPicture page;
    page.view = QRectF(QPointF(0, 0), geometry.page * kPointsPerMm);
    page.pixelsPerInch = 72.0;
    page.background = QColor(Qt::white);
    const QSizeF cell = geometry.cell * kPointsPerMm;
    const FittedModel model = fittedModel(art, cell);
    const SheetGuides guides = resolvedGuides(art, sheet.guides);
    QPainterPath borders, inner;
    QList<QPointF> models, traces;
    for (int row = 0; row < geometry.rows.size(); ++row) {
        borders.addPath(rowBorders(inPoints(geometry.rows[row]), geometry.columns, cell.width()));
        for (int column = 0; column < geometry.columns; ++column) {
            const QRectF at = inPoints(geometry.cellRect(row, column));
            addCellGuides(inner, at, guides, model.lines);
            const CellRole role = cellRole(sheet, column);
            if (role != CellRole::Empty)
                (role == CellRole::Model ? models : traces).append(at.topLeft());
        }
    }
    QColor inkColour = QColor::fromRgba(artInk(art));
    inkColour.setAlpha(255);
    // Every page has the same guides and models: each written once for the document, and placed, the
    // model in every cell that shows it.
    const QList<QPointF> here = {QPointF(0, 0)};
    page.repeated.push_back({{inner, kGuideColour, kGuideInnerPt, true}, here});
    page.repeated.push_back({{borders, kGuideColour, kGuideBorderPt, true}, here});
    page.repeated.push_back({{model.shape.fill, traceColour(inkColour), model.shape.strokeWidth}, traces});
    page.repeated.push_back({{model.shape.fill, inkColour, model.shape.strokeWidth}, models});
    return page;
}

void paintVectorShape(QPainter &painter, const VectorShape &shape)
{
    const QPen pen(shape.color, shape.strokeWidth, Qt::SolidLine, shape.strokeOnly ? Qt::FlatCap : Qt::RoundCap,
                   Qt::RoundJoin);
    if (!shape.strokeOnly)
        painter.fillPath(shape.path, shape.color);
    if (shape.strokeWidth > 0)
        painter.strokePath(shape.path, pen);
}

} // namespace

QColor traceColour(QColor ink)
{
    const auto faint = [](int channel) { return int(std::lround(255 - kTraceStrength * (255 - channel))); };
    return QColor(faint(ink.red()), faint(ink.green()), faint(ink.blue()));
}

SheetGuides resolvedGuides(const SignatureArt &art, SheetGuides requested)
{
    if (requested != SheetGuides::Auto)
        return requested;
    const auto *typed = std::get_if<TypedSignature>(&art);
    if (typed == nullptr)
        return SheetGuides::Tian;
    for (const QChar c : typed->name) {
        if (c.isSurrogate() || c.script() == QChar::Script_Han)
            return SheetGuides::Tian;
    }
    return SheetGuides::Lines;
}

bool artHasInk(const SignatureArt &art)
{
    return !artPicture(art, 1.0, true).shape.fill.isEmpty();
}

QList<VectorPicture> practicePages(const SignatureArt &art, const PracticeSheet &sheet, const QString &title)
{
    const SheetGeometry geometry = practiceGeometry(sheet, artBox(art).width() / artBox(art).height());
    if (geometry.problem != SheetProblem::None || !artHasInk(art))
        return {};
    const VectorPicture common = commonPage(art, sheet, geometry);
    const QRectF header = inPoints(geometry.header);
    const QPointF left(header.left(), header.top() + kHeaderTextMm * kPointsPerMm + 2.0);
    const QPointF right(header.right(), left.y());
    const QString date = sheet.date.toString(Qt::ISODate);
    QPainterPath rule;
    rule.moveTo(header.left(), header.bottom());
    rule.lineTo(header.right(), header.bottom());
    const QColor text(0x40, 0x40, 0x40);
    QList<VectorPicture> pages;
    for (int number = 1; number <= sheet.pages; ++number) {
        VectorPicture page = common;
        page.shapes.push_back({rule, kGuideColour, kGuideBorderPt, true});
        page.shapes.push_back({textOutline(QStringLiteral("练习帖　") + title, left, false), text});
        page.shapes.push_back(
            {textOutline(QStringLiteral("%1　%2 / %3").arg(date).arg(number).arg(sheet.pages), right, true), text});
        pages.append(page);
    }
    return pages;
}

QByteArray practicePdf(const SignatureArt &art, const PracticeSheet &sheet, const QString &title)
{
    return pdfDocument(practicePages(art, sheet, title));
}

QImage practicePageImage(const VectorPicture &page, int width)
{
    const double k = width / page.view.width();
    QImage image(QSize(width, int(std::lround(page.view.height() * k))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(k, k);
    painter.translate(-page.view.topLeft());
    for (const VectorShape &shape : page.shapes)
        paintVectorShape(painter, shape);
    for (const RepeatedShape &repeated : page.repeated)
        for (const QPointF offset : repeated.offsets) {
            painter.save();
            painter.translate(offset);
            paintVectorShape(painter, repeated.shape);
            painter.restore();
        }
    return image;
}

} // namespace sig
