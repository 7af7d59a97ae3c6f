#pragma once

#include <QString>

namespace sig {

struct CliOptions;

// --list-faces: the gallery's faces, one a line, "family<TAB>kind<TAB>file<TAB>licence": the faces that
// draw every character of the Chinese name, then those that draw the English one and are not listed
// already (each face once); with neither name, every bundled face. The kind is the command line's word
// ("cao", "script", "other"), the file the bundled or installed one (empty when none is known), the
// licence "OFL-1.1" for a bundled face and "unknown" for an installed one. Needs the application object.
QString faceListText(const CliOptions &options);

} // namespace sig
