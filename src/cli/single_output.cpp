#include "cli/single_output.h"

#include "cli/cli_faces.h"
#include "cli/missing_characters.h"
#include "cli/write_failure_text.h"
#include "export/file_writer.h"
#include "pinyin/pinyin.h"

#include <algorithm>
#include <cstdio>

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

QList<TileJob> singleOutputJobs(const CliOptions &options, const TileSet &faces)
{
    const QString english =
        options.englishAuto ? proposeRomanisedName(options.chinese, NameOrder::SurnameFirst) : options.english;
    return outputJobs(faces, options.tile, options.chinese, english);
}

} // namespace

QByteArray singleOutputBytes(const CliOptions &options, const TileSet &faces)
{
    const QList<TileJob> jobs = singleOutputJobs(options, faces);
    // Only the faces drawn in are loaded. Where a character falls back to another font, which one
    // depends on every font loaded, so then they are loaded as the window loads them.
    if (installFacesFor(jobs) && !drawnWithoutFallback(jobs, options.exportOptions))
        resetToWindowFaces();
    return exportBytes(jobs, options.inverted, options.exportOptions);
}

int runSingleOutput(const CliOptions &options, const TileSet &faces)
{
    const QByteArray bytes = singleOutputBytes(options, faces);
    // Asked after drawing, which loads the fonts that decide what can be drawn.
    const QStringList missing =
        options.allowMissing ? QStringList() : missingCharacterLines(singleOutputJobs(options, faces), options.tile);
    for (const QString &line : missing)
        std::fprintf(stderr, "signature-designer: %s\n", qUtf8Printable(line));
    if (!missing.isEmpty())
        return 1;
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "signature-designer: the picture could not be encoded\n");
        return 1;
    }
    if (options.output == QLatin1String("-")) {
        if (writeToStandardOutput(bytes))
            return 0;
        std::fprintf(stderr, "signature-designer: cannot write to standard output\n");
        return 1;
    }
    const WriteOutcome outcome = WriteToFile(options.output, bytes);
    if (outcome.written)
        return 0;
    std::fprintf(stderr, "signature-designer: cannot write %s: %s\n", qPrintable(options.output),
                 qPrintable(describeWriteFailureInEnglish(outcome)));
    return 1;
}

} // namespace sig
