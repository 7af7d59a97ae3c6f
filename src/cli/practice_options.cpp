#include "cli/practice_options.h"

#include "cli/design_options.h"
#include "cli/option_reader.h"
#include "model/design.h"

namespace sig {

namespace {

QString paperName(SheetPaper paper)
{
    switch (paper) {
    case SheetPaper::A4: return QStringLiteral("A4");
    case SheetPaper::A5: return QStringLiteral("A5");
    case SheetPaper::Letter: return QStringLiteral("Letter");
    }
    return {};
}

// A --sheet-* count from `low` to `high`.
bool readCount(OptionReader &reader, const char *key, int low, int high, const char *what, int &into)
{
    const auto inRange = [low, high](const QString &text) { return parseIntegerIn(text, low, high); };
    return reader.read(key, inRange,
                       QStringLiteral("a number of %1 from %2 to %3").arg(optionName(what)).arg(low).arg(high), into);
}

std::optional<QDate> parseDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<double> parseCell(const QString &text)
{
    return parseNumberIn(text, kMinSheetCellMm, kMaxSheetCellMm);
}

} // namespace

QList<QCommandLineOption> practiceOptionList()
{
    return {
        valueOption("practice-sheet",
                    "Write a practice sheet of the designed name to FILE, as a PDF: rows of cells, each row the "
                    "name in full ink, faint copies to trace over, then empty cells to write in. The name is the "
                    "Chinese one (else the romanised one), in --design-face (default: the face of --tile N, else "
                    "of tile 3), shaped by --size, --spacing, --slant and --weight.",
                    "file.pdf"),
        valueOption("sheet-paper", "The sheet's paper: a4 (the default), a5 or letter, portrait.", "paper"),
        valueOption("sheet-rows", "Rows on each page, 1 to 30 (default 8).", "N"),
        valueOption("sheet-copies", "Faint copies to trace after the model in each row, 0 to 20 (default 3).", "N"),
        valueOption("sheet-pages", "Pages, 1 to 100 (default 1).", "N"),
        valueOption("sheet-cell",
                    "A cell's height in millimetres, 8 to 200 (default 16); its width follows the name's box.", "mm"),
        valueOption(
            "sheet-guides",
            "The guide lines behind: mi (米字格), tian (田字格), lines (four lines), none, or auto (the default: "
            "tian for a Chinese name, lines for a romanised one).",
            "guides"),
        valueOption("sheet-date", "The date in the sheet's header (default today).", "YYYY-MM-DD"),
    };
}

bool goesWithPracticeSheet(const QString &option)
{
    static const QStringList allowed = {
        optionName("practice-sheet"), optionName("sheet-paper"), optionName("sheet-rows"),   optionName("sheet-copies"),
        optionName("sheet-pages"),    optionName("sheet-cell"),  optionName("sheet-guides"), optionName("sheet-date"),
        optionName("chinese"),        optionName("english"),     optionName("design-face"),  optionName("face"),
        optionName("tile"),           optionName("size"),        optionName("spacing"),      optionName("slant"),
        optionName("weight"),         optionName("ink"),         optionName("allow-missing")};
    return allowed.contains(option);
}

bool readPracticeOptions(const QCommandLineParser &parser, CliOptions &options, QString &error)
{
    OptionReader reader{parser, error};
    PracticeSheet sheet;
    sheet.date = QDate::currentDate();
    if (!reader.read("sheet-paper", &parsePaper, QStringLiteral("a4, a5 or letter"), sheet.paper) ||
        !readCount(reader, "sheet-rows", kMinSheetRows, kMaxSheetRows, "rows", sheet.rows) ||
        !readCount(reader, "sheet-copies", kMinSheetCopies, kMaxSheetCopies, "copies", sheet.copies) ||
        !readCount(reader, "sheet-pages", kMinSheetPages, kMaxSheetPages, "pages", sheet.pages) ||
        !reader.read("sheet-cell", &parseCell,
                     QStringLiteral("a height in millimetres from %1 to %2").arg(kMinSheetCellMm).arg(kMaxSheetCellMm),
                     sheet.cellMm) ||
        !reader.read("sheet-guides", &parseGuides, QStringLiteral("mi, tian, lines, none or auto"), sheet.guides) ||
        !reader.read("sheet-date", &parseDate, QStringLiteral("a date as YYYY-MM-DD"), sheet.date))
        return false;
    if (const QString problem = sheetProblemText(sheet); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    options.practiceSheet = sheet;
    return true;
}

QString sheetProblemText(const PracticeSheet &sheet)
{
    const SheetGeometry geometry = practiceGeometry(sheet, kDesignBoxWidth / kDesignBoxHeight);
    const QString paper = paperName(sheet.paper);
    switch (geometry.problem) {
    case SheetProblem::None: return {};
    case SheetProblem::CellTooSmall:
        return QStringLiteral("--sheet-cell %1: a cell must be at least %2 mm high")
            .arg(sheet.cellMm)
            .arg(geometry.limit);
    case SheetProblem::CellTooLarge:
        return QStringLiteral("--sheet-cell %1: cells %1 mm high do not fit on %2 (at most %3 mm, for the model and "
                              "one cell beside it)")
            .arg(sheet.cellMm)
            .arg(paper)
            .arg(geometry.limit);
    case SheetProblem::TooManyRows:
        return QStringLiteral("--sheet-rows %1: only %2 rows of %3 mm cells fit on %4")
            .arg(sheet.rows)
            .arg(geometry.limit)
            .arg(sheet.cellMm)
            .arg(paper);
    case SheetProblem::TooManyCopies:
        return QStringLiteral("--sheet-copies %1: a row of %2 mm cells on %3 holds the model and at most %4 copies")
            .arg(sheet.copies)
            .arg(sheet.cellMm)
            .arg(paper)
            .arg(geometry.limit);
    }
    return {};
}

std::optional<SheetPaper> parsePaper(const QString &text)
{
    if (text == optionName("a4"))
        return SheetPaper::A4;
    if (text == optionName("a5"))
        return SheetPaper::A5;
    if (text == optionName("letter"))
        return SheetPaper::Letter;
    return std::nullopt;
}

std::optional<SheetGuides> parseGuides(const QString &text)
{
    const QList<std::pair<const char *, SheetGuides>> names = {{"auto", SheetGuides::Auto},
                                                               {"mi", SheetGuides::Mi},
                                                               {"tian", SheetGuides::Tian},
                                                               {"lines", SheetGuides::Lines},
                                                               {"none", SheetGuides::None}};
    for (const auto &[key, guides] : names) {
        if (text == optionName(key))
            return guides;
    }
    return std::nullopt;
}

std::optional<int> parseIntegerIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

} // namespace sig
