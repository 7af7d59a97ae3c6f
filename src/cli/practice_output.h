#pragma once

#include "cli/cli_options.h"

namespace sig {

struct TileFaces;

// Writes the practice sheet of --practice-sheet: the designed name (as --design draws it) on the
// sheet the options chose, through the atomic write; nothing is written when the name cannot be drawn.
// The exit status.
int runPracticeSheet(const CliOptions &options, const TileFaces &faces);

} // namespace sig
