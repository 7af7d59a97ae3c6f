#pragma once

#include "cli/cli_options.h"
#include "export/seal_export.h"

#include <QString>

namespace sig {

// Writes the seal of `options.seal` for `options.chinese` to `options.output` with the window's atomic
// write, the same bytes as the studio's page exports; nothing is written when the name makes no seal.
// The exit status.
int runSealOutput(const CliOptions &options);

// A batch of seals (--seal-format): each row's seal of its Chinese name, the same bytes as --seal
// writes for that name, into options.outputDir as runBatch names, skips and reports the rows; a row
// whose name makes no seal fails alone. The exit status.
int runSealBatch(const CliOptions &options);

// Why a name makes no seal, in English, for standard error.
QString sealProblemInEnglish(const SealProblem &problem);

} // namespace sig
