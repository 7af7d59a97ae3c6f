/*
 * Checks how the program behaves when the bundled font folder is missing or only partly present.
 * installTileFaces then loads nothing and reports the missing files once on standard error, each
 * tile's tooltip names the file its face lacks, and the real program started on a partial folder
 * names only the absent files. initTestCase points SIGNATURE_FONTS_DIR at a path that does not
 * exist, installs the faces and keeps what was written to standard error for the first test. init
 * and cleanup open and close a tile window fixture around each test.
 */
#include "fonts/face_catalogue.h"
#include "render/tile_renderer.h"
#include "tile_fixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <unistd.h>

using namespace sig;

// A broken install: the bundled font folder is missing (SIGNATURE_FONTS_DIR points where nothing is),
// so this process never loads the bundled faces.
class TestMissingFonts : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;
    // Neither the "gone" subfolder is ever created nor is "partial" made before the last test
    // runs; both names live under this temporary folder.
    QTemporaryDir m_folder;
    // What the first installTileFaces call wrote to standard error.
    QString m_stderr;

    // Lists the files in the order bundledFaces gives them, which the comparison with
    // missingBundledFiles relies on.
    static QStringList allBundledFiles()
    {
        QStringList files;
        for (const BundledFace &face : bundledFaces())
            files.append(QString::fromLatin1(face.file));
        return files;
    }

    // What `call` writes on standard error.
    template <typename Call>
    static QString standardErrorOf(Call call)
    {
        QTemporaryFile capture;
        if (!capture.open())
            return QStringLiteral("no capture file");
        // Flushing before the swap keeps earlier buffered output out of the capture. The flush
        // after the call pushes the call's own buffered output into the file before standard error
        // is restored. If the capture file cannot be opened, the returned note makes any
        // comparison fail.
        std::fflush(stderr);
        // A duplicate of the real standard error is kept so it can be put back afterwards.
        const int saved = dup(STDERR_FILENO);
        dup2(capture.handle(), STDERR_FILENO);
        call();
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        // The call's writes advanced the shared file offset, so the file is rewound before it is
        // read.
        capture.seek(0);
        return QString::fromUtf8(capture.readAll());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // Set before any face is installed, so this process never finds the bundled folder.
        qputenv("SIGNATURE_FONTS_DIR", m_folder.filePath(QStringLiteral("gone")).toLocal8Bit());
        int loaded = -1;
        m_stderr = standardErrorOf([&loaded] { loaded = installTileFaces(); });
        // A result of 0 means no bundled face was loaded.
        QCOMPARE(loaded, 0);
        // Said once, however often the faces are installed.
        QCOMPARE(standardErrorOf([] { installTileFaces(); }), QString());
    }
    void init()
    {
        m_fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
    }
    void cleanup() { m_fixture.close(); }

    void shouldNameEveryMissingFileOnceOnStandardError()
    {
        // A single newline means all the missing files and the folder path are reported on one
        // line.
        QCOMPARE(m_stderr.count(QLatin1Char('\n')), 1);
        for (const QString &file : allBundledFiles())
            QVERIFY2(m_stderr.contains(file), qPrintable(m_stderr));
        QVERIFY2(m_stderr.contains(m_folder.filePath(QStringLiteral("gone"))), qPrintable(m_stderr));
        QCOMPARE(missingBundledFiles(), allBundledFiles());
    }

    void shouldSayInEachTileTooltipWhichFileIsMissing_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("file");
        QTest::newRow("seal") << 1 << QStringLiteral("ZCOOLXiaoWei-Regular.ttf");
        QTest::newRow("cursive") << 2 << QStringLiteral("LiuJianMaoCao-Regular.ttf");
        QTest::newRow("running hand") << 3 << QStringLiteral("LongCang-Regular.ttf");
        QTest::newRow("art") << 4 << QStringLiteral("ZhiMangXing-Regular.ttf");
        QTest::newRow("English 1") << 5 << QStringLiteral("GreatVibes-Regular.ttf");
        QTest::newRow("English 2") << 6 << QStringLiteral("DancingScript-Regular.ttf");
    }
    void shouldSayInEachTileTooltipWhichFileIsMissing()
    {
        QFETCH(int, tile);
        QFETCH(QString, file);
        const QString tip = m_fixture.tile(tile)->toolTip();
        // A tooltip starts with the tile's font item and an arrow, and ends with the note naming
        // the missing file.
        QVERIFY2(tip.startsWith(m_fixture.tiles->TileFonts().item(tile) + QStringLiteral(" → ")), qPrintable(tip));
        QVERIFY2(tip.endsWith(QStringLiteral("（缺少字体文件 %1）").arg(file)), qPrintable(tip));
    }

    // The real program with a folder that has all but two of the files names just those two.
    void shouldNameOnlyTheFilesMissingFromAPartialFolderAtStartUp()
    {
        const QString partial = m_folder.filePath(QStringLiteral("partial"));
        QVERIFY(QDir().mkpath(partial));
        const QStringList missing = {QStringLiteral("LongCang-Regular.ttf"), QStringLiteral("GreatVibes-Regular.ttf")};
        // Every file except the two chosen ones is linked from the build's font folder into the
        // partial folder.
        for (const QString &file : allBundledFiles())
            if (!missing.contains(file))
                QVERIFY(QFile::link(QStringLiteral(SIGNATURE_FONTS) + QLatin1Char('/') + file,
                                    QDir(partial).filePath(file)));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SIGNATURE_FONTS_DIR"), partial);
        // The offscreen platform needs no display. The XDG folders point into the temporary
        // folder, so the user's own configuration and data are neither read nor changed.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
        // The first preview is drawn, not taken from a cache of the user's.
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder.filePath(QStringLiteral("cache")));
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(PROGRAM), {});
        QVERIFY(program.waitForStarted());
        QString said;
        // Output is collected until the closing phrase appears, or until 20 seconds pass with no
        // output. The program is then killed, since otherwise it would keep its window open.
        while (!said.contains(QStringLiteral("改用其他字体")) && program.waitForReadyRead(20000))
            said += QString::fromUtf8(program.readAllStandardError());
        program.kill();
        program.waitForFinished();
        // Each file must appear in the output exactly when it is one of the missing two.
        for (const QString &file : allBundledFiles())
            QVERIFY2(said.contains(file) == missing.contains(file), qPrintable(file + QLatin1Char('|') + said));
    }
};

QTEST_MAIN(TestMissingFonts)
#include "tst_missing_fonts.moc"
