#pragma once

// The recovery copy that keeps a rewrite in place safe. Before the first new byte goes into the file,
// its old bytes are written to a recovery file beside it (writer_files.h names it), flushed, and given
// their name, which is then flushed too; the writer holds the recovery file locked until the rewrite
// has finished and removes it. A kill part-way thus leaves the file part-written with the recovery file
// beside it, until the next write of that file or the next clearing of the folder settles it: the old
// bytes go back when the file still holds what the killed rewrite left (the new bytes up to some point,
// the old ones after it); a file that holds its old bytes, all of the new ones, or what someone wrote
// since is left as it is. Then the recovery file goes.

#include "export/file_io.h"
#include "export/writer_files.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace sig {

// Keeps `old`, the content of the file at `path` (`file` as fstat saw it), in its recovery file.
// `bytes`, the content about to be written, are recorded (as digests) so that a later run can tell
// the file this rewrite left part-written from one written since. On success `recovery` holds the
// locked recovery file. Returns 0 or an errno: EBUSY when another writer is rewriting the file.
int keepOldBytes(const std::string &path, const struct stat &file, const QByteArray &old, const QByteArray &bytes,
                 Descriptor &recovery);

// Removes the recovery file of the file at `path` (`file` as fstat saw it), once its old bytes are
// no longer needed.
void dropOldBytes(const std::string &path, const struct stat &file);

// Before the file `file` (as lstat saw it) in `folder` (with its final slash) is written: settles the
// recovery file a writer that is gone left for it. Returns 0 (none, or settled), EBUSY while a writer
// is rewriting it, or the errno that stopped its old bytes from going back.
int settleEarlierRewrite(const std::string &folder, const struct stat &file);

// Settles the recovery file `name` in `folder` (with its final slash) if its writer is gone. Nothing
// when the writer is at work (`atWork` then says so) or the file is not a recovery file to be read.
std::optional<SettledRewrite> settleRecoveryFile(const std::string &folder, const QByteArray &name, bool &atWork);

} // namespace sig
