// Batches of the command line, run as a separate process on CSV files.
#include "model/tile_catalogue.h"
#include "fonts/face_catalogue.h"
#include "cli_fixture.h"
#include "export/image_export.h"
#include "export_fixture.h"
#include "render/tile_renderer.h"
#include "write_probe.h"

#include "app/globals.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <unistd.h>

using namespace sig;

namespace {

QStringList batchArguments(const QString &csv, const QString &folder, const QStringList &more = {})
{
    return QStringList{QStringLiteral("--batch"), csv, QStringLiteral("--output-dir"), folder} + more;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The sheet of these names; `faces` replaces the faces of some tiles, by tile number.
QByteArray expectedSheet(const QString &chinese, const QString &english, ExportFormat format = ExportFormat::Bmp,
                         const QHash<int, QString> &faces = {})
{
    QList<TileJob> jobs;
    for (int k = 1; k <= 6; ++k)
        jobs.append(tileJob(k, QString::fromUtf16(DefaultTileCaptions[std::size_t(k - 1)]),
                            faces.value(k, QString::fromUtf16(DefaultTileFonts[std::size_t(k - 1)])), chinese,
                            english));
    return exportBytes(jobs, true, asPreview(format, 1));
}

// What a terminal shows while a shell command line runs in it (the program's standard error is the
// terminal), or nothing when script(1) is missing.
QString seenOnATerminal(const QString &commandLine, const QString &folder)
{
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        return {};
    QProcess terminal;
    terminal.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PROGRAM"), QStringLiteral(SIGNATURE_PROGRAM));
    environment.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/bash")); // for <(...)
    terminal.setProcessEnvironment(environment);
    terminal.start(script, {QStringLiteral("-qec"), commandLine, QStringLiteral("/dev/null")});
    if (!terminal.waitForFinished(120000))
        terminal.kill();
    return QString::fromUtf8(terminal.readAllStandardOutput());
}

// Rows of `distinct` names over and over, so that numbered names fall into both halves of a shard.
QByteArray manyRows(int rows, int distinct)
{
    const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    const QString given = QStringLiteral("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超霞");
    QByteArray csv;
    for (int i = 0; i < rows; ++i) {
        const int k = i % distinct;
        const QString name = QString(surnames[k % surnames.size()]) + given[(k / surnames.size()) % given.size()];
        csv += (name + QStringLiteral(",Row %1\n").arg(i)).toUtf8();
    }
    return csv;
}

// Name -> bytes of every file in a folder.
QHash<QString, QByteArray> contents(const QString &folder)
{
    QHash<QString, QByteArray> files;
    for (const QString &name : filesIn(folder))
        files.insert(name, fileBytes(QDir(folder).filePath(name)));
    return files;
}

// The environment runCli gives the program: no display, which the command line must not use.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

// Runs the program as runCli does, in a process that may write files of at most `limit` bytes: the
// write that crosses it ends the process with SIGXFSZ, as a kill part-way through a write would.
// True when it ended so.
bool killedAtFileSize(const QStringList &arguments, const QString &folder, rlim_t limit)
{
    QProcess program;
    program.setWorkingDirectory(folder);
    program.setProcessEnvironment(withoutDisplay());
    program.setChildProcessModifier([limit] {
        const rlimit fileSize{limit, limit};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    program.start(QStringLiteral(SIGNATURE_PROGRAM), arguments);
    return program.waitForFinished(240000) && program.exitStatus() == QProcess::CrashExit;
}

} // namespace

class TestCliBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        installTileFaces();
        QVERIFY(m_folder.isValid());
    }

    void shouldWriteTheGoodRowsReportTheBadOnesAndNeverOverwriteUnasked()
    {
        QByteArray csv = "\xEF\xBB\xBF"
                         "chinese,english\r\n"                     // 1: a header
                         "王羲之,Wang Xizhi\r\n"                   // 2
                         "\"李白\",\"Li \"\"Taibai\"\", Bai\"\r\n" // 3: quotes, a comma, doubled quotes
                         "\r\n"                                    // 4: empty
                         "杜甫,Du Fu,\"杜甫\r\nsheet.png\"\r\n"    // 5-6: a file name over two lines
                         "\xC3\x28,bad\r\n"                        // 7: not UTF-8
                         "王羲之,Wang Xizhi again\r\n"             // 8: the same name again
                         "苏轼,";                                  // 9: no line end, no English
        csv += QString(1001, QChar(0x5B57)).toUtf8() + "\r\n";     // (9) a name too long
        csv += "a/b:c,slashes\r\n";                                // 10
        writeFile(path(QStringLiteral("names.csv")), csv);
        const QStringList arguments = batchArguments(QStringLiteral("names.csv"), QStringLiteral("out"));

        CliRun run = runCli(arguments, m_folder.path());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines(), (QStringList{QStringLiteral("names.csv:7: bad UTF-8"),
                                              QStringLiteral("names.csv:9: a name longer than 1,000 characters"),
                                              QStringLiteral("5 written, 2 failed, 0 skipped")}));
        const QString out = path(QStringLiteral("out"));
        const QHash<QString, QByteArray> written = contents(out);
        QCOMPARE(written.size(), 5);
        QVERIFY(written.value(QStringLiteral("王羲之.bmp")) ==
                expectedSheet(QStringLiteral("王羲之"), QStringLiteral("Wang Xizhi")));
        QVERIFY(written.value(QStringLiteral("李白.bmp")) ==
                expectedSheet(QStringLiteral("李白"), QStringLiteral("Li \"Taibai\", Bai")));
        QVERIFY(written.value(QStringLiteral("杜甫__sheet.png")) ==
                expectedSheet(QStringLiteral("杜甫"), QStringLiteral("Du Fu"), ExportFormat::Png));
        QVERIFY(written.value(QStringLiteral("王羲之-2.bmp")) ==
                expectedSheet(QStringLiteral("王羲之"), QStringLiteral("Wang Xizhi again")));
        QVERIFY(written.value(QStringLiteral("a_b_c.bmp")) ==
                expectedSheet(QStringLiteral("a/b:c"), QStringLiteral("slashes")));

        // Again: every file is there, so every row is skipped and no file changes.
        const QDateTime before = QFileInfo(QDir(out).filePath(QStringLiteral("李白.bmp"))).lastModified();
        QTest::qWait(20);
        run = runCli(arguments, m_folder.path());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines().last(), QStringLiteral("0 written, 2 failed, 5 skipped"));
        QCOMPARE(contents(out), written);
        QCOMPARE(QFileInfo(QDir(out).filePath(QStringLiteral("李白.bmp"))).lastModified(), before);

