#pragma once

#include <QByteArray>
#include <QHash>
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

// The kept answers: the key they were asked under (a hash of the stamps and the toolkit's version)
// and each family's alias.
struct KeptAliases
{
    QByteArray key;
    QHash<QString, QString> byFamily;
};

// The answers kept in the file at `path`, or none when its key is not `key` or it is not such a file:
// the key on the first line, then one "family<TAB>alias" line each, UTF-8.
KeptAliases readKeptAliases(const QString &path, const QByteArray &key);
// Writes `aliases` to `path` whole (a new file put in its place); false when it could not.
bool writeKeptAliases(const QString &path, const KeptAliases &aliases);

} // namespace sig
