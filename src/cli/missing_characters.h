#pragma once

#include "model/tile_job.h"

#include <QList>
#include <QStringList>

namespace sig {

// What the command line says about characters that no installed font can draw (the window shows them as
// boxes): one line for each group of tiles whose names lack the same characters, in tile order, such as
// "tiles 1, 2, 3, 4: no installed font can draw U+10FFFD (...)". Empty when every character can be
// drawn. `tile` is the --tile choice (0 for the sheet), which numbers the jobs. Asked only once the fonts
// are loaded as the output draws with them, since they decide what can be drawn.
QStringList missingCharacterLines(const QList<TileJob> &jobs, int tile);
// The same from each job's undrawable characters found already (undrawableCharacters), in job order.
QStringList missingCharacterLines(const QList<QList<char32_t>> &missingByJob, int tile);

} // namespace sig
