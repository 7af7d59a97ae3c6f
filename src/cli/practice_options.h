#pragma once

#include "cli/cli_options.h"
#include "model/practice_sheet.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

namespace sig {

// --practice-sheet OUT.pdf and its --sheet-* options: the practice sheet (练习帖) of the designed name,
// as the studio's page saves it.
QList<QCommandLineOption> practiceOptionList();

// Whether `option` (a name without dashes) may be given with --practice-sheet: the sheet's own, the
// names, and those that choose the face and shape the name.
bool goesWithPracticeSheet(const QString &option);

// Reads the sheet's options into options.practiceSheet (today's date where --sheet-date is not given)
// and checks that the sheet fits its paper. False with `error` set (one line) otherwise.
bool readPracticeOptions(const QCommandLineParser &parser, CliOptions &options, QString &error);

// One line saying why a sheet does not fit its paper; empty when it does.
QString sheetProblemText(const PracticeSheet &sheet);

std::optional<SheetPaper> parsePaper(const QString &text);
std::optional<SheetGuides> parseGuides(const QString &text);
std::optional<int> parseIntegerIn(const QString &text, int low, int high);

} // namespace sig
