#include "cli/seal_output.h"

#include "cli/batch_run.h"
#include "cli/cli_faces.h"
#include "cli/messages.h"
#include "cli/write_failure_text.h"
#include "export/file_writer.h"

namespace sig {

QString sealProblemInEnglish(const SealProblem &problem)
{
    switch (problem.kind) {
    case SealProblemKind::None: break;
    case SealProblemKind::NoChinese: return QStringLiteral("a seal is carved from a Chinese name: --chinese has no Chinese character");
    case SealProblemKind::NotChinese:
        return QStringLiteral("a seal is carved from Chinese characters only, not \u201c%1\u201d").arg(problem.characters);
    case SealProblemKind::TooMany:
        return QStringLiteral("a seal holds at most %1 characters of a name").arg(kMaxSealName);
    case SealProblemKind::MissingInFace:
        return QStringLiteral("the seal's face \u201c%1\u201d has no %2 (choose another with --seal-face)")
            .arg(problem.face, problem.characters);
    }
    return {};
}

int runSealOutput(const CliOptions &options)
{
    // The faces as the window loads them, so that a face name resolves to the family the studio uses.
    loadWindowFaces();
    const Seal seal = options.seal.value_or(Seal{});
    const SealCarving carving = sealCarving(options.chinese, seal);
    if (carving.problem) {
        printError(sealProblemInEnglish(carving.problem));
        return 1;
    }
    const QByteArray bytes = sealBytes(carving.characters, seal, options.exportOptions.format);
    if (bytes.isEmpty()) {
        printError(QStringLiteral("the seal could not be encoded"));
        return 1;
    }
    const WriteOutcome outcome = WriteToFile(options.output, bytes);
    if (outcome.written)
        return 0;
    printError(QStringLiteral("cannot write %1: %2").arg(options.output, describeWriteFailureInEnglish(outcome)));
    return 1;
}

int runSealBatch(const CliOptions &options)
{
    loadWindowFaces(); // as runSealOutput, so that every row's seal is the bytes --seal writes
    const Seal seal = options.seal.value_or(Seal{});
    // Asked on the thread that reads the rows; each drawing thread carves its row again with its fonts.
    const RowCheck check = [&seal](const QString &chinese, const QString &) {
        return sealProblemInEnglish(sealCarving(chinese, seal).problem);
    };
    const TileFaces faces = chooseTileFaces({}); // the tiles' faces, which a batch of seals does not draw
    return runBatch(options, *faces.faces, check);
}

} // namespace sig
