// The files the writer makes beside a file it writes (temporaries, the recovery copy of a rewrite in
// place), and clearing what writers that are gone left in a folder.
#include "export/file_writer.h"
#include "export/writer_files.h"
#include "file_writer_fixture.h"
#include "write_probe.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sig;

Q_DECLARE_METATYPE(SettledRewrite::Result)

namespace {

// Writes over the file's own bytes, keeping its inode, as an editor saving in place would.
bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class TestWriterFiles : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_folder;

    QString pathOf(const QString &name) const { return m_folder->filePath(name); }

    // x.bmp holding kOld, with a second hard link y.bmp, so that it is rewritten in place.
    bool prepareLinkedFile() const
    {
        return writeAll(pathOf(QStringLiteral("x.bmp")), kOld) &&
               ::link(QFile::encodeName(pathOf(QStringLiteral("x.bmp"))).constData(),
                      QFile::encodeName(pathOf(QStringLiteral("y.bmp"))).constData()) == 0;
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }
    void cleanup() { m_folder.reset(); }

    // The writer knows its files by their markers only; the longest target names still give names a
    // folder holds, cut at a character boundary.
    void shouldKnowItsOwnFilesByTheirMarkers_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<WriterFileKind>("kind");
        const WriterStamp here = thisWriter();
        using enum WriterFileKind;
        QTest::newRow("a temporary") << temporaryFileName("王羲之.bmp", here, 0x1ab2cd) << Temporary;
        QTest::newRow("a temporary for a 255-byte name")
            << temporaryFileName(QByteArray(251, 'n') + ".bmp", here, 1) << Temporary;
        QTest::newRow("a temporary for 84 three-byte characters")
            << temporaryFileName(QString(84, QChar(0x738B)).toUtf8() + ".png", here, 2) << Temporary;
        QTest::newRow("another kernel's temporary")
            << temporaryFileName("x.svg", {"0badc0de", 4194304}, 0xffffffff) << Temporary;
        QTest::newRow("a recovery file") << recoveryFileName(1234567) << Recovery;
        QTest::newRow("a user's file named like an old temporary") << QByteArray(".王.bmp.1ab2cd") << None;
        QTest::newRow("a user's notes") << QByteArray(".王羲之.bmp.notes") << None;
        QTest::newRow("a user's copy") << QByteArray(".李白.bmp.bak") << None;
        QTest::newRow("an output") << QByteArray("王.bmp") << None;
        QTest::newRow("not hidden") << QByteArray("x.bmp.signature-designer-tmp-0badc0de-12-ab") << None;
        QTest::newRow("capital digits") << QByteArray(".x.bmp.signature-designer-tmp-0badc0de-12-AB") << None;
        QTest::newRow("too long a random part")
            << QByteArray(".x.bmp.signature-designer-tmp-0badc0de-12-abcdefgh") << None;
        QTest::newRow("no process") << QByteArray(".x.bmp.signature-designer-tmp-0badc0de--ab") << None;
        QTest::newRow("a recovery file with letters") << QByteArray(".signature-designer-recovery-12a") << None;
    }
    void shouldKnowItsOwnFilesByTheirMarkers()
    {
        QFETCH(QByteArray, name);
        QFETCH(WriterFileKind, kind);
        QCOMPARE(writerFileKind(name), kind);
        QVERIFY(name.size() <= 255);
        QVERIFY(QString::fromUtf8(name).toUtf8() == name); // whole characters only
    }

    void shouldRemoveOnlyWhatWritersThatAreGoneLeft_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("held"); // the lock a writer at work holds
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("removed");
        const WriterStamp here = thisWriter();
        const WriterStamp elsewhere{"0badc0de", 4242}; // another kernel, whose locks may not reach this one
        QTest::newRow("a user's file named like an old temporary")
            << QByteArray(".x.bmp.1ab2cd") << false << 0 << false;
        QTest::newRow("a user's notes") << QByteArray(".x.bmp.notes") << false << 0 << false;
        QTest::newRow("a temporary whose writer is gone") << temporaryFileName("x.bmp", here, 1) << false << 0 << true;
        QTest::newRow("a temporary its writer holds") << temporaryFileName("x.bmp", here, 2) << true << 0 << false;
        QTest::newRow("a day-old temporary its writer holds")
            << temporaryFileName("x.bmp", here, 3) << true << 172800 << false;
        QTest::newRow("a temporary for a 250-byte name")
            << temporaryFileName(QByteArray(246, 'n') + ".bmp", here, 4) << false << 0 << true;
        QTest::newRow("another kernel's, an hour old")
            << temporaryFileName("x.bmp", elsewhere, 5) << false << 3600 << false;
        QTest::newRow("another kernel's, two days old")
            << temporaryFileName("x.bmp", elsewhere, 6) << false << 172800 << true;
    }
    void shouldRemoveOnlyWhatWritersThatAreGoneLeft()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, held);
        QFETCH(int, ageSeconds);
        QFETCH(bool, removed);
        const QByteArray file = QFile::encodeName(m_folder->path()) + '/' + name;
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        QVERIFY(fd >= 0);
        QVERIFY(::write(fd, "half a file", 11) == 11);
        const timespec times[2] = {{::time(nullptr) - ageSeconds, 0}, {::time(nullptr) - ageSeconds, 0}};
        QVERIFY(::futimens(fd, times) == 0);
        QVERIFY(!held || ::flock(fd, LOCK_EX) == 0);
        if (!held)
            ::close(fd);

        const ClearedFolder cleared = clearAbandonedWriterFiles(m_folder->path());

        if (held)
            ::close(fd);
        struct stat seen = {};
        QCOMPARE(::lstat(file.constData(), &seen) != 0, removed);
        QCOMPARE(cleared.temporariesRemoved, removed ? 1 : 0);
        QVERIFY(cleared.rewrites.isEmpty());
    }

    // A rewrite in place killed part-way leaves the file half new, half old, and its old bytes in a
    // recovery file beside it. Clearing the folder puts them back, unless the file was written since.
    void shouldPutBackWhatARewriteKilledPartWayLeft_data()
    {
        QTest::addColumn<bool>("writtenSince");
        QTest::addColumn<SettledRewrite::Result>("result");
        QTest::newRow("as the kill left it") << false << SettledRewrite::Result::PutBack;
        QTest::newRow("written by someone else since") << true << SettledRewrite::Result::LeftAsItIs;
    }
    void shouldPutBackWhatARewriteKilledPartWayLeft()
    {
        QFETCH(bool, writtenSince);
        QFETCH(SettledRewrite::Result, result);
        QVERIFY(prepareLinkedFile());
        QVERIFY(killedWriting(pathOf(QStringLiteral("x.bmp")), 324054, 100000));
        QCOMPARE(readAll(pathOf(QStringLiteral("x.bmp"))).size(), qsizetype(100000));
        const QStringList left = entriesOf(m_folder->path());
        QCOMPARE(left.size(), 3);
        QCOMPARE(writerFileKind(QFile::encodeName(left.constFirst())), WriterFileKind::Recovery);
        const QByteArray since = QByteArray("someone else's picture\n").repeated(10);
        if (writtenSince)
            QVERIFY(writeInPlace(pathOf(QStringLiteral("y.bmp")), since));

        const ClearedFolder cleared = clearAbandonedWriterFiles(m_folder->path());

        QCOMPARE(cleared.temporariesRemoved, 0);
        QCOMPARE(cleared.rewrites.size(), 1);
        QCOMPARE(cleared.rewrites.constFirst().fileName, QByteArray("x.bmp"));
        QCOMPARE(cleared.rewrites.constFirst().result, result);
        const QByteArray expected = writtenSince ? since : kOld;
        QVERIFY(readAll(pathOf(QStringLiteral("x.bmp"))) == expected);
        QVERIFY(readAll(pathOf(QStringLiteral("y.bmp"))) == expected);
        QCOMPARE(entriesOf(m_folder->path()), (QStringList{QStringLiteral("x.bmp"), QStringLiteral("y.bmp")}));
    }

    // A rewrite in place killed part-way leaves the file half new, half old. Whatever writes the file
    // next starts from its old bytes: a write that then fails too leaves those, one that succeeds
    // leaves its own, and either way nothing else stays in the folder.
    void shouldStartFromTheOldBytesAfterARewriteKilledPartWay_data()
    {
        QTest::addColumn<bool>("nextFails");
        QTest::newRow("the next write fails part-way too") << true;
        QTest::newRow("the next write succeeds") << false;
    }
    void shouldStartFromTheOldBytesAfterARewriteKilledPartWay()
    {
        QFETCH(bool, nextFails);
        const QString target = pathOf(QStringLiteral("x.bmp"));
        QVERIFY(prepareLinkedFile());
        QVERIFY(killedWriting(target, 324054, 100000));
        QCOMPARE(readAll(target).size(), qsizetype(100000)); // killed in the middle of the rewrite

        WriteOutcome outcome;
        {
            FileSizeLimit limit(nextFails ? 200000 : RLIM_INFINITY);
            QVERIFY(limit.active());
            outcome = WriteToFile(target, kNew);
        }

        QCOMPARE(outcome.written, !nextFails);
        QCOMPARE(outcome.oldContent, nextFails ? OldContent::Restored : OldContent::Untouched);
        const QByteArray expected = nextFails ? kOld : kNew;
        QVERIFY(readAll(target) == expected);
        QVERIFY(readAll(pathOf(QStringLiteral("y.bmp"))) == expected);
        QCOMPARE(entriesOf(m_folder->path()), (QStringList{QStringLiteral("x.bmp"), QStringLiteral("y.bmp")}));
    }

    // While the writer of a rewrite in place is at work, nobody else rewrites the file or takes its
    // recovery file; once it is gone, the old bytes go back.
    void shouldLeaveARewriteStillAtWorkAlone()
    {
        QVERIFY(prepareLinkedFile());
        QProcess writer;
        QVERIFY(stoppedWriting(writer, pathOf(QStringLiteral("x.bmp")), 324054, 100000));
        const QByteArray halfWritten = readAll(pathOf(QStringLiteral("x.bmp")));
        const QStringList left = entriesOf(m_folder->path());
        QCOMPARE(left.size(), 3);

        const WriteOutcome outcome = WriteToFile(pathOf(QStringLiteral("x.bmp")), kNew);
        const ClearedFolder whileAtWork = clearAbandonedWriterFiles(m_folder->path());

        QVERIFY(!outcome.written);
        QCOMPARE(outcome.failure, WriteFailure::WriteFailed);
        QCOMPARE(outcome.systemError, EBUSY);
        QCOMPARE(outcome.oldContent, OldContent::Untouched);
        QCOMPARE(whileAtWork.temporariesRemoved, 0);
        QVERIFY(whileAtWork.rewrites.isEmpty());
        QVERIFY(readAll(pathOf(QStringLiteral("x.bmp"))) == halfWritten);
        QCOMPARE(entriesOf(m_folder->path()), left);

        writer.kill();
        QVERIFY(writer.waitForFinished());
        const ClearedFolder afterwards = clearAbandonedWriterFiles(m_folder->path());
        QCOMPARE(afterwards.rewrites.size(), 1);
        QCOMPARE(afterwards.rewrites.constFirst().result, SettledRewrite::Result::PutBack);
        QVERIFY(readAll(pathOf(QStringLiteral("x.bmp"))) == kOld);
        QCOMPARE(entriesOf(m_folder->path()), (QStringList{QStringLiteral("x.bmp"), QStringLiteral("y.bmp")}));
    }
};

QTEST_GUILESS_MAIN(TestWriterFiles)
#include "tst_writer_files.moc"
