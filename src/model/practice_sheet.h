#pragma once

#include <QDate>
#include <QList>
#include <QRectF>
#include <QSizeF>

namespace sig {

// A practice sheet (练习帖): rows of cells the size of the signature's box, each row starting with the
// model in full ink, then faint copies to trace over (描红), then empty cells to the row's end, with
// light guide lines behind. A plain value; the studio's page and the command line each build one.
enum class SheetPaper { A4, A5, Letter };
// Auto: 田字格 for a name with a Chinese character and for a drawing, four lines for a romanised name.
enum class SheetGuides { Auto, Mi, Tian, Lines, None };

struct PracticeSheet
{
    SheetPaper paper = SheetPaper::A4;
    int rows = 8;
    int copies = 3;      // faint copies after the model in each row
    int pages = 1;
    double cellMm = 16.0; // a cell's height; its width follows the signature's box
    SheetGuides guides = SheetGuides::Auto;
    QDate date;           // printed in the header; the caller passes it, so the bytes never depend on the clock
    friend bool operator==(const PracticeSheet &, const PracticeSheet &) = default;
};

inline constexpr int kMinSheetRows = 1;
inline constexpr int kMaxSheetRows = 30;
inline constexpr int kMinSheetCopies = 0;
inline constexpr int kMaxSheetCopies = 20;
inline constexpr int kMinSheetPages = 1;
inline constexpr int kMaxSheetPages = 100;
inline constexpr double kMinSheetCellMm = 8.0;
inline constexpr double kMaxSheetCellMm = 200.0;

// The sheet with every number brought into its range (a NaN cell becomes the default).
PracticeSheet clampedPracticeSheet(const PracticeSheet &sheet);

// The paper's size in millimetres, portrait.
QSizeF paperSizeMm(SheetPaper paper);

// Why a sheet cannot be laid out on its paper; `limit` is the most the paper allows of what is wrong
// (rows, copies, or the cell's height in whole millimetres).
enum class SheetProblem { None, CellTooSmall, CellTooLarge, TooManyRows, TooManyCopies };

// Where everything goes on every page, in millimetres from the page's top left corner.
struct SheetGeometry
{
    QSizeF page;
    QRectF header;
    QList<QRectF> rows; // each the whole row of cells
    QSizeF cell;
    int columns = 0;
    SheetProblem problem = SheetProblem::None;
    int limit = 0;
    QRectF cellRect(int row, int column) const;
};

// The layout of `sheet` for a signature whose box is `boxAspect` times as wide as it is high. Cells
// touch within a row, as in a copybook; the rows are spread down the page, at most a row's height
// apart (12 mm for small cells).
SheetGeometry practiceGeometry(const PracticeSheet &sheet, double boxAspect);

inline constexpr double kSheetMarginMm = 12.0;
inline constexpr double kSheetHeaderMm = 10.0;
inline constexpr double kSheetRowGapMm = 12.0;   // the largest gap between rows, or a row's height if more
inline constexpr double kSheetMinRowGapMm = 2.0; // the smallest, so that rows never touch

enum class CellRole { Model, Trace, Empty };
CellRole cellRole(const PracticeSheet &sheet, int column);

} // namespace sig
