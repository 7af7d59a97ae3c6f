#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace sig {

// The files WriteToFile makes beside the file it writes, and clearing those that a killed writer left.
//
// A temporary file holds the new bytes until they are complete and renamed onto the target:
//     .<target>.signature-designer-tmp-<boot>-<pid>-<random>
// <target> is the target's name, cut at a character boundary where the whole would pass 255 bytes;
// <boot> is 8 hex digits of the running kernel's boot id; <pid> the writer's process id; <random>
// one to seven base-36 digits. A recovery file keeps a file's old bytes while the file is rewritten
// in place (see WriteToFile):
//     .signature-designer-recovery-<inode>
// a short text header naming the file, then its old bytes. Only names with these markers are ever
// taken for the writer's: a user's file (".王羲之.bmp.bak") is never one.
//
// A writer locks (flock) each of its files as it makes it, and holds the lock until the file has been
// renamed or removed: a free lock means a writer that is gone. (Clearing takes the lock before it
// removes a file; a writer that finds its new file locked or removed in the moment before it locked
// it makes another.) A file of a writer that is gone (the lock is free and the writer ran on this
// boot of this kernel, or, where a lock may not tell, the file is more than a day old) may be
// cleared; one of a writer at work never is.

enum class WriterFileKind { None, Temporary, Recovery };

// What a file of the name `name` (no folder) is.
WriterFileKind writerFileKind(const QByteArray &name);

// Who makes a temporary file: the running kernel's boot (8 hex digits) and the process.
struct WriterStamp
{
    QByteArray boot;
    qint64 pid = 0;
};
WriterStamp thisWriter();

// The name (no folder) of a temporary file for the target named `target` (no folder).
QByteArray temporaryFileName(const QByteArray &target, const WriterStamp &writer, quint32 random);

// The name (no folder) of the recovery file of the file with inode `inode` in the same folder.
QByteArray recoveryFileName(quint64 inode);

// What clearing a folder did with a recovery file whose writer is gone.
struct SettledRewrite
{
    enum class Result {
        PutBack,    // the file was left part-written, and its old bytes are back
        LeftAsItIs, // the file holds its old bytes, all of the new ones or what was written since; or it has gone
        Failed,     // putting the old bytes back failed (error says why); the recovery file stays
    };
    QByteArray fileName;     // the file it was for, in the folder
    QByteArray recoveryFile; // the recovery file, in the folder
    Result result = Result::LeftAsItIs;
    int error = 0;
};

struct ClearedFolder
{
    int temporariesRemoved = 0;
    QList<SettledRewrite> rewrites;
};

// Removes the temporary files of writers that are gone from `folder`, and settles their recovery
// files: a file still part-written gets its old bytes back, then the recovery file goes.
ClearedFolder clearAbandonedWriterFiles(const QString &folder);

} // namespace sig
