#pragma once

#include <QString>

namespace sig {

// The family that fontconfig's configuration puts in the place of `family`, as the toolkit resolves a
// name it is asked about (QFontDatabase::hasFamily): the first family once the configuration's rules
// are applied, which is `family` itself unless a rule puts another before it. Asking fontconfig takes
// a pass over all of its rules (about a million instructions a name), and the program asks about the
// same few names at every start, so the answers are kept in the user's cache folder, with the font
// system's stamps (fontSystemStamps) and the toolkit's version, and asked again when those change.
// Where nothing can be kept, every answer is asked for. Safe from any thread.
QString familyAliasOf(const QString &family);

} // namespace sig
