#include "cli/batch_run.h"

#include "cli/batch_input.h"
#include "cli/batch_report.h"
#include "cli/batch_rows.h"
#include "cli/batch_threads.h"
#include "cli/cli_faces.h"
#include "cli/design_options.h"
#include "cli/design_output.h"
#include "cli/messages.h"
#include "cli/missing_characters.h"
#include "cli/seal_output.h"
#include "cli/write_failure_text.h"
#include "export/design_export.h"
#include "export/file_writer.h"
#include "export/image_export.h"
#include "export/seal_export.h"
#include "export/writer_files.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace sig {

namespace {

struct BatchTask
{
    qint64 line = 0;
    QList<TileJob> jobs;
    std::optional<Design> design; // --design: `name` in this, instead of the jobs
    QString name;
    ExportFormat format = ExportFormat::Bmp;
    QString path;
};

// How many rows one drawing thread draws before a fresh thread takes over. The font cache, with every
// glyph drawn, belongs to its thread; ending the thread lets it go, so that a long list of varied
// names does not keep growing the process. A fresh thread opens its fonts again in a few milliseconds.
constexpr int kRowsPerThread = 1000;

// What has an output's name. A link is not looked through: a batch writes only inside its output
// folder, and a link there is something there, as a file is.
enum class Occupant { Nothing, FileOrLink, Folder, Other };

Occupant occupantOf(const QString &path)
{
    struct stat seen = {};
    if (::lstat(QFile::encodeName(path).constData(), &seen) != 0)
        return Occupant::Nothing; // and if it cannot be looked up, the write says why
    if (S_ISREG(seen.st_mode) || S_ISLNK(seen.st_mode))
        return Occupant::FileOrLink;
    return S_ISDIR(seen.st_mode) ? Occupant::Folder : Occupant::Other;
}

// Why a row whose name `occupant` has fails: no file of it could be skipped or replaced. Empty when
// nothing or a file or a link has the name.
QString blockedBy(Occupant occupant)
{
    switch (occupant) {
    case Occupant::Nothing:
    case Occupant::FileOrLink: return {};
    case Occupant::Folder: return QStringLiteral("a folder has that name");
    case Occupant::Other: return QStringLiteral("not a regular file");
    }
    return {};
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

// Writes a row's file: skipped when a file (or a link) took its name and --overwrite is not given.
void writeRow(const BatchTask &task, const QByteArray &bytes, const CliOptions &options, BatchReport &report)
{
    // Without --overwrite the name is taken only while it is free, so that whatever appeared there
    // since the row was queued is kept, as what was there before is.
    const WriteOutcome outcome =
        WriteToFile(task.path, bytes, {.replaceExisting = options.overwrite, .followLinks = false});
    if (outcome.written) {
        report.written();
    } else if (outcome.failure == WriteFailure::AlreadyExists) {
        if (const QString reason = blockedBy(occupantOf(task.path)); !reason.isEmpty())
            report.failed(task.line, cannotWrite(task.path, reason));
        else
            report.skipped();
    } else {
        report.failed(task.line, cannotWrite(task.path, describeWriteFailureInEnglish(outcome)));
    }
}

// A batch of seals: the row's seal, carved on this thread, or why its name makes none (reported).
QByteArray sealRowBytes(const BatchTask &task, const Seal &seal, BatchReport &report)
{
    const SealCarving carving = sealCarving(task.name, seal);
    if (carving.problem) {
        report.failed(task.line, sealProblemInEnglish(carving.problem));
        return {};
    }
    const QByteArray bytes = sealBytes(carving.characters, seal, task.format);
    if (bytes.isEmpty())
        report.failed(task.line, QStringLiteral("the seal could not be encoded"));
    return bytes;
}

// Draws a row and writes its file on the same thread. Handing the bytes to writing threads costs more
// than it saves unless the disk is slow to confirm each file; more --jobs then keeps more writes going.
void drawAndWrite(const BatchTask &task, const CliOptions &options, BatchReport &report)
{
    if (options.seal) {
        if (const QByteArray bytes = sealRowBytes(task, *options.seal, report); !bytes.isEmpty())
            writeRow(task, bytes, options, report);
        return;
    }
    if (!options.allowMissing) {
        const QStringList missing = task.design ? QStringList(missingDesignCharacters(task.name, *task.design))
                                                : missingCharacterLines(task.jobs, options.tile);
        if (const QString lines = missing.join(QStringLiteral("; ")); !lines.isEmpty()) {
            report.failed(task.line, lines);
            return;
        }
    }
    ExportOptions exportOptions = options.exportOptions;
    exportOptions.format = task.format;
    const QByteArray bytes = task.design ? designBytes(task.name, *task.design, exportOptions)
                                         : exportBytes(task.jobs, options.inverted, exportOptions);
    if (bytes.isEmpty()) {
        report.failed(task.line, QStringLiteral("the picture could not be encoded"));
        return;
    }
    writeRow(task, bytes, options, report);
}

QString prepareFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("cannot write into the folder %1").arg(folder);
    return {};
}

// Removes what killed writers left in the output folder and puts back the old bytes of files they
// left part-written, saying so. False when a file stays part-written.
bool clearFolder(const QString &folder)
{
    bool cleared = true;
    for (const SettledRewrite &rewrite : clearAbandonedWriterFiles(folder).rewrites) {
        const QString file = QDir(folder).filePath(QFile::decodeName(rewrite.fileName));
        if (rewrite.result == SettledRewrite::Result::PutBack)
            printError(QStringLiteral("put back the old content of %1, which a killed write had left part-written")
                           .arg(file));
        if (rewrite.result != SettledRewrite::Result::Failed)
            continue;
        cleared = false;
        printError(QStringLiteral("%1 was left part-written by a killed write, and its old content could not be put "
                                  "back (%2); that stays in %3")
                       .arg(file, systemErrorInEnglish(rewrite.error),
                            QDir(folder).filePath(QFile::decodeName(rewrite.recoveryFile))));
    }
    return cleared;
}

struct Feeder
{
    const CliOptions &options;
    const TileSet &faces;
    const std::optional<Design> &design;
    BatchReport &report;
    BoundedQueue<BatchTask> &queue;

