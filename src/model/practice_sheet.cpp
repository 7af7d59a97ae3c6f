#include "model/practice_sheet.h"

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

// Where the rows go: below the header and a gap, to the bottom margin.
QRectF rowArea(QSizeF page)
{
    const double top = kSheetMarginMm + kSheetHeaderMm + 4.0;
    return QRectF(kSheetMarginMm, top, page.width() - 2 * kSheetMarginMm, page.height() - kSheetMarginMm - top);
}

SheetGeometry refused(SheetGeometry geometry, SheetProblem problem, int limit)
{
    geometry.problem = problem;
    geometry.limit = limit;
    geometry.rows.clear();
    geometry.columns = 0;
    return geometry;
}

} // namespace

PracticeSheet clampedPracticeSheet(const PracticeSheet &sheet)
{
    PracticeSheet out = sheet;
    out.rows = std::clamp(sheet.rows, kMinSheetRows, kMaxSheetRows);
    out.copies = std::clamp(sheet.copies, kMinSheetCopies, kMaxSheetCopies);
    out.pages = std::clamp(sheet.pages, kMinSheetPages, kMaxSheetPages);
    out.cellMm = std::isnan(sheet.cellMm) ? PracticeSheet{}.cellMm
                                          : std::clamp(sheet.cellMm, kMinSheetCellMm, kMaxSheetCellMm);
    return out;
}

QSizeF paperSizeMm(SheetPaper paper)
{
    switch (paper) {
    case SheetPaper::A4: return {210.0, 297.0};
    case SheetPaper::A5: return {148.0, 210.0};
    case SheetPaper::Letter: return {215.9, 279.4};
    }
    return {210.0, 297.0};
}

QRectF SheetGeometry::cellRect(int row, int column) const
{
    const QRectF line = rows.value(row);
    return QRectF(line.left() + column * cell.width(), line.top(), cell.width(), cell.height());
}

SheetGeometry practiceGeometry(const PracticeSheet &sheet, double boxAspect)
{
    SheetGeometry geometry;
    geometry.page = paperSizeMm(sheet.paper);
    geometry.header = QRectF(kSheetMarginMm, kSheetMarginMm, geometry.page.width() - 2 * kSheetMarginMm, kSheetHeaderMm);
    const QRectF area = rowArea(geometry.page);
    geometry.cell = QSizeF(sheet.cellMm * boxAspect, sheet.cellMm);
    if (!std::isfinite(sheet.cellMm) || sheet.cellMm < kMinSheetCellMm)
        return refused(geometry, SheetProblem::CellTooSmall, int(std::ceil(kMinSheetCellMm)));
    // A row must hold the model and one cell more; a column must hold one row.
    const double largest = std::min(area.width() / (2 * boxAspect), area.height());
    if (geometry.cell.width() * 2 > area.width() || geometry.cell.height() > area.height())
        return refused(geometry, SheetProblem::CellTooLarge, int(std::floor(largest)));
    geometry.columns = int(std::floor(area.width() / geometry.cell.width() + 1e-9));
    if (sheet.copies > geometry.columns - 1)
        return refused(geometry, SheetProblem::TooManyCopies, geometry.columns - 1);
    const int rowsThatFit =
        int(std::floor((area.height() + kSheetMinRowGapMm) / (geometry.cell.height() + kSheetMinRowGapMm) + 1e-9));
    if (sheet.rows > rowsThatFit)
        return refused(geometry, SheetProblem::TooManyRows, rowsThatFit);
    const double width = geometry.columns * geometry.cell.width();
    // Spread down the page, at most a row's height apart (or the largest gap, for small cells).
    const double widest = std::max(kSheetRowGapMm, geometry.cell.height());
    const double gap =
        sheet.rows > 1 ? std::min(widest, (area.height() - sheet.rows * geometry.cell.height()) / (sheet.rows - 1))
                       : 0.0;
    const double left = area.left() + (area.width() - width) / 2;
    for (int row = 0; row < sheet.rows; ++row)
        geometry.rows.append(QRectF(left, area.top() + row * (geometry.cell.height() + gap), width, geometry.cell.height()));
    return geometry;
}

CellRole cellRole(const PracticeSheet &sheet, int column)
{
    if (column == 0)
        return CellRole::Model;
    return column <= sheet.copies ? CellRole::Trace : CellRole::Empty;
}

} // namespace sig
