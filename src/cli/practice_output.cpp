#include "cli/practice_output.h"

#include "cli/cli_faces.h"
#include "cli/design_options.h"
#include "cli/design_output.h"
#include "cli/messages.h"
#include "cli/write_failure_text.h"
#include "export/file_writer.h"
#include "export/practice_pdf.h"
#include "pinyin/pinyin.h"

namespace sig {

namespace {

QString sheetName(const CliOptions &options)
{
    const QString english =
        options.englishAuto ? proposeRomanisedName(options.chinese, NameOrder::SurnameFirst) : options.english;
    return designedName(options.chinese, english);
}

// The sheet's bytes, or the lines that stop it from being written.
DrawnOutput drawSheet(const CliOptions &options, const TileFaces &faces, const QString &name)
{
    if (const QString problem = faces.check.designProblem(name, designTile(options)); !problem.isEmpty())
        return {{}, {problem}};
    // The fonts as the window (and so the studio) loads them, as --design draws.
    resetToWindowFaces();
    const TypedSignature art{name, commandLineDesign(options, faces)};
    if (!artHasInk(art))
        return {{}, {QStringLiteral("the name \u201c%1\u201d has nothing to draw").arg(escapedControls(name))}};
    DrawnOutput drawn{practicePdf(art, *options.practiceSheet, name), {}};
    reportMissingBundledFiles();
    if (!options.allowMissing) {
        if (const QString missing = missingDesignCharacters(name, art.design); !missing.isEmpty())
            drawn.problems.append(missing);
    }
    return drawn;
}

} // namespace

int runPracticeSheet(const CliOptions &options, const TileFaces &faces)
{
    const DrawnOutput drawn = drawSheet(options, faces, sheetName(options));
    for (const QString &line : drawn.problems)
        printError(line);
    if (!drawn.problems.isEmpty())
        return 1;
    if (drawn.bytes.isEmpty()) {
        printError(QStringLiteral("the practice sheet could not be drawn"));
        return 1;
    }
    const WriteOutcome outcome = WriteToFile(options.output, drawn.bytes);
    if (outcome.written)
        return 0;
    printError(QStringLiteral("cannot write %1: %2").arg(options.output, describeWriteFailureInEnglish(outcome)));
    return 1;
}

} // namespace sig