        run = runCli(arguments + QStringList{QStringLiteral("--overwrite")}, m_folder.path());
        QCOMPARE(run.errLines().last(), QStringLiteral("5 written, 2 failed, 0 skipped"));
        QCOMPARE(contents(out), written);
    }

    void shouldSplitIntoShardsThatTogetherWriteTheWholeRun()
    {
        writeFile(path(QStringLiteral("many.csv")), manyRows(40, 15));
        const QString csv = QStringLiteral("many.csv");
        QCOMPARE(runCli(batchArguments(csv, QStringLiteral("whole"), {QStringLiteral("--jobs"), QStringLiteral("3")}),
                        m_folder.path())
                     .status,
                 0);
        for (const char *shard : {"0/2", "1/2"})
            QCOMPARE(runCli(batchArguments(csv, QStringLiteral("shards"),
                                           {QStringLiteral("--shard"), QString::fromLatin1(shard)}),
                            m_folder.path())
                         .status,
                     0);
        const QHash<QString, QByteArray> whole = contents(path(QStringLiteral("whole")));
        QCOMPARE(whole.size(), 40);
        QVERIFY(whole.contains(QStringLiteral("王伟-2.bmp"))); // numbered names are part of the test
        QCOMPARE(contents(path(QStringLiteral("shards"))), whole);

        // One thread draws exactly what three drew.
        QCOMPARE(runCli(batchArguments(csv, QStringLiteral("one"), {QStringLiteral("--jobs"), QStringLiteral("1")}),
                        m_folder.path())
                     .status,
                 0);
        QCOMPARE(contents(path(QStringLiteral("one"))), whole);
    }

    void shouldReadStandardInputAndProposeMissingRomanisedNames()
    {
        const CliRun run = runCli({QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("--output-dir"),
                                   QStringLiteral("stdin"), QStringLiteral("--english"), QStringLiteral("auto"),
                                   QStringLiteral("--format"), QStringLiteral("png")},
                                  m_folder.path(), "欧阳修\n曾国藩,Marquis Zeng\n");
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QStringLiteral("2 written, 0 failed, 0 skipped\n"));
        const QString out = path(QStringLiteral("stdin"));
        QVERIFY(fileBytes(QDir(out).filePath(QStringLiteral("欧阳修.png"))) ==
                expectedSheet(QStringLiteral("欧阳修"), QStringLiteral("Ouyang Xiu"), ExportFormat::Png));
        QVERIFY(fileBytes(QDir(out).filePath(QStringLiteral("曾国藩.png"))) ==
                expectedSheet(QStringLiteral("曾国藩"), QStringLiteral("Marquis Zeng"), ExportFormat::Png));
    }

    void shouldLeaveOnlyCompleteFilesWhenKilled()
    {
        writeFile(path(QStringLiteral("kill.csv")), manyRows(2000, 400));
        const QString out = path(QStringLiteral("killed"));
        QProcess batch;
        batch.setWorkingDirectory(m_folder.path());
        batch.start(QStringLiteral(SIGNATURE_PROGRAM),
                    batchArguments(QStringLiteral("kill.csv"), out, {QStringLiteral("--jobs"), QStringLiteral("2")}));
        QVERIFY(batch.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(out).size() >= 100, 120000);
        ::kill(pid_t(batch.processId()), SIGKILL);
        QVERIFY(batch.waitForFinished());
        const QStringList present = filesIn(out);
        QVERIFY2(present.size() < 2000, "killed too late to test anything");
        const QByteArray first = expectedSheet(QStringLiteral("王伟"), QStringLiteral("Row 0"));
        for (const QString &name : present) {
            if (!name.endsWith(QLatin1String(".bmp")))
                continue; // a temporary file: the next run must remove it
            const QByteArray bytes = fileBytes(QDir(out).filePath(name));
            QCOMPARE(bytes.size(), qsizetype(324054));
            QCOMPARE(QImage::fromData(bytes, "BMP").size(), QSize(360, 300));
        }
        QVERIFY(fileBytes(QDir(out).filePath(QStringLiteral("王伟.bmp"))) == first);

        const CliRun again = runCli(batchArguments(QStringLiteral("kill.csv"), out), m_folder.path());
        QCOMPARE(again.status, 0);
        const QStringList after = filesIn(out);
        QCOMPARE(after.size(), 2000);
        QVERIFY(after.filter(QRegularExpression(QStringLiteral("\\.bmp$"))).size() == 2000);
    }

    // A batch killed part-way through a write leaves a temporary file; the next batch in the folder
    // removes it, whatever the length of the name it was for (a name cut to fit was once missed).
    void shouldRemoveWhatABatchKilledPartWayLeft_data()
    {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("folder");
        QTest::newRow("a short name") << QStringLiteral("王羲之") << QStringLiteral("killed-short");
        QTest::newRow("a name of 200 bytes, the longest a row gets")
            << QStringLiteral("ab") + QString(66, QChar(0x738B)) << QStringLiteral("killed-long");
    }
    void shouldRemoveWhatABatchKilledPartWayLeft()
    {
        QFETCH(QString, chinese);
        QFETCH(QString, folder);
        const QString out = path(folder);
        writeFile(path(QStringLiteral("one.csv")), (chinese + QStringLiteral(",Wang Xizhi\n")).toUtf8());
        const QStringList arguments = batchArguments(QStringLiteral("one.csv"), out);
        QVERIFY(killedAtFileSize(arguments, m_folder.path(), 100000));
        const QString output = chinese + QStringLiteral(".bmp");
        QCOMPARE(filesIn(out).size(), 1); // what the killed write left
        QVERIFY(!filesIn(out).contains(output));

        const CliRun again = runCli(arguments, m_folder.path());
        QCOMPARE(again.err, QStringLiteral("1 written, 0 failed, 0 skipped\n"));
        QCOMPARE(filesIn(out), QStringList{output});
        QVERIFY(fileBytes(QDir(out).filePath(output)) == expectedSheet(chinese, QStringLiteral("Wang Xizhi")));
    }

    // Only the writer's own temporary files are removed, and only once their writer is gone: files of
    // the user's named like them stay, and so does what a writer still at work is writing.
    void shouldRemoveOnlyWhatWritersThatAreGoneLeft()
    {
        const QString out = path(QStringLiteral("leftovers"));
        QVERIFY(QDir().mkpath(out));
        const QStringList usersFiles{QStringLiteral(".王羲之.bmp.1ab2cd"), QStringLiteral(".王羲之.bmp.notes"),
                                     QStringLiteral(".李白.bmp.bak")};
        for (const QString &name : usersFiles)
            writeFile(QDir(out).filePath(name), "the user's own file");
        QVERIFY(killedWriting(QDir(out).filePath(QStringLiteral("李白.bmp")), 200000, 100000));
        const QStringList beforeTheLiveOne = filesIn(out);
        QCOMPARE(beforeTheLiveOne.size(), usersFiles.size() + 1);
        QProcess live;
        QVERIFY(stoppedWriting(live, QDir(out).filePath(QStringLiteral("王羲之.bmp")), 200000, 100000));
        QStringList livesFile = filesIn(out);
        for (const QString &name : beforeTheLiveOne)
            livesFile.removeOne(name);
        QCOMPARE(livesFile.size(), 1);

        writeFile(path(QStringLiteral("two.csv")), "王羲之,Wang Xizhi\n李白,Li Bai\n");
        const QStringList arguments = batchArguments(QStringLiteral("two.csv"), out);
        CliRun run = runCli(arguments, m_folder.path());
        QCOMPARE(run.err, QStringLiteral("2 written, 0 failed, 0 skipped\n"));
        QStringList expected =
            usersFiles + livesFile + QStringList{QStringLiteral("李白.bmp"), QStringLiteral("王羲之.bmp")};
        expected.sort();
        QCOMPARE(filesIn(out), expected);

        live.kill();
        QVERIFY(live.waitForFinished());
        run = runCli(arguments, m_folder.path());
        QCOMPARE(run.err, QStringLiteral("0 written, 0 failed, 2 skipped\n"));
        expected.removeOne(livesFile.constFirst());
        QCOMPARE(filesIn(out), expected);
    }

    // A file with a second hard link is rewritten in place; a batch killed part-way through that
    // leaves it half new, half old. The next batch in the folder puts the old bytes back.
    void shouldPutBackAFileAKilledBatchLeftHalfRewritten()
    {
        const QString out = path(QStringLiteral("linked"));
        QVERIFY(QDir().mkpath(out));
        const QString file = QDir(out).filePath(QStringLiteral("王羲之.bmp"));
        const QString otherLink = path(QStringLiteral("linked-elsewhere.bmp"));
        const QByteArray old = QByteArray("an older picture the user wants to keep\n").repeated(100);
        writeFile(file, old);
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(otherLink).constData()) == 0);
        writeFile(path(QStringLiteral("linked.csv")), "王羲之,Wang Xizhi\n");
        const QStringList arguments = batchArguments(QStringLiteral("linked.csv"), out);
        QVERIFY(killedAtFileSize(arguments + QStringList{QStringLiteral("--overwrite")}, m_folder.path(), 100000));
        QCOMPARE(fileBytes(file).size(), qsizetype(100000)); // killed in the middle of the rewrite

        const CliRun again = runCli(arguments, m_folder.path());
        QCOMPARE(again.status, 0);
        QCOMPARE(again.errLines().size(), 2);
        QVERIFY2(again.errLines().constFirst().contains(QStringLiteral("put back")) &&
                     again.errLines().constFirst().contains(file),
                 qPrintable(again.err));
        QCOMPARE(again.errLines().constLast(), QStringLiteral("0 written, 0 failed, 1 skipped"));
        QVERIFY(fileBytes(file) == old);
        QVERIFY(fileBytes(otherLink) == old);
        QCOMPARE(filesIn(out), QStringList{QStringLiteral("王羲之.bmp")});
    }

    // Without --overwrite nothing at an output's name is replaced, whenever it appeared, and a
    // symbolic link there is something there: it is neither followed nor replaced.
    void shouldNeitherReplaceUnaskedNorWriteThroughALink()
    {
        const QString out = path(QStringLiteral("links"));
        const QString outside = path(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(out) && QDir().mkpath(outside));
        // b.bmp leads to a.bmp, which the row before it writes; c.bmp leads out of the folder.
        QVERIFY(QFile::link(QStringLiteral("a.bmp"), QDir(out).filePath(QStringLiteral("b.bmp"))));
        QVERIFY(QFile::link(QStringLiteral("../outside/c.bmp"), QDir(out).filePath(QStringLiteral("c.bmp"))));
        writeFile(path(QStringLiteral("links.csv")), "a,A\nb,B\nc,C\n");

        const CliRun run =
            runCli(batchArguments(QStringLiteral("links.csv"), out, {QStringLiteral("--jobs"), QStringLiteral("1")}),
                   m_folder.path());
        QCOMPARE(run.err, QStringLiteral("1 written, 0 failed, 2 skipped\n"));
        QCOMPARE(run.status, 0);
        QVERIFY(fileBytes(QDir(out).filePath(QStringLiteral("a.bmp"))) ==
                expectedSheet(QStringLiteral("a"), QStringLiteral("A")));
        QCOMPARE(QFileInfo(QDir(out).filePath(QStringLiteral("b.bmp"))).symLinkTarget(),
                 QDir(out).filePath(QStringLiteral("a.bmp")));
        QVERIFY(QFileInfo(QDir(out).filePath(QStringLiteral("c.bmp"))).isSymLink());
        QVERIFY(filesIn(outside).isEmpty());
    }

    // Two batches writing the same names into one folder at once: whichever way their checks and
    // writes interleave, each file is written by one of them and skipped by the other.
    void shouldWriteEachFileOnceWhenTwoBatchesRunAtOnce()
    {
        writeFile(path(QStringLiteral("race.csv")), manyRows(300, 300));
        const QStringList arguments =
            batchArguments(QStringLiteral("race.csv"), QStringLiteral("race"), {QStringLiteral("--jobs"), QStringLiteral("2")});
        QProcess batches[2];
        for (QProcess &batch : batches) {
            batch.setWorkingDirectory(m_folder.path());
            batch.setProcessEnvironment(withoutDisplay());
            batch.start(QStringLiteral(SIGNATURE_PROGRAM), arguments);
        }
        qint64 written = 0, skipped = 0;
        const QRegularExpression summary(QStringLiteral("^(\\d+) written, 0 failed, (\\d+) skipped$"));
        for (QProcess &batch : batches) {
            QVERIFY(batch.waitForFinished(240000));
            const QString err = QString::fromUtf8(batch.readAllStandardError()).trimmed();
            const QRegularExpressionMatch counts = summary.match(err);
            QVERIFY2(counts.hasMatch() && batch.exitCode() == 0, qPrintable(err));
            written += counts.captured(1).toLongLong();
            skipped += counts.captured(2).toLongLong();
        }
        QCOMPARE(written, qint64(300));
        QCOMPARE(skipped, qint64(300));
        QCOMPARE(filesIn(path(QStringLiteral("race"))).size(), 300);
    }

    // A folder named like an output is no file that could be skipped: the row fails, with or
    // without --overwrite.
    void shouldFailARowWhoseNameAFolderHas_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("without --overwrite") << false;
        QTest::newRow("with --overwrite") << true;
    }
    void shouldFailARowWhoseNameAFolderHas()
    {
        QFETCH(bool, overwrite);
        const QString out = QStringLiteral("folder-out");
        QVERIFY(QDir().mkpath(path(out + QStringLiteral("/王羲之.bmp"))));
        writeFile(path(QStringLiteral("folder.csv")), "王羲之,Wang Xizhi\n");
        const CliRun run =
            runCli(batchArguments(QStringLiteral("folder.csv"), out,
                                  overwrite ? QStringList{QStringLiteral("--overwrite")} : QStringList()),
                   m_folder.path());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines().size(), 2);
        QVERIFY2(run.errLines().constFirst().startsWith(
                     QStringLiteral("folder.csv:1: cannot write folder-out/王羲之.bmp: ")),
                 qPrintable(run.err));
        QCOMPARE(run.errLines().constLast(), QStringLiteral("0 written, 1 failed, 0 skipped"));
        QVERIFY(QFileInfo(path(out + QStringLiteral("/王羲之.bmp"))).isDir());
    }

    // A list read from a pipe can be read once only: counting its rows first for the progress line
    // left none to draw. Only a regular file is counted; anything else shows progress without a total.
    void shouldCountOnlyAListThatCanBeReadTwice_data()
    {
        QTest::addColumn<QString>("commandLine"); // %1: the output folder
        QTest::addColumn<bool>("total");
        QTest::newRow("a file") << QStringLiteral("\"$PROGRAM\" --batch two.csv --output-dir %1") << true;
        QTest::newRow("standard input from a file")
            << QStringLiteral("\"$PROGRAM\" --batch - --output-dir %1 < two.csv") << true;
        QTest::newRow("/dev/stdin from a pipe")
            << QStringLiteral("cat two.csv | \"$PROGRAM\" --batch /dev/stdin --output-dir %1") << false;
        QTest::newRow("a process substitution")
            << QStringLiteral("\"$PROGRAM\" --batch <(cat two.csv) --output-dir %1") << false;
        QTest::newRow("standard input from a pipe")
            << QStringLiteral("cat two.csv | \"$PROGRAM\" --batch - --output-dir %1") << false;
    }
    void shouldCountOnlyAListThatCanBeReadTwice()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, total);
        writeFile(path(QStringLiteral("two.csv")), "王羲之,Wang Xizhi\n李白,Li Bai\n");
        QTemporaryDir out;
        const QString seen = seenOnATerminal(commandLine.arg(out.path()), m_folder.path());
        if (seen.isEmpty())
            QSKIP("script(1) is missing: no terminal to run in");
        QVERIFY2(seen.contains(QStringLiteral("2 written, 0 failed, 0 skipped")), qPrintable(seen));
        QCOMPARE(filesIn(out.path()), (QStringList{QStringLiteral("李白.bmp"), QStringLiteral("王羲之.bmp")}));
        QVERIFY2(seen.contains(QStringLiteral(" rows/s")), qPrintable(seen)); // progress was shown
        QCOMPARE(seen.contains(QStringLiteral(" / 2 rows, ")), total);
    }

    // Standard input may be a pipe that the program feeding it left non-blocking: when it has nothing
    // yet, the batch waits for more instead of stopping with "Resource temporarily unavailable".
    void shouldWaitForANonBlockingPipe()
    {
        int pipeEnds[2];
        QCOMPARE(::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC), 0);
        const int readEnd = pipeEnds[0], writeEnd = pipeEnds[1];
        const auto oldHandler = std::signal(SIGPIPE, SIG_IGN); // a program gone early must not end the test
        const auto restoreHandler = qScopeGuard([oldHandler] { std::signal(SIGPIPE, oldHandler); });
        QProcess batch;
        batch.setWorkingDirectory(m_folder.path());
        batch.setChildProcessModifier([readEnd] { ::dup2(readEnd, STDIN_FILENO); });
        batch.start(QStringLiteral(SIGNATURE_PROGRAM),
                    batchArguments(QStringLiteral("-"), QStringLiteral("nonblocking")));
        QVERIFY(batch.waitForStarted());
        ::close(readEnd);
        const QByteArray first = "王羲之,Wang Xizhi\n", second = "李白,Li Bai\n";
        QCOMPARE(::write(writeEnd, first.constData(), std::size_t(first.size())), ssize_t(first.size()));
        // The first row is drawn while the pipe stays empty: the next read finds nothing there yet.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path(QStringLiteral("nonblocking/王羲之.bmp"))), 60000);
        const ssize_t written = ::write(writeEnd, second.constData(), std::size_t(second.size()));
        ::close(writeEnd);
        QVERIFY(batch.state() == QProcess::NotRunning || batch.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(batch.readAllStandardError()), QStringLiteral("2 written, 0 failed, 0 skipped\n"));
        QCOMPARE(written, ssize_t(second.size()));
        QCOMPARE(batch.exitCode(), 0);
    }

    // A face chosen with --face that lacks a character of a row's name fails that row, with its line;
    // the other rows are written in that face.
    void shouldFailOnlyTheRowsAChosenFaceCannotDraw()
    {
        writeFile(path(QStringLiteral("faces.csv")), "Li,Li Bai\n王羲之,Wang Xizhi\nDu,Du Fu\n");
        const QStringList face{QStringLiteral("--face"), QStringLiteral("1=Great Vibes")};
        const CliRun run =
            runCli(batchArguments(QStringLiteral("faces.csv"), QStringLiteral("faces"), face), m_folder.path());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines(),
                 (QStringList{QStringLiteral("faces.csv:2: tile 1's face “Great Vibes” has no glyph for “王羲之”"),
                              QStringLiteral("2 written, 1 failed, 0 skipped")}));
        const QString out = path(QStringLiteral("faces"));
        QCOMPARE(filesIn(out), (QStringList{QStringLiteral("Du.bmp"), QStringLiteral("Li.bmp")}));
        QVERIFY(fileBytes(QDir(out).filePath(QStringLiteral("Li.bmp"))) ==
                expectedSheet(QStringLiteral("Li"), QStringLiteral("Li Bai"), ExportFormat::Bmp,
                              {{1, QStringLiteral("Great Vibes")}}));

        // A face that cannot be a font stops the batch before a row is read.
        const CliRun misspelt = runCli(batchArguments(QStringLiteral("faces.csv"), QStringLiteral("misspelt"),
                                                      {QStringLiteral("--face"), QStringLiteral("1=Great Vibs")}),
                                       m_folder.path());
        QCOMPARE(misspelt.status, 2);
        QCOMPARE(misspelt.errLines().value(0),
                 QStringLiteral("signature-designer: no font family “Great Vibs” is installed"));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("misspelt"))));
    }

    // A line of a million commas, and a field of valid UTF-8 far over the field cap: each row is
    // reported as too long or too wide, and the rows after them are written.
    void shouldReportRowsTooWideOrTooLongAndGoOn()
    {
        QByteArray csv = "王羲之,Wang Xizhi\n";
        csv += QByteArray(1000000, ',') + "\n";
        csv += QString(20000, QChar(0x738B)).toUtf8() + ",Wang\n"; // 60,000 bytes, 王 after 王
        csv += "李白,Li Bai\n";
        writeFile(path(QStringLiteral("wide.csv")), csv);
        const CliRun run = runCli(batchArguments(QStringLiteral("wide.csv"), QStringLiteral("wide")), m_folder.path());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines(),
                 (QStringList{QStringLiteral("wide.csv:2: too many fields (more than 256)"),
                              QStringLiteral("wide.csv:3: field 1 is too long (more than 16,384 bytes)"),
                              QStringLiteral("2 written, 2 failed, 0 skipped")}));
        QCOMPARE(filesIn(path(QStringLiteral("wide"))),
                 (QStringList{QStringLiteral("李白.bmp"), QStringLiteral("王羲之.bmp")}));
    }

    void shouldShowProgressOnlyOnATerminal()
    {
        writeFile(path(QStringLiteral("progress.csv")), manyRows(30, 30));
        const QStringList arguments =
            batchArguments(QStringLiteral("progress.csv"), QStringLiteral("progress"), {QStringLiteral("--overwrite")});
        const CliRun plain = runCli(arguments, m_folder.path());
        QCOMPARE(plain.err, QStringLiteral("30 written, 0 failed, 0 skipped\n"));

        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("script(1) is missing: no terminal to run in");
        QString command = QStringLiteral(SIGNATURE_PROGRAM);
        for (const QString &argument : arguments)
            command += QLatin1Char(' ') + argument;
        QProcess terminal;
        terminal.setWorkingDirectory(m_folder.path());
        terminal.start(script, {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        QVERIFY(terminal.waitForFinished(120000));
        const QString seen = QString::fromUtf8(terminal.readAllStandardOutput());
        QVERIFY2(seen.contains(QStringLiteral(" / 30 rows, ")) && seen.contains(QStringLiteral(" rows/s")),
                 qPrintable(seen));
        QVERIFY(seen.contains(QStringLiteral("30 written, 0 failed, 0 skipped")));
    }
};

QTEST_MAIN(TestCliBatch)
#include "tst_cli_batch.moc"