    // A row of the shard: reported when bad or when something other than a file has its name,
    // skipped when a file (or a link) has it and --overwrite is not given, else queued.
    void take(const BatchRow &row)
    {
        if (!row.error.isEmpty()) {
            report.failed(row.line, row.error);
            return;
        }
        if (options.seal && row.output.format == ExportFormat::Bmp) {
            report.failed(row.line, QStringLiteral("a seal is written as .png, .svg or .pdf, not as %1")
                                        .arg(row.output.fileName));
            return;
        }
        const QString path = QDir(options.outputDir).filePath(row.output.fileName);
        const Occupant occupant = occupantOf(path);
        if (const QString reason = blockedBy(occupant); !reason.isEmpty()) {
            report.failed(row.line, cannotWrite(path, reason));
            return;
        }
        if (!options.overwrite && occupant == Occupant::FileOrLink) {
            report.skipped();
            return;
        }
        if (options.seal)
            queue.push({row.line, {}, {}, row.chinese, row.output.format, path});
        else if (design)
            queue.push({row.line, {}, design, designedName(row.chinese, row.english), row.output.format, path});
        else
            queue.push({row.line, outputJobs(faces, options.tile, row.chinese, row.english), {}, {}, row.output.format,
                        path});
    }
};

} // namespace

int runBatch(const CliOptions &options, const TileSet &faces, const RowCheck &check,
             const std::optional<Design> &design)
{
    BatchInput input;
    if (const QString problem = input.openList(options.batch); !problem.isEmpty()) {
        printError(QStringLiteral("cannot read %1: %2").arg(options.batch, problem));
        return 1;
    }
    if (const QString problem = prepareFolder(options.outputDir); !problem.isEmpty()) {
        printError(problem);
        return 1;
    }
    const bool cleared = clearFolder(options.outputDir);
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    BatchReport report(options.batch == QLatin1String("-") ? QStringLiteral("<stdin>") : options.batch, stderr,
                       terminal);
    if (terminal)
        report.setTotal(input.countShardRows(options.shard, options.exportOptions.format));
    BoundedQueue<BatchTask> rows(std::size_t(options.jobs) * 2);
    if (options.jobs > 1)
        prepareTextDrawingForThreads();
    QueueThreads<BatchTask> drawers(
        options.jobs, rows, [&](BatchTask &task) { drawAndWrite(task, options, report); }, kRowsPerThread);
    Feeder feeder{options, faces, design, report, rows};
    BatchRowReader reader(input, {options.exportOptions.format, options.englishAuto, options.seal.has_value()},
                          check);
    for (BatchRow row; reader.next(row);) {
        if (options.shard.takes(row.number))
            feeder.take(row);
    }
    rows.close();
    drawers.join();
    if (!reader.errorString().isEmpty())
        report.failed(0, QStringLiteral("reading stopped: %1").arg(reader.errorString()));
    report.finish();
    return report.failedCount() > 0 || !cleared ? 1 : 0;
}

} // namespace sig
