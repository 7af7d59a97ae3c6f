#pragma once

#include "cli/batch_rows.h"
#include "cli/cli_options.h"
#include "model/design.h"

#include <optional>

namespace sig {

class TileSet;

// Runs a batch: clears what killed writers left in the output folder, reads the rows, writes one file
// per row of the shard into the folder on options.jobs threads, and reports. Returns the exit status:
// 0 when every row was written or skipped, 1 when a row, the input or the clearing failed. `check`
// fails the rows whose names cannot be drawn. With `design` (--design), each row's file is its name
// (the Chinese one, else the romanised one) in that design instead of the tiles; with options.seal
// (--seal-format), its Chinese name's seal.
int runBatch(const CliOptions &options, const TileSet &faces, const RowCheck &check = {},
             const std::optional<Design> &design = std::nullopt);

} // namespace sig
