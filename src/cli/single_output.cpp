#include "cli/single_output.h"

#include "cli/cli_faces.h"
#include "cli/design_options.h"
#include "cli/design_output.h"
#include "cli/messages.h"
#include "cli/missing_characters.h"
#include "cli/write_failure_text.h"
#include "export/file_writer.h"
#include "fonts/face_catalogue.h"
#include "pinyin/pinyin.h"

#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace sig {

namespace {

bool writeToStandardOutput(const QByteArray &bytes)
{
    const std::size_t size = std::size_t(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

bool drawnWithoutFallback(const QList<TileJob> &jobs, const ExportOptions &options)
{
    return std::all_of(jobs.begin(), jobs.end(), [&options](TileJob job) {
        job.withCaption = job.withCaption && options.withCaption;
        return drawnWithoutFallback(job, true, options.scale);
    });
}

QString englishName(const CliOptions &options)
{
    return options.englishAuto ? proposeRomanisedName(options.chinese, NameOrder::SurnameFirst) : options.english;
}

QList<TileJob> singleOutputJobs(const CliOptions &options, const TileSet &faces)
{
    return outputJobs(faces, options.tile, options.chinese, englishName(options));
}

// The tiles' bytes, or why they are not written: a --face choice lacking a character of its tile's
// name, a character no installed font has.
DrawnOutput drawTiles(const CliOptions &options, const TileFaces &faces)
{
    if (const QString problem = faces.check.problem(*faces.faces, options.tile, options.chinese, englishName(options));
        !problem.isEmpty())
        return {{}, {problem}};
    const QList<TileJob> jobs = singleOutputJobs(options, *faces.faces);
    // Asked after each tile is drawn, which loads the fonts that decide what can be drawn, on the
    // thread that drew it, which has those fonts; a format that draws no tiles asks here.
    std::vector<std::optional<QList<char32_t>>> found(static_cast<std::size_t>(jobs.size()));
    TileThreading drawing{sheetDrawingThreads(), {}};
    if (!options.allowMissing)
        drawing.afterTile = [&](qsizetype i) { found[std::size_t(i)] = undrawableCharacters(jobs[i]); };
    DrawnOutput drawn{singleOutputBytes(options, *faces.faces, drawing), {}};
    reportMissingBundledFiles();
    if (!options.allowMissing) {
        QList<QList<char32_t>> missing;
        for (qsizetype i = 0; i < jobs.size(); ++i)
            missing.append(found[std::size_t(i)] ? *found[std::size_t(i)] : undrawableCharacters(jobs[i]));
        drawn.problems = missingCharacterLines(missing, options.tile);
    }
    return drawn;
}

// Standard output for "-"; the exit status.
int writeOutput(const QString &output, const QByteArray &bytes)
{
    if (output == QLatin1String("-")) {
        if (writeToStandardOutput(bytes))
            return 0;
        printError(QStringLiteral("cannot write to standard output"));
        return 1;
    }
    const WriteOutcome outcome = WriteToFile(output, bytes);
    if (outcome.written)
        return 0;
    printError(QStringLiteral("cannot write %1: %2").arg(output, describeWriteFailureInEnglish(outcome)));
    return 1;
}

} // namespace

int sheetDrawingThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMostSheetThreads);
}

QByteArray singleOutputBytes(const CliOptions &options, const TileSet &faces, const TileThreading &drawing)
{
    const QList<TileJob> jobs = singleOutputJobs(options, faces);
    // Only the faces drawn in are loaded from their files. Where a character falls back to another
    // font, which one depends on every font loaded, so then they are loaded as the window loads them;
    // registered from fontconfig's cache at start, they all are already, and cost nothing to have.
    if (installFacesFor(jobs) && !tileFacesFromCache() && !drawnWithoutFallback(jobs, options.exportOptions))
        resetToWindowFaces();
    return exportBytes(jobs, options.inverted, options.exportOptions, drawing);
}

int runSingleOutput(const CliOptions &options, const TileFaces &faces)
{
    const DrawnOutput drawn =
        options.designOutput ? drawDesignOutput(options, faces, designedName(options.chinese, englishName(options)))
                             : drawTiles(options, faces);
    for (const QString &line : drawn.problems)
        printError(line);
    if (!drawn.problems.isEmpty())
        return 1;
    if (drawn.bytes.isEmpty()) {
        printError(QStringLiteral("the picture could not be encoded"));
        return 1;
    }
    return writeOutput(options.output, drawn.bytes);
}

} // namespace sig
