#pragma once

#include "export/export_options.h"
#include "model/design.h"
#include "model/seal.h"
#include "model/practice_sheet.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace sig {

// Every K-th row of N: the rows whose number (counted from 0) is K modulo N.
struct Shard
{
    int index = 0;
    int count = 1;
    bool takes(qint64 rowNumber) const { return rowNumber % count == index; }
};

// A tile's face chosen on the command line: a family name or a font file.
struct FaceOption
{
    int tile = 1; // 1 .. 6
    QString familyOrFile;
};

// What the command line asked for, checked and complete.
struct CliOptions
{
    QString chinese;
    QString english;
    bool englishAuto = false; // --english auto: the pinyin proposal of the Chinese name
    QString output;           // a file, or "-" for standard output (one sheet or tile)
    QString batch;            // a CSV file, or "-" for standard input
    QString outputDir;
    bool inverted = true; // white on black, as the window starts; --light turns it off
    int tile = 0;         // 1 .. 6 for one tile, 0 for the sheet
    ExportOptions exportOptions;
    QList<FaceOption> faces;
    // --size, --spacing, --slant, --weight: any of them given, every tile drawn carries this design
    // (its face empty: the tile's own); none given, the tiles draw exactly as the window's do.
    std::optional<Design> shaping;
    // --design: the designed name on its own, as the studio exports it, in `designFace` (a family or a
    // font file; empty: the face of --tile N, else of tile 3).
    bool designOutput = false;
    QString designFace;
    bool overwrite = false;
    // Characters no installed font has are drawn as boxes, as the window shows them, instead of failing.
    bool allowMissing = false;
    int jobs = 1;
    Shard shard;
    bool listFaces = false; // --list-faces: print the faces that draw the names instead of drawing
    // --seal OUT: the name seal of the Chinese name, written to `output` in `exportOptions.format`.
    std::optional<Seal> seal;
    // --practice-sheet (written to `output`): the designed name's practice sheet, as the studio saves it.
    std::optional<PracticeSheet> practiceSheet;
};

enum class CliAction { Run, ListFaces, Help, Version, UsageError };

struct CliParse
{
    CliAction action = CliAction::UsageError;
    CliOptions options;
    QString error; // one line, for a usage error
};

inline constexpr int kMaxNameLength = 1000; // characters (code points) in a name

// Reads the arguments (the program's name first). Touches no application object.
CliParse parseCliArguments(const QStringList &arguments);

// The short usage shown after a usage error, and the full --help text (this one needs a
// QCoreApplication, as the parser takes the program's name from it).
QString cliUsageText();
QString cliHelpText();

// The pieces of the parser, each returning nothing for a value it does not accept.
std::optional<int> parseTileNumber(const QString &text);
std::optional<int> parseScale(const QString &text);
std::optional<Shard> parseShard(const QString &text);
std::optional<QColor> parseInk(const QString &text);
std::optional<ExportBackground> parseBackground(const QString &text);
std::optional<FaceOption> parseFaceOption(const QString &text);
std::optional<ExportFormat> parseFormatName(const QString &text);
// Characters, not UTF-16 units: a character outside the BMP counts once.
qsizetype nameLength(const QString &name);

} // namespace sig
