// The name seal on the command line (--seal, run as a separate process) against the studio's page
// "印章" (in this process, with fake prompts): the same choices give the same bytes, and what makes
// no seal is said and writes nothing.
#include "byte_compare.h"
#include "cli_fixture.h"
#include "studio_fixture.h"
#include "ui/seal_page.h"

#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

QStringList args(std::initializer_list<QAnyStringView> items)
{
    QStringList list;
    for (QAnyStringView item : items)
        list.append(item.toString());
    return list;
}

// The page's choices, as the rows of a table give them.
struct PageChoices
{
    int shape = 0;
    int style = 0;
    int suffix = 0;
    QString size = QStringLiteral("20");
    QString dpi = QStringLiteral("300");
    int border = 6;
    int seed = -1; // -1: not worn
};

} // namespace

Q_DECLARE_METATYPE(PageChoices)

class TestSealCli : public QObject, public StudioTestBase
{
    Q_OBJECT

private:
    SealPage *sealPage()
    {
        auto *page = studio()->findChild<SealPage *>();
        if (page != nullptr)
            studio()->pages()->setCurrentWidget(page);
        return page;
    }
    void choose(SealPage &page, const PageChoices &choices)
    {
        page.shapeBox()->setCurrentIndex(choices.shape);
        page.styleBox()->setCurrentIndex(choices.style);
        page.suffixBox()->setCurrentIndex(choices.suffix);
        page.sizeBox()->setCurrentText(choices.size);
        page.dpiBox()->setCurrentIndex(page.dpiBox()->findText(choices.dpi));
        page.borderBox()->setValue(choices.border);
        page.wornBox()->setChecked(choices.seed >= 0);
        if (choices.seed >= 0)
            page.seedBox()->setValue(choices.seed);
    }

private Q_SLOTS:
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void cleanupTestCase() { tearDownCase(); }

