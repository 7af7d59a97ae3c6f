#pragma once

#include "export/file_writer.h"

#include <QString>

namespace sig {

// Why a file was not written, in the window's words: the program's own in Chinese, the system's error
// text in the language of the user's locale. Empty for a written file. What the saving warnings and
// their tests read, so the wording must stay as it is.
QString describeWriteFailure(const WriteOutcome &outcome);

} // namespace sig
