#pragma once

#include <QByteArray>
#include <QString>

namespace sig {

// What stopped a write. The writer only says what happened; the window and the command line each
// word it in their own language (ui/write_failure_text.h, cli/write_failure_text.h).
enum class WriteFailure {
    None,                  // written
    NoFileName,            // the name is empty
    NothingToWrite,        // the bytes are empty
    CannotLookUp,          // what the name leads to could not be found out: a loop of links, a folder
                           // on the way that is no folder or may not be searched (systemError says)
    NotRegularFile,        // a FIFO, a device, a folder: refused and left alone
    OpenForWritingRefused, // the existing file may not be written (EACCES, EROFS, ETXTBSY, ...)
    CannotCreateTemporary, // a new file: nothing could be created beside it (a missing folder, ...)
    CannotReadOldContent,  // a rewrite in place: the old bytes could not be read, so none were written
    WriteFailed,           // writing, flushing or renaming failed part-way; oldContent says what is left
    AlreadyExists,         // asked not to replace: the name was taken (by a file, a link, a folder ...)
                           // before the new file could have it; that is left alone (systemError EEXIST)
    CannotKeepOldCopy,     // a rewrite in place: no copy of the old bytes could be kept beside the file
                           // first (a folder that takes no new file, a full disk ...), so none were written
};

// What became of the file the name led to before the write, once a write has failed.
enum class OldContent {
    Untouched,     // whatever was there is as it was
    None,          // there was no file: a new one was to be made, and none is left
    Restored,      // a rewrite in place failed part-way and the old bytes were put back
    RestoreFailed, // ... and putting them back failed too (restoreError says why): the file is incomplete
};

struct WriteOutcome
{
    bool written = false;
    WriteFailure failure = WriteFailure::None; // None exactly when written
    int systemError = 0;                       // the errno behind `failure`; 0 when the system had no part
    OldContent oldContent = OldContent::Untouched;
    int restoreError = 0; // the errno that stopped putting the old bytes back (OldContent::RestoreFailed)
};

// Writes `bytes` as the whole new content of the file `fileName` names, after following symbolic
// links to the file itself (unless the policy says not to). Whatever happens, either every byte is on
// the disk or the old content stands (or, where even putting it back failed, the outcome says so),
// and no temporary file remains.
//  - A name that leads to anything but a regular file (a FIFO, a device, a folder) is refused and
//    left alone; an empty name or empty bytes write nothing.
//  - A file the user may not write is refused, as it would be by any other program.
//  - Otherwise the bytes go to a temporary file in the same folder, which is flushed to the disk and
//    then renamed over the target, taking the old file's owner, group and mode.
//  - Where that cannot keep the file as it was (the owner or group cannot be given to the new file,
//    the file has other hard links, or the folder takes no new file), the file is rewritten in place:
//    its old bytes are read and kept in a recovery file beside it first, then put back if the writing
//    fails part-way. Where no recovery file can be made (the folder takes no new file), nothing is
//    written: CannotKeepOldCopy. A file another process is rewriting in place right now is refused
//    (WriteFailed, EBUSY).
// What a kill part-way leaves (writer_files.h names the files): of a new or replaced file, the old
// state and at most one temporary file beside it, which a batch into that folder removes; of a
// rewrite in place, the file part-written and its recovery file, from which the next write of that
// file, or the next batch into that folder, puts the old bytes back.
struct WritePolicy
{
    // False: whatever has the name (a file, a link, a folder ...) is left alone, AlreadyExists, even
    // when it appears while the new file is being written: the name is taken only while it is free.
    bool replaceExisting = true;
    // False: a symbolic link at the name is what is there, to be replaced itself (or left alone), and
    // nothing is ever written where it leads.
    bool followLinks = true;
};

WriteOutcome WriteToFile(const QString &fileName, const QByteArray &bytes, WritePolicy policy = {});

} // namespace sig
