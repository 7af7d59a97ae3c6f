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
// links to the file itself. Whatever happens, either every byte is on the disk or the old content
// stands (or, where even putting it back failed, the outcome says so), and no temporary file remains.
//  - A name that leads to anything but a regular file (a FIFO, a device, a folder) is refused and
//    left alone; an empty name or empty bytes write nothing.
//  - A file the user may not write is refused, as it would be by any other program.
//  - Otherwise the bytes go to a temporary file in the same folder, which is flushed to the disk and
//    then renamed over the target, taking the old file's owner, group and mode.
//  - Where that cannot keep the file as it was (the folder is not writable, the owner or group cannot
//    be given to the new file, or the file has other hard links), the file is rewritten in place: its
//    old bytes are read first and put back if the writing fails part-way.
WriteOutcome WriteToFile(const QString &fileName, const QByteArray &bytes);

// The name (no folder) of the file a temporary file of WriteToFile is for, when `fileName` is one:
// a dot, the target's name, a dot and one to seven base-36 digits. Empty for any other name. A
// process killed between writing and renaming leaves such a file; the next run may remove it.
QString temporaryFileTarget(const QString &fileName);

} // namespace sig