    // --seal writes what the page's "导出…" writes for the same name and choices, in every format.
    void shouldWriteTheStudiosBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<PageChoices>("choices");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("王羲之, the defaults, png") << QStringLiteral("王羲之") << PageChoices{} << QStringList() << QStringLiteral("png");
        QTest::newRow("司马相如, round 白文, svg")
            << QStringLiteral("司马相如") << PageChoices{1, 1, 0, QStringLiteral("20"), QStringLiteral("300"), 6, -1}
            << args({"--seal-shape", "round", "--seal-style", "bai"}) << QStringLiteral("svg");
        QTest::newRow("李 之印, worn, pdf")
            << QStringLiteral("李") << PageChoices{0, 0, 2, QStringLiteral("25"), QStringLiteral("300"), 6, 42}
            << args({"--seal-suffix", "zhiyin", "--seal-wear", "42", "--seal-size", "25"}) << QStringLiteral("pdf");
        QTest::newRow("欧阳修 印, oval, 40 mm at 600 dpi, border 10 %, png")
            << QStringLiteral("欧阳修") << PageChoices{2, 0, 1, QStringLiteral("40"), QStringLiteral("600"), 10, -1}
            << args({"--seal-shape", "oval", "--seal-suffix", "yin", "--seal-size", "40", "--seal-dpi", "600",
                     "--seal-border", "10%"})
            << QStringLiteral("png");
        QTest::newRow("司马相如之印 on the rim, worn, png")
            << QStringLiteral("司马相如") << PageChoices{1, 0, 2, QStringLiteral("30"), QStringLiteral("150"), 6, 7}
            << args({"--seal-shape", "round", "--seal-suffix", "zhiyin", "--seal-size", "30", "--seal-dpi", "150",
                     "--seal-wear", "7"})
            << QStringLiteral("png");
    }

    void shouldWriteTheStudiosBytes()
    {
        QFETCH(QString, name);
        QFETCH(PageChoices, choices);
        QFETCH(QStringList, options);
        QFETCH(QString, suffix);
        QTemporaryDir folder;
        const QString fromStudio = folder.filePath(QStringLiteral("studio.") + suffix);
        const QString fromCli = folder.filePath(QStringLiteral("cli.") + suffix);
        OPEN_ON(1);
        typeName(name);
        SealPage *page = sealPage();
        QVERIFY(page != nullptr);
        choose(*page, choices);
        QVERIFY2(page->problem().isEmpty(), qPrintable(page->problem()));
        m_fixture.prompts.savePath = [&](const SaveDialogRequest &) { return std::optional<QString>(fromStudio); };
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        QVERIFY(QFile::exists(fromStudio));

        const CliRun run = runCli(args({"--seal", fromCli, "--chinese", name}) + options, folder.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.err.isEmpty());
        COMPARE_BYTES(fileBytes(fromCli), fileBytes(fromStudio), QStringLiteral("seal.") + suffix);
    }

    // A batch with --seal-format writes each row's seal, the same bytes as --seal for that row's name
    // with the same options, named "NAME-印章" with the format's extension (or the row's own file name);
    // a row that makes no seal is reported as its own failure and the others are written.
    void shouldWriteEachRowsSealInABatch_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("png, the defaults") << QStringLiteral("png") << QStringList();
        QTest::newRow("svg, round 白文 之印")
            << QStringLiteral("svg") << args({"--seal-shape", "round", "--seal-style", "bai", "--seal-suffix", "zhiyin"});
        QTest::newRow("pdf, worn oval of 30 mm")
            << QStringLiteral("pdf") << args({"--seal-shape", "oval", "--seal-size", "30", "--seal-wear", "9"});
        QTest::newRow("png, 150 dpi, border 1.5 mm, blue, two jobs")
            << QStringLiteral("png")
            << args({"--seal-dpi", "150", "--seal-border", "1.5mm", "--seal-colour", "#1F3A93", "--jobs", "2"});
    }

    void shouldWriteEachRowsSealInABatch()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, options);
        QTemporaryDir folder;
        QFile list(folder.filePath(QStringLiteral("names.csv")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("chinese,english,file\n"
                   "\xe7\x8e\x8b\xe7\xbe\xb2\xe4\xb9\x8b,Wang Xizhi\n" // 王羲之
                   "\xe7\x8e\x8b\xf0\xaa\x9a\xa5,\n"                 // 王𪚥: the face has no 𪚥
                   "\xe5\x8f\xb8\xe9\xa9\xac\xe7\x9b\xb8\xe5\xa6\x82,,\n" // 司马相如
                   "\xe6\x9d\x8e,Li,li-bai\n"                            // 李, its own file name
                   "Wang,,\n"                                               // no Chinese character
                   "\xe6\xac\xa7\xe9\x98\xb3\xe4\xbf\xae,,ouyang.bmp\n");  // 欧阳修 as a BMP
        list.close();
        const QStringList batch = args({"--batch", "names.csv", "--output-dir", "out", "--seal-format"}) + QStringList{format};
        const CliRun run = runCli(batch + options, folder.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("names.csv:3: the seal's face")) &&
                     run.err.contains(QStringLiteral("has no \U0002A6A5")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("names.csv:6: a seal is carved from Chinese characters only")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("names.csv:7: a seal is written as .png, .svg or .pdf, not as ouyang.bmp")),
                 qPrintable(run.err));
        QVERIFY2(run.errLines().last() == QStringLiteral("3 written, 3 failed, 0 skipped"), qPrintable(run.err));
        const QString dot = QStringLiteral(".") + format;
        const QStringList written = {QStringLiteral("li-bai") + dot, QStringLiteral("司马相如-印章") + dot,
                                     QStringLiteral("王羲之-印章") + dot};
        QCOMPARE(filesIn(folder.filePath(QStringLiteral("out"))), written);
        const QStringList names = {QStringLiteral("李"), QStringLiteral("司马相如"), QStringLiteral("王羲之")};
        QStringList sealOptions = options;
        if (const qsizetype jobs = sealOptions.indexOf(QStringLiteral("--jobs")); jobs >= 0)
            sealOptions.remove(jobs, 2);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString single = folder.filePath(QStringLiteral("single") + dot);
            const CliRun one = runCli(args({"--seal", single, "--chinese", names[i]}) + sealOptions, folder.path());
            QVERIFY2(one.status == 0, qPrintable(one.err));
            COMPARE_BYTES(fileBytes(folder.filePath(QStringLiteral("out/") + written[i])), fileBytes(single),
                          QStringLiteral("batch-seal") + dot);
        }
        // Again: what is there is kept without --overwrite, replaced with it.
        QFile mark(folder.filePath(QStringLiteral("out/") + written[2]));
        QVERIFY(mark.open(QIODevice::WriteOnly) && mark.write("keep") == 4);
        mark.close();
        const CliRun again = runCli(batch + options, folder.path());
        QVERIFY2(again.errLines().last() == QStringLiteral("0 written, 3 failed, 3 skipped"), qPrintable(again.err));
        QCOMPARE(fileBytes(mark.fileName()), QByteArray("keep"));
        const CliRun replaced = runCli(batch + options + args({"--overwrite"}), folder.path());
        QVERIFY2(replaced.errLines().last() == QStringLiteral("3 written, 3 failed, 0 skipped"),
                 qPrintable(replaced.err));
        QVERIFY(fileBytes(mark.fileName()) != QByteArray("keep"));
    }

    // What a batch of seals refuses before it reads a row: a usage error, and no folder made.
    void shouldRefuseABatchOfSealsAsked_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("bmp") << args({"--batch", "names.csv", "--output-dir", "out", "--seal-format", "bmp"})
                             << QStringLiteral("--seal-format takes png, svg or pdf");
        QTest::newRow("no batch") << args({"--seal-format", "png", "--chinese", "王羲之"})
                                  << QStringLiteral("--seal-format goes with --batch");
        QTest::newRow("a tile option")
            << args({"--batch", "names.csv", "--output-dir", "out", "--seal-format", "png", "--tile", "1"})
            << QStringLiteral("not --tile");
        QTest::newRow("a seal option without a seal")
            << args({"--batch", "names.csv", "--output-dir", "out", "--seal-shape", "round"})
            << QStringLiteral("--seal-shape goes with --seal FILE or, in a batch, --seal-format");
    }

    void shouldRefuseABatchOfSealsAsked()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const CliRun run = runCli(options, folder.path());
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(filesIn(folder.path()).isEmpty());
    }

    // What makes no seal: a message, a status that is not 0, and no file written or changed.
    void shouldRefuseAndWriteNothing_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("existing");
        const auto rows = [](const char *label, const QStringList &options, int status, const QString &message) {
            for (const bool existing : {false, true})
                QTest::addRow("%s%s", label, existing ? ", over a file" : "") << options << status << message << existing;
        };
        rows("no Chinese character", args({"--chinese", "Wang Xizhi"}), 1, QStringLiteral("Chinese characters only, not \u201cW\u201d"));
        rows("a character the face lacks", args({"--chinese", "王\U0002A6A5"}), 1, QStringLiteral("has no \U0002A6A5"));
        rows("eleven characters", args({"--chinese", "一二三四五六七八九十百"}), 1, QStringLiteral("at most 10 characters"));
        rows("size 0", args({"--chinese", "王羲之", "--seal-size", "0"}), 2, QStringLiteral("--seal-size takes millimetres from 5 to 100"));
        rows("size 10 m", args({"--chinese", "王羲之", "--seal-size", "10000"}), 2, QStringLiteral("--seal-size takes millimetres"));
        rows("unknown shape", args({"--chinese", "王羲之", "--seal-shape", "star"}), 2, QStringLiteral("--seal-shape takes square, round or oval"));
        rows("unknown style", args({"--chinese", "王羲之", "--seal-style", "red"}), 2, QStringLiteral("--seal-style takes zhu or bai"));
        rows("unknown suffix", args({"--chinese", "王羲之", "--seal-suffix", "zhi"}), 2, QStringLiteral("--seal-suffix takes none, yin or zhiyin"));
        rows("a negative seed", args({"--chinese", "王羲之", "--seal-wear", "-1"}), 2, QStringLiteral("--seal-wear takes a seed"));
        rows("no name", args({"--seal-shape", "round"}), 2, QStringLiteral("--seal needs a name"));
        rows("a batch", args({"--batch", "names.csv", "--output-dir", "out"}), 2, QStringLiteral("a batch of seals takes --seal-format"));
        rows("a tile option", args({"--chinese", "王羲之", "--tile", "1"}), 2, QStringLiteral("not --tile"));
    }

    void shouldRefuseAndWriteNothing()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, existing);
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("seal.png"));
        if (existing) {
            QFile file(output);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep") == 4);
        }
        const CliRun run = runCli(args({"--seal", output}) + options, folder.path());
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        if (existing)
            QCOMPARE(fileBytes(output), QByteArray("keep"));
        else
            QVERIFY(!QFile::exists(output));
        QCOMPARE(filesIn(folder.path()).size(), existing ? 1 : 0);
        // A file name whose extension names no seal format is refused the same way.
        const CliRun bitmap = runCli(args({"--seal", folder.filePath(QStringLiteral("seal.bmp")), "--chinese", "王羲之"}),
                                     folder.path());
        QCOMPARE(bitmap.status, 2);
        QVERIFY2(bitmap.err.contains(QStringLiteral(".png, .svg or .pdf")), qPrintable(bitmap.err));
    }

    // The page says in Chinese why a name makes no seal, and offers nothing to take out meanwhile.
    void shouldSayWhyThePageDrawsNoSeal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("latin") << QStringLiteral("Wang") << QStringLiteral("20") << QStringLiteral("印章只刻汉字，不能刻“W”。");
        QTest::newRow("empty") << QString() << QStringLiteral("20") << QStringLiteral("印章刻的是中文姓名：姓名里没有汉字。");
        QTest::newRow("rare") << QStringLiteral("王\U0002A6A5") << QStringLiteral("20") << QStringLiteral("没有“\U0002A6A5”");
        QTest::newRow("size 0") << QStringLiteral("王羲之") << QStringLiteral("0") << QStringLiteral("印章大小须在 5 到 100 毫米之间。");
        QTest::newRow("size 10 m") << QStringLiteral("王羲之") << QStringLiteral("10000") << QStringLiteral("印章大小须在 5 到 100 毫米之间。");
    }

    void shouldSayWhyThePageDrawsNoSeal()
    {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(QString, message);
        OPEN_ON(1);
        typeName(name);
        SealPage *page = sealPage();
        QVERIFY(page != nullptr);
        page->sizeBox()->setCurrentText(size);
        QVERIFY2(page->messageLabel()->text().contains(message), qPrintable(page->messageLabel()->text()));
        QVERIFY(!page->exportButton()->isEnabled());
        QVERIFY(!page->copyButton()->isEnabled());
        // A good name and size take it back.
        typeName(QStringLiteral("王羲之"));
        page->sizeBox()->setCurrentText(QStringLiteral("20"));
        QVERIFY(page->messageLabel()->text().isEmpty());
        QVERIFY(page->exportButton()->isEnabled());
        QCOMPARE(page->characters(), QStringList({QStringLiteral("王"), QStringLiteral("羲"), QStringLiteral("之"), QStringLiteral("印")}));
    }

    // "复制" puts the PNG that "导出…" would write on the clipboard.
    void shouldCopyThePng()
    {
        OPEN_ON(1);
        typeName(QStringLiteral("司马相如"));
        SealPage *page = sealPage();
        QVERIFY(page != nullptr);
        page->styleBox()->setCurrentIndex(int(SealStyle::Bai));
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr);
        const QByteArray expected = sealBytes(page->characters(), page->seal(), ExportFormat::Png);
        QVERIFY(!expected.isEmpty());
        COMPARE_BYTES(copied->data(QStringLiteral("image/png")), expected, QStringLiteral("copied-seal.png"));
    }

    // The page follows the studio's name, its colour comes from the colour prompt, and "换一个" gives
    // the worn seal another seed and so another wear.
    void shouldFollowTheNameColourAndSeed()
    {
        OPEN_ON(1);
        typeName(QStringLiteral("李"));
        SealPage *page = sealPage();
        QVERIFY(page != nullptr);
        QCOMPARE(page->characters(), QStringList({QStringLiteral("李")}));
        typeName(QStringLiteral("李白"));
        QCOMPARE(page->characters(), QStringList({QStringLiteral("李"), QStringLiteral("白")}));
        QCOMPARE(page->faceBox()->currentData().toString(), QString()); // tile 1's face
        QVERIFY(page->faceBox()->count() > 1);

        m_fixture.prompts.inkColour = [](const QColor &) { return std::optional<QColor>(QColor(0x1F, 0x3A, 0x93)); };
        QTest::mouseClick(page->colourButton(), Qt::LeftButton);
        QCOMPARE(page->seal().colour, 0xFF1F3A93u);

        QVERIFY(!page->reseedButton()->isEnabled());
        page->wornBox()->setChecked(true);
        const Seal worn = page->seal();
        QVERIFY(worn.wearSeed.has_value());
        const QByteArray before = sealBytes(page->characters(), worn, ExportFormat::Png);
        QTest::mouseClick(page->reseedButton(), Qt::LeftButton);
        QVERIFY(page->seal().wearSeed != worn.wearSeed);
        QVERIFY(sealBytes(page->characters(), page->seal(), ExportFormat::Png) != before);
    }
};

QTEST_MAIN(TestSealCli)
#include "tst_seal_cli.moc"
