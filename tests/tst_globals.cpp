#include "model/tile_catalogue.h"
#include "app/fatal_error.h"
#include "app/globals.h"
#include "model/tile_catalogue.h"
#include "render/real_to_integer.h"
#include "ui/control_table.h"
#include "ui/main_window.h"
#include "ui/settings.h"

#include "fake_prompts.h"
#include "throwing_report.h"

#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace sig;


class TestGlobals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldTruncateRealsTowardZero_data()
    {
        QTest::addColumn<double>("real");
        QTest::addColumn<qint64>("integer");
        QTest::newRow("89.5") << 89.5 << qint64(89);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-7.9") << -7.9 << qint64(-7);
        QTest::newRow("3.0") << 3.0 << qint64(3);
        QTest::newRow("-10.5 (a name 201 px wide)") << -10.5 << qint64(-10);
        QTest::newRow("2.99") << 2.99 << qint64(2);
        QTest::newRow("-2.99") << -2.99 << qint64(-2);
        QTest::newRow("beyond 32 bits") << 6e9 << qint64(6000000000);
    }
    void shouldTruncateRealsTowardZero()
    {
        QFETCH(double, real);
        QFETCH(qint64, integer);
        QCOMPARE(RealToInteger(real), integer);
    }

    void shouldTakeLowThirtyTwoBits()
    {
        QCOMPARE(low32(-10), -10);
        QCOMPARE(low32((qint64(1) << 32) + 5), 5);
        QCOMPARE(low32(qint64(0xFFFFFFFF)), -1);
    }

    void shouldComposeFatalText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("index too large")
            << 1 << QStringLiteral("数组成员引用下标超出定义范围")
            << QStringLiteral("运行时出错!\r\n\r\n错误代码：1\r\n\r\n错误信息：数组成员引用下标超出定义范围\r\n");
        QTest::newRow("no code line for code 0") << 0 << QStringLiteral("载入启动窗口失败")
                                                 << QStringLiteral("运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
        QTest::newRow("no message line for an empty message")
            << 4 << QString() << QStringLiteral("运行时出错!\r\n\r\n错误代码：4\r\n\r\n");
        QTest::newRow("neither") << 0 << QString() << QStringLiteral("运行时出错!\r\n\r\n");
        QTest::newRow("negative code") << -3 << QStringLiteral("x")
                                       << QStringLiteral("运行时出错!\r\n\r\n错误代码：-3\r\n\r\n错误信息：x\r\n");
    }
    void shouldComposeFatalText()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(composeFatalText(code, message), text);
    }

    void shouldNameTheBytesOfAFailedAllocation()
    {
        QCOMPARE(allocationFailureMessage(4096), QStringLiteral("分配 4096 字节内存失败!"));
    }

    void shouldFillTheThreeListsWhenTheWindowIsCreated()
    {
        QStandardPaths::setTestModeEnabled(true);
        programSettings()->remove(QStringLiteral("tiles")); // no face a user chose: the tiles' own
        FatalErrorBox report;
        FakePrompts prompts;
        std::unique_ptr<TileSet> tiles = InitGlobals(report);
        QCOMPARE(tiles->TilePanels().count(), 0);
        QCOMPARE(tiles->TileFonts().count(), 0);
        QCOMPARE(tiles->TileCaptions().count(), 0);
        const std::unique_ptr<MainWindow> window = loadMainWindow(*tiles, prompts, &OnMainWindowCreated);
        const TileList<ControlRef> &TilePanels = tiles->TilePanels();
        const TileList<TileText> &TileFonts = tiles->TileFonts();
        const TileList<TileText> &TileCaptions = tiles->TileCaptions();
        QCOMPARE(TilePanels.count(), 6);
        const std::array<const char16_t *, 6> panels = {u"画板1", u"画板2", u"画板3", u"画板4", u"画板5", u"画板6"};
        const QStringList fonts = {QStringLiteral("方正小篆体"),       QStringLiteral("方正黄草简体"),
                                   QStringLiteral("方正硬笔行书简体"), QStringLiteral("叶根友签名体"),
                                   QStringLiteral("华文行楷"),         QStringLiteral("华文隶书")};
        const QStringList captions = {QStringLiteral("篆体签"), QStringLiteral("草书签"), QStringLiteral("行书签"),
                                      QStringLiteral("艺术签"), QStringLiteral("英文签"), QStringLiteral("英文签")};
        for (int i = 1; i <= 6; ++i) {
            const ControlRef ref = TilePanels.item(i);
            QCOMPARE(ref.window, kMainWindowId);
            QCOMPARE(ref.control, controlId(panels[std::size_t(i - 1)]));
            QCOMPARE(window->panelAt(ref), window->tilePanel(i));
            QCOMPARE(TileFonts.item(i), fonts[i - 1]);
            QCOMPARE(TileCaptions.item(i), captions[i - 1]);
        }
    }

    void shouldHoldEveryTextAsItsOwnCopy()
    {
        QCOMPARE(DefaultTileCaptions[4], DefaultTileCaptions[5]); // one constant referenced twice
        FatalErrorBox report;
        TileSet tiles(report);
        tiles.copyDefaultLists();
        const QString &fifth = tiles.TileCaptions().item(5);
        const QString &sixth = tiles.TileCaptions().item(6);
        QCOMPARE(fifth, sixth);
        QVERIFY(fifth.constData() != sixth.constData());
        for (int i = 1; i <= 6; ++i) {
            QVERIFY(reinterpret_cast<const void *>(tiles.TileCaptions().item(i).constData()) !=
                    reinterpret_cast<const void *>(DefaultTileCaptions[std::size_t(i - 1)]));
            QVERIFY(reinterpret_cast<const void *>(tiles.TileFonts().item(i).constData()) !=
                    reinterpret_cast<const void *>(DefaultTileFonts[std::size_t(i - 1)]));
        }
    }

    // Every read and replacement of an item, and the choice of a tile's face, tests the index against
    // 1 and against the count at that moment, and a bad one ends the program with the codes the fatal
    // box shows.
    void shouldEndTheProgramOnAnIndexOutOfRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString below = QStringLiteral("数组成员引用下标必须大于等于1");
        const QString above = QStringLiteral("数组成员引用下标超出定义范围");
        QTest::newRow("0") << 0 << 4 << below;
        QTest::newRow("-1") << -1 << 4 << below;
        QTest::newRow("7") << 7 << 1 << above;
        QTest::newRow("1 is fine") << 1 << -1 << QString();
        QTest::newRow("6 is fine") << 6 << -1 << QString();
    }
    void shouldEndTheProgramOnAnIndexOutOfRange()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(QString, message);
        ThrowingReport report;
        TileSet tiles(report);
        tiles.copyDefaultLists();
        const std::function<void()> calls[] = {
            [&] { (void)tiles.TileFonts().item(index); },
            [&] { (void)tiles.TileCaptions().item(index); },
            [&] { tiles.TileFonts().setItem(index, QStringLiteral("x")); },
            [&] { tiles.chooseFace(index, {QStringLiteral("x"), {}}); },
            [&] { tiles.chooseFace(index, {}); },
            [&] { (void)tiles.job(index, QStringLiteral("王"), QStringLiteral("Wang")); },
        };
        for (const std::function<void()> &call : calls) {
            const Ended ended = endingOf(call);
            QCOMPARE(ended.code, code);
            QCOMPARE(ended.message, message);
        }
        QCOMPARE(endingOf([&] { (void)tiles.TilePanels().item(1); }).code, 1); // no panels yet: 1 is above 0
    }

    // A chosen face is the tile's item of TileFonts, so everything that draws the tile follows it; the
    // requested face comes back as a fresh copy of the constant.
    void shouldChooseAndRestoreATilesFace()
    {
        ThrowingReport report;
        TileSet tiles(report);
        tiles.copyDefaultLists();
        tiles.chooseFace(2, {QStringLiteral("Some Face"), QStringLiteral("/fonts/some.ttf")});
        QCOMPARE(tiles.TileFonts().item(2), QStringLiteral("Some Face"));
        QCOMPARE(tiles.job(2, QStringLiteral("王"), QString()).face, QStringLiteral("Some Face"));
        QCOMPARE(tiles.chosenFace(2).file, QStringLiteral("/fonts/some.ttf"));
        tiles.chooseFace(2, {});
        QCOMPARE(tiles.TileFonts().item(2), QString::fromUtf16(DefaultTileFonts[1]));
        QVERIFY(reinterpret_cast<const void *>(tiles.TileFonts().item(2).constData()) !=
                reinterpret_cast<const void *>(DefaultTileFonts[1]));
        QCOMPARE(tiles.chosenFace(2), TileFaceChoice());
    }

    // Tiles 1-4 show the Chinese name, 5 and 6 the romanised one at the smaller size; the last
    // preview's inputs and each tile's shrinking decide what an export draws.
    void shouldDescribeEachTileFromTheLastPreview()
    {
        ThrowingReport report;
        TileSet tiles(report);
        tiles.copyDefaultLists();
        tiles.setLastPreview({QStringLiteral("王羲之"), QStringLiteral("Wang Xizhi"), false});
        tiles.setShrinksToFit(3, true);
        for (int k = 1; k <= 6; ++k) {
            const TileJob job = tiles.previewJob(k);
            QCOMPARE(job.caption, QString::fromUtf16(DefaultTileCaptions[std::size_t(k - 1)]));
            QCOMPARE(job.face, QString::fromUtf16(DefaultTileFonts[std::size_t(k - 1)]));
            QCOMPARE(job.name, k > 4 ? QStringLiteral("Wang Xizhi") : QStringLiteral("王羲之"));
            QCOMPARE(job.english, k > 4);
            QCOMPARE(job.shrinkToFit, k == 3);
            QVERIFY(job.withCaption);
        }
    }

    void shouldReadAnItemWithoutTextAsTheEmptyText()
    {
        ThrowingReport report;
        TileList<TileText> list(report);
        list.append(copyText(nullptr, report));
        list.append(copyText(u"签", report));
        QVERIFY(list.item(1).isEmpty());
        QCOMPARE(list.item(2), QStringLiteral("签"));
    }

    void shouldKeepItemsInOrderWhileGrowing()
    {
        ThrowingReport report;
        TileList<ControlRef> list(report);
        for (quint32 i = 1; i <= 1000; ++i)
            list.append({7, i});
        QCOMPARE(list.count(), 1000);
        for (int i = 1; i <= 1000; i += 111)
            QCOMPARE(list.item(i), (ControlRef{7, quint32(i)}));
    }
};

QTEST_MAIN(TestGlobals)
#include "tst_globals.moc"
