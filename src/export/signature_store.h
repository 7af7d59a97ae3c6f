#pragma once

#include "export/file_writer.h"
#include "model/signature_file.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace sig {

// What the store asks of the disk, so that tests can play what a real disk cannot show them (a file
// the user may not read, when the tests run as root). Paths are whole; errors are errnos.
class SignatureDisk
{
public:
    virtual ~SignatureDisk() = default;

    struct Item
    {
        QString name;      // in the folder
        bool regular = false; // a regular file (after links), not a folder or anything else
        QDateTime modified;
    };
    // The folder's items; none when it does not exist (nothing has been saved yet) or cannot be read.
    virtual std::vector<Item> list(const QString &folder) = 0;

    struct Read
    {
        QByteArray bytes;
        int systemError = 0;   // the file could not be opened or read
        bool notRegular = false; // a folder, FIFO, device: not opened for reading
        bool tooLarge = false; // above the cap: refused without reading it all
    };
    virtual Read read(const QString &path, qint64 cap) = 0;
    // The program's atomic write (WriteToFile).
    virtual WriteOutcome write(const QString &path, const QByteArray &bytes, WritePolicy policy) = 0;
    // 0 or the errno of removing the file (a folder is not removed: EISDIR).
    virtual int remove(const QString &path) = 0;
    // Makes the folder and its parents; 0 or an errno.
    virtual int makeFolder(const QString &folder) = 0;
};

// The real disk.
std::unique_ptr<SignatureDisk> realSignatureDisk();

// Why a listed file cannot be used.
enum class EntryProblem {
    None,
    CannotRead,    // the system refused (systemError: EACCES, EIO …)
    NotRegularFile, // a folder (or FIFO, device) named like a signature file
    TooLarge,      // above kMaxSignatureFileBytes: not read
    BadContent,    // read, but not a signature this program can use (content says why)
};

// One file of the folder.
struct StoreEntry
{
    QString fileName; // in the store's folder
    QString title;    // the signature's title; for an unreadable file, its file name without suffix
    QDateTime modified;
    std::optional<SavedSignature> signature; // set exactly when problem is None
    EntryProblem problem = EntryProblem::None;
    int systemError = 0;
    SignatureFileError content = SignatureFileError::None;
    QString detail;   // decodeSignatureFile's detail
    int version = 0;  // a later file's version
    bool readable() const { return problem == EntryProblem::None; }
};

// What a save, replace or remove did. A refused replace writes nothing (refusedUnreadable).
struct StoreResult
{
    WriteOutcome outcome;
    QString fileName;               // the file written or removed
    bool refusedUnreadable = false; // replace: the file on disk is no readable signature now
    bool done() const { return outcome.written && !refusedUnreadable; }
};

// The folder of saved signatures ("我的签名"): one file a signature, named after its title, suffix
// kSignatureFileSuffix. Nothing here ever replaces a file it did not read as a signature just before.
inline constexpr char kSignatureFileSuffix[] = ".signature.json";

class SignatureStore
{
public:
    // `folder` is made on the first save. The disk is the real one unless a test gives another.
    explicit SignatureStore(QString folder, std::unique_ptr<SignatureDisk> disk = realSignatureDisk());

    const QString &folder() const { return m_folder; }
    // Every file with the suffix (not hidden), newest first; unreadable ones listed with the reason.
    std::vector<StoreEntry> list() const;
    // A new file named from `title` (characters a file name cannot hold become `_`, `-2`, `-3` … added
    // while a name is taken); never replaces anything, even a file made meanwhile.
    StoreResult save(const QString &title, const SignatureArt &art, const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The opened signature changed: its file rewritten atomically, same title. Refused (nothing
    // written) when the file is no readable signature any more.
    StoreResult replace(const StoreEntry &entry, const SignatureArt &art,
                        const QDateTime &now = QDateTime::currentDateTimeUtc());
    StoreResult remove(const StoreEntry &entry);

private:
    StoreEntry readEntry(const SignatureDisk::Item &item) const;
    QString pathOf(const QString &fileName) const;

    QString m_folder;
    std::unique_ptr<SignatureDisk> m_disk;
};

// The program's folder: QStandardPaths::AppDataLocation + "/signatures".
QString defaultSignaturesFolder();
// The file name `title` is first offered (without "-2" …): file-name-safe, at most 150 UTF-8 bytes
// before the suffix, "签名" when nothing is left.
QString signatureFileStem(const QString &title);

} // namespace sig
