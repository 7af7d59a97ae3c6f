#pragma once

#include "export/file_writer.h"

#include <QString>

namespace sig {

// Why a file was not written, in short plain English for the command line, the system's error text
// included as the C locale words it, whatever the user's locale: the rest of the line is English.
// Empty for a written file. It follows "cannot write FILE: ", so it does not repeat that.
QString describeWriteFailureInEnglish(const WriteOutcome &outcome);

// The system's text for an errno, as the C locale words it.
QString systemErrorInEnglish(int error);

} // namespace sig
