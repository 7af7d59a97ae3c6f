#pragma once

#include <QString>
#include <QStringView>

namespace sig {

// `text` with every control character written as an escape: \n, \r, \t, \x1B for the C0 and C1 controls
// and DEL, \u202E for the line separators and the bidirectional controls. A value the user gave (an
// option's value, a file name, a name read from a list) is repeated in messages on a terminal; as
// typed, an escape sequence in it would recolour, move or rewrite what the terminal shows. Everything
// else, Chinese included, is left as it is.
QString escapedControls(QStringView text);

// Writes "signature-designer: MESSAGE" and a line end to standard error, the message's control
// characters escaped: every line the command line says goes through here or through BatchReport.
void printError(const QString &message);

} // namespace sig
