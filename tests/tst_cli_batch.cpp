// Batches of the command line, run as a separate process on CSV files.
#include "model/tile_catalogue.h"
#include "fonts/face_catalogue.h"
#include "cli_fixture.h"
#include "export/image_export.h"
#include "export_fixture.h"
#include "render/tile_renderer.h"

#include "app/globals.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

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

    void shouldRemoveWhatAKilledWriteLeftForItsOwnNamesOnly()
    {
        const QString out = path(QStringLiteral("leftovers"));
        QVERIFY(QDir().mkpath(out));
        for (const char *name : {".王羲之.bmp.1ab2cd", ".李白.bmp.x9y8z", ".其他.bmp.1ab2cd", ".notes.txt.1ab2cd"})
            writeFile(QDir(out).filePath(QString::fromUtf8(name)), "half a file");
        writeFile(path(QStringLiteral("two.csv")), "王羲之,Wang Xizhi\n李白,Li Bai\n");
        QCOMPARE(runCli(batchArguments(QStringLiteral("two.csv"), out), m_folder.path()).status, 0);
        QCOMPARE(filesIn(out), (QStringList{QStringLiteral(".notes.txt.1ab2cd"), QStringLiteral(".其他.bmp.1ab2cd"),
                                            QStringLiteral("李白.bmp"), QStringLiteral("王羲之.bmp")}));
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
