#include "export/file_writer.h"
#include "file_writer_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace sig;

namespace {

// A 128 KiB tmpfs, which only root may mount (and not in every container).
class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=128k,mode=0777") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Lets root, until destroyed, be refused what any user without rights is refused: the effective user
// and group become nobody's. Anyone else is refused already and is left as they are.
class AsAnotherUser
{
public:
    AsAnotherUser()
    {
        m_switched = ::geteuid() == 0 && ::setegid(65534) == 0;
        m_switched = m_switched && ::seteuid(65534) == 0;
    }
    ~AsAnotherUser()
    {
        if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
            std::abort(); // the rest of the tests would run without root's rights and mean nothing
    }
    AsAnotherUser(const AsAnotherUser &) = delete;
    AsAnotherUser &operator=(const AsAnotherUser &) = delete;
    bool refusable() const { return m_switched || ::geteuid() != 0; }

private:
    bool m_switched = false;
};

} // namespace

class TestFileWriter : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_folder;

    QString pathOf(const QString &name) const { return m_folder->filePath(name); }

    // A character device to aim at. Root gets a null device node of its own in the test folder, so
    // that a writer which wrongly replaced it could never take the system's /dev/null with it; anyone
    // else cannot replace /dev/null anyway.
    QString nullDevice() const
    {
        const QString own = pathOf(QStringLiteral("null"));
        if (geteuid() == 0 && ::mknod(QFile::encodeName(own).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            return own;
        return QStringLiteral("/dev/null");
    }

    // Makes what `setup` names in the test folder; `target` is the name to write to.
    bool prepare(const QString &setup, QString &target) const
    {
        target = pathOf(QStringLiteral("x.bmp"));
        const QByteArray name = QFile::encodeName(target);
        if (setup == QLatin1String("no name"))
            target.clear();
        if (setup == QLatin1String("no name") || setup == QLatin1String("a new file"))
            return true;
        if (setup == QLatin1String("a loop of links"))
            return ::symlink(name.constData(), name.constData()) == 0;
        if (setup == QLatin1String("below a file")) {
            target = pathOf(QStringLiteral("file.bmp/x.bmp"));
            return writeAll(pathOf(QStringLiteral("file.bmp")), kOld);
        }
        if (setup == QLatin1String("in a read-only folder")) {
            target = pathOf(QStringLiteral("read-only/x.bmp"));
            const QByteArray folder = QFile::encodeName(pathOf(QStringLiteral("read-only")));
            return ::mkdir(folder.constData(), 0755) == 0 && writeAll(target, kOld) &&
                   ::chmod(QFile::encodeName(target).constData(), 0666) == 0 && ::chmod(folder.constData(), 0555) == 0;
        }
        if (setup == QLatin1String("a folder that may not be searched")) {
            target = pathOf(QStringLiteral("locked/x.bmp"));
            return ::mkdir(QFile::encodeName(pathOf(QStringLiteral("locked"))).constData(), 0) == 0;
        }
        // The rest start from an old file: read-only, write-only or not, with a second link or not.
        const mode_t mode = setup.startsWith(QLatin1String("read-only"))    ? 0444
                            : setup.startsWith(QLatin1String("write-only")) ? 0222
                                                                            : 0666;
        const QByteArray other = QFile::encodeName(pathOf(QStringLiteral("y.bmp")));
        const bool secondLink = setup.endsWith(QLatin1String("second link"));
        return writeAll(target, kOld) && ::chmod(name.constData(), mode) == 0 &&
               (!secondLink || ::link(name.constData(), other.constData()) == 0);
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }
    void cleanup() { m_folder.reset(); }

    void shouldRefuseWhatIsNotARegularFileAndLeaveIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("symbolic link to a FIFO") << QStringLiteral("link to fifo");
        QTest::newRow("symbolic link to a character device") << QStringLiteral("link to a device");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void shouldRefuseWhatIsNotARegularFileAndLeaveIt()
    {
        QFETCH(QString, kind);
        const QString name = pathOf(QStringLiteral("x.bmp"));
        const QString fifo = pathOf(kind == QStringLiteral("fifo") ? QStringLiteral("x.bmp") : QStringLiteral("p"));
        if (kind.contains(QStringLiteral("fifo")))
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0666) == 0);
        if (kind == QStringLiteral("link to fifo"))
            QVERIFY(QFile::link(fifo, name));
        if (kind == QStringLiteral("link to a device"))
            QVERIFY(QFile::link(nullDevice(), name));
        if (kind == QStringLiteral("folder"))
            QVERIFY(QDir().mkdir(name));
        const struct stat nameBefore = statOf(name, false);
        const struct stat targetBefore = statOf(name);
        const QStringList before = entriesOf(m_folder->path());

        const WriteOutcome outcome = WriteToFile(name, kNew);

        QVERIFY(!outcome.written);
        QCOMPARE(outcome.failure, WriteFailure::NotRegularFile);
        QCOMPARE(outcome.systemError, 0);
        const struct stat nameAfter = statOf(name, false);
        const struct stat targetAfter = statOf(name);
        QCOMPARE(nameAfter.st_mode, nameBefore.st_mode);
        QCOMPARE(nameAfter.st_ino, nameBefore.st_ino);
        QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
        QCOMPARE(targetAfter.st_ino, targetBefore.st_ino);
        QCOMPARE(targetAfter.st_rdev, targetBefore.st_rdev);
        QCOMPARE(entriesOf(m_folder->path()), before);
    }

    // Root replaces another user's file through a link to it: the link stays a link, and the file
    // keeps its owner, group and mode.
    void shouldKeepOwnerGroupAndModeOfAnotherUsersFile_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("the file itself") << false;
        QTest::newRow("through a symbolic link") << true;
    }
    void shouldKeepOwnerGroupAndModeOfAnotherUsersFile()
    {
        QFETCH(bool, throughLink);
        if (geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const QString file = pathOf(QStringLiteral("theirs.bmp"));
        const QString link = pathOf(QStringLiteral("mine.bmp"));
        QVERIFY(writeAll(file, kOld));
        QVERIFY(::chown(QFile::encodeName(file).constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
        QVERIFY(QFile::link(file, link));
        const QStringList before = entriesOf(m_folder->path());

        const WriteOutcome outcome = WriteToFile(throughLink ? link : file, kNew);

        QVERIFY2(outcome.written, whyNot(outcome).constData());
        QCOMPARE(readAll(file), kNew);
        QVERIFY(S_ISLNK(statOf(link, false).st_mode));
        QCOMPARE(QFile::symLinkTarget(link), file);
        const struct stat after = statOf(file);
        QCOMPARE(after.st_uid, uid_t(65534));
        QCOMPARE(after.st_gid, gid_t(65534));
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(entriesOf(m_folder->path()), before);
    }

    void shouldKeepBothHardLinksOfAFileIdentical()
    {
        const QString first = pathOf(QStringLiteral("first.bmp"));
        const QString second = pathOf(QStringLiteral("second.bmp"));
        QVERIFY(writeAll(first, kOld));
        QVERIFY(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) == 0);
        const ino_t inode = statOf(first).st_ino;

        const WriteOutcome outcome = WriteToFile(first, kNew);

        QVERIFY2(outcome.written, whyNot(outcome).constData());
        QCOMPARE(readAll(first), kNew);
        QCOMPARE(readAll(second), kNew);
        QCOMPARE(statOf(first).st_ino, inode);
        QCOMPARE(statOf(second).st_ino, inode);
        QCOMPARE(statOf(first).st_nlink, nlink_t(2));
        QCOMPARE(entriesOf(m_folder->path()), (QStringList{QStringLiteral("first.bmp"), QStringLiteral("second.bmp")}));
    }

    // A new file gets the mode any program's new file gets: 0666 less the umask.
    void shouldCreateANewFileWithTheUsualMode()
    {
        const mode_t kept = ::umask(027);
        const WriteOutcome outcome = WriteToFile(pathOf(QStringLiteral("new.bmp")), kNew);
        ::umask(kept);
        QVERIFY2(outcome.written, whyNot(outcome).constData());
        QCOMPARE(readAll(pathOf(QStringLiteral("new.bmp"))), kNew);
        QCOMPARE(statOf(pathOf(QStringLiteral("new.bmp"))).st_mode & 07777, mode_t(0640));
        QCOMPARE(entriesOf(m_folder->path()), QStringList{QStringLiteral("new.bmp")});
    }

    void shouldFollowADanglingLinkToCreateItsTarget()
    {
        const QString link = pathOf(QStringLiteral("link.bmp"));
        QVERIFY(QFile::link(QStringLiteral("made.bmp"), link)); // relative to the link's folder
        const WriteOutcome outcome = WriteToFile(link, kNew);
        QVERIFY2(outcome.written, whyNot(outcome).constData());
        QVERIFY(S_ISLNK(statOf(link, false).st_mode));
        QCOMPARE(readAll(pathOf(QStringLiteral("made.bmp"))), kNew);
    }

    // The disk fills part-way: the old file stays as it was, nothing else is left behind, and the
    // outcome names the cause. A file with a second link is written in place and then put back.
    void shouldKeepTheOldFileWhenTheDiskFillsPartWay_data()
    {
        QTest::addColumn<bool>("smallDisk");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("tmpfs, replaced") << true << false;
        QTest::newRow("tmpfs, written in place") << true << true;
        QTest::newRow("file size limit, replaced") << false << false;
        QTest::newRow("file size limit, written in place") << false << true;
    }
    void shouldKeepTheOldFileWhenTheDiskFillsPartWay()
    {
        QFETCH(bool, smallDisk);
        QFETCH(bool, inPlace);
        const QString folder = pathOf(QStringLiteral("disk"));
        QVERIFY(QDir().mkdir(folder));
        SmallDisk disk(folder);
        if (smallDisk && !disk.mounted())
            QSKIP("no tmpfs can be mounted here (needs root outside a locked-down container)");
        const QString target = folder + QStringLiteral("/old.bmp");
        QVERIFY(writeAll(target, kOld));
        if (inPlace)
            QVERIFY(::link(QFile::encodeName(target).constData(),
                           QFile::encodeName(folder + QStringLiteral("/other.bmp")).constData()) == 0);
        const QStringList before = entriesOf(folder);

        WriteOutcome outcome;
        {
            FileSizeLimit limit(smallDisk ? RLIM_INFINITY : 100000);
            QVERIFY(limit.active());
            outcome = WriteToFile(target, kNew);
        }

        QVERIFY(!outcome.written);
        QCOMPARE(outcome.failure, WriteFailure::WriteFailed);
        QCOMPARE(outcome.systemError, smallDisk ? ENOSPC : EFBIG);
        QCOMPARE(outcome.oldContent, inPlace ? OldContent::Restored : OldContent::Untouched);
        QCOMPARE(outcome.restoreError, 0);
        QCOMPARE(readAll(target), kOld);
        QCOMPARE(entriesOf(folder), before);
    }

    // Each way a write fails is named by its kind and the system's error, with what became of the old
    // file; nothing is left behind, and whatever was there keeps its bytes unless the outcome says not.
    void shouldNameWhatFailed_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("fileSizeLimit"); // 0 for none
        QTest::addColumn<WriteFailure>("failure");
        QTest::addColumn<int>("error");
        QTest::addColumn<OldContent>("oldContent");
        QTest::addColumn<int>("restoreError");
        using enum WriteFailure;
        const OldContent untouched = OldContent::Untouched;
        QTest::newRow("no file name") << "no name" << 0 << NoFileName << 0 << OldContent::None << 0;
        QTest::newRow("nothing to write") << "old file" << 0 << NothingToWrite << 0 << untouched << 0;
        QTest::newRow("a loop of links") << "a loop of links" << 0 << CannotLookUp << ELOOP << untouched << 0;
        QTest::newRow("below a file") << "below a file" << 0 << CannotLookUp << ENOTDIR << untouched << 0;
        QTest::newRow("a folder that may not be searched")
            << "a folder that may not be searched" << 0 << CannotLookUp << EACCES << untouched << 0;
        QTest::newRow("a read-only file") << "read-only file" << 0 << OpenForWritingRefused << EACCES << untouched << 0;
        QTest::newRow("a write-only file with a second link")
            << "write-only file, second link" << 0 << CannotReadOldContent << EACCES << untouched << 0;
        QTest::newRow("a new file past the size limit")
            << "a new file" << 100000 << WriteFailed << EFBIG << OldContent::None << 0;
        // Before a rewrite in place, the old bytes are kept beside the file; where that cannot be
        // done, nothing is written. Here the limit is below the old file's size.
        QTest::newRow("a second link, the old file over the size limit")
            << "old file, second link" << 1000 << CannotKeepOldCopy << EFBIG << untouched << 0;
        QTest::newRow("a file in a folder that takes no new file")
            << "in a read-only folder" << 0 << CannotKeepOldCopy << EACCES << untouched << 0;
    }
    void shouldNameWhatFailed()
    {
        QFETCH(QString, setup);
        QFETCH(int, fileSizeLimit);
        QFETCH(WriteFailure, failure);
        QFETCH(int, error);
        QFETCH(OldContent, oldContent);
        QFETCH(int, restoreError);
        QString target;
        QVERIFY(prepare(setup, target));
        QVERIFY(::chmod(QFile::encodeName(m_folder->path()).constData(), 0777) == 0); // nobody writes here too
        const QByteArray oldBytes = readAll(target);
        const QStringList before = entriesOf(m_folder->path());

        WriteOutcome outcome;
        {
            AsAnotherUser refused;
            QVERIFY(refused.refusable());
            FileSizeLimit limit(fileSizeLimit > 0 ? rlim_t(fileSizeLimit) : RLIM_INFINITY);
            QVERIFY(limit.active());
            outcome = WriteToFile(target, failure == WriteFailure::NothingToWrite ? QByteArray() : kNew);
        }
        ::chmod(QFile::encodeName(pathOf(QStringLiteral("locked"))).constData(), 0700); // so it can be removed
        ::chmod(QFile::encodeName(pathOf(QStringLiteral("read-only"))).constData(), 0755);
        const QStringList inReadOnly = entriesOf(pathOf(QStringLiteral("read-only")));

        QVERIFY(!outcome.written);
        QCOMPARE(outcome.failure, failure);
        QCOMPARE(outcome.systemError, error);
        QCOMPARE(outcome.oldContent, oldContent);
        QCOMPARE(outcome.restoreError, restoreError);
        QCOMPARE(entriesOf(m_folder->path()), before);
        if (setup == QLatin1String("in a read-only folder"))
            QCOMPARE(inReadOnly, QStringList{QStringLiteral("x.bmp")});
        if (oldContent != OldContent::RestoreFailed)
            QCOMPARE(readAll(target), oldBytes);
    }

    // Asked not to replace, the writer leaves whatever has the name alone, however it got there, and
    // follows no link; a name nothing has gets the file.
    void shouldLeaveATakenNameAloneWhenAskedNotToReplace_data()
    {
        QTest::addColumn<QString>("there");
        QTest::newRow("nothing") << QStringLiteral("nothing");
        QTest::newRow("a file") << QStringLiteral("file");
        QTest::newRow("a symbolic link to a file") << QStringLiteral("link");
        QTest::newRow("a dangling symbolic link") << QStringLiteral("dangling link");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
    }
    void shouldLeaveATakenNameAloneWhenAskedNotToReplace()
    {
        QFETCH(QString, there);
        const QString name = pathOf(QStringLiteral("x.bmp"));
        const QString linked = pathOf(QStringLiteral("linked.bmp"));
        if (there == QLatin1String("file") || there == QLatin1String("link"))
            QVERIFY(writeAll(there == QLatin1String("file") ? name : linked, kOld));
        if (there.contains(QLatin1String("link")))
            QVERIFY(QFile::link(QStringLiteral("linked.bmp"), name));
        if (there == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(name));
        if (there == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0666) == 0);
        const struct stat before = statOf(name, false);
        const QStringList entries = entriesOf(m_folder->path());

        const WriteOutcome outcome = WriteToFile(name, kNew, {.replaceExisting = false, .followLinks = false});

        if (there == QLatin1String("nothing")) {
            QVERIFY2(outcome.written, whyNot(outcome).constData());
            QCOMPARE(readAll(name), kNew);
            QCOMPARE(entriesOf(m_folder->path()), QStringList{QStringLiteral("x.bmp")});
            return;
        }
        QVERIFY(!outcome.written);
        QCOMPARE(outcome.failure, WriteFailure::AlreadyExists);
        QCOMPARE(outcome.systemError, EEXIST);
        QCOMPARE(outcome.oldContent, OldContent::Untouched);
        QCOMPARE(statOf(name, false).st_ino, before.st_ino);
        QCOMPARE(statOf(name, false).st_mode, before.st_mode);
        QCOMPARE(entriesOf(m_folder->path()), entries);
        if (there == QLatin1String("file") || there == QLatin1String("link"))
            QCOMPARE(readAll(there == QLatin1String("file") ? name : linked), kOld);
        QCOMPARE(QFileInfo::exists(linked), there == QLatin1String("link")); // a dangling link made nothing
    }

    // Not following links, the writer replaces a link at the name itself: what the link led to, in
    // the folder or out of it, stays as it was.
    void shouldReplaceALinkItselfWhenNotFollowingLinks_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("a link to a file") << false;
        QTest::newRow("a dangling link") << true;
    }
    void shouldReplaceALinkItselfWhenNotFollowingLinks()
    {
        QFETCH(bool, dangling);
        const QString name = pathOf(QStringLiteral("x.bmp"));
        const QString linked = pathOf(QStringLiteral("linked.bmp"));
        if (!dangling)
            QVERIFY(writeAll(linked, kOld));
        QVERIFY(QFile::link(QStringLiteral("linked.bmp"), name));

        const WriteOutcome outcome = WriteToFile(name, kNew, {.replaceExisting = true, .followLinks = false});

        QVERIFY2(outcome.written, whyNot(outcome).constData());
        QVERIFY(S_ISREG(statOf(name, false).st_mode));
        QCOMPARE(readAll(name), kNew);
        QCOMPARE(QFileInfo::exists(linked), !dangling);
        if (!dangling)
            QCOMPARE(readAll(linked), kOld);
    }

    void shouldReportAMissingFolderAndCreateNothing()
    {
        const WriteOutcome outcome = WriteToFile(pathOf(QStringLiteral("missing/x.bmp")), kNew);
        QVERIFY(!outcome.written);
        QCOMPARE(outcome.failure, WriteFailure::CannotCreateTemporary);
        QCOMPARE(outcome.systemError, ENOENT);
        QCOMPARE(outcome.oldContent, OldContent::None);
        QVERIFY(entriesOf(m_folder->path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "tst_file_writer.moc"
