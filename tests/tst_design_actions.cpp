#include "byte_compare.h"
#include "design_fixture.h"
#include "export_fixture.h"
#include "fonts/face_catalogue.h"
#include "tile_fixture.h"
#include "ui/design_actions.h"
#include "ui/settings.h"
#include "ui/tile_designs.h"

#include <QTemporaryDir>

using namespace sig;

Q_DECLARE_METATYPE(Design)
Q_DECLARE_METATYPE(std::optional<Design>)

namespace {

std::array<QImage, 6> rastersOf(const TileWindowFixture &fixture)
{
    std::array<QImage, 6> rasters;
    for (int k = 1; k <= 6; ++k)
        rasters[std::size_t(k - 1)] = fixture.raster(k);
    return rasters;
}

QImage sheetTile(const QImage &sheet, int k)
{
    return sheet.copy(QRect(QPoint((k - 1) % 2 * 180, (k - 1) / 2 * 100), kTileSize));
}

// The keys of a design as a hand-edited settings file might hold them: "member=value".
void writeRawDesign(int tile, const QStringList &entries)
{
    const std::unique_ptr<QSettings> settings = programSettings();
    for (const QString &entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        settings->setValue(QStringLiteral("tiles/%1/design/%2").arg(tile).arg(entry.left(equals)), entry.mid(equals + 1));
    }
}

Design withPoints(Design design, std::optional<double> points)
{
    design.points = points;
    return design;
}

Design inFace(const QString &face)
{
    Design design;
    design.face = face;
    return design;
}

} // namespace

class TestDesignActions : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;
    QTemporaryDir m_folder;
    QString m_sheetPath;

    void previewNames()
    {
        m_fixture.field(1)->setText(kChinese);
        m_fixture.field(2)->setText(QStringLiteral("Wang Xizhi"));
        m_fixture.clickPreview();
    }
    void restart()
    {
        m_fixture.close();
        m_fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        previewNames();
    }
    QByteArray savedSheetBytes()
    {
        QFile::remove(m_sheetPath);
        m_fixture.clickSave();
        return readBytes(m_sheetPath);
    }
    static QImage sheetImage(const QByteArray &bytes)
    {
        return QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true); // settings go to a test folder
        QVERIFY(installTileFaces() >= 7);
        QVERIFY(m_folder.isValid());
        m_sheetPath = m_folder.filePath(QStringLiteral("sheet.bmp"));
        m_fixture.prompts.savePath = [this](const SaveDialogRequest &) { return std::optional<QString>(m_sheetPath); };
    }
    void init()
    {
        const std::unique_ptr<QSettings> settings = programSettings();
        settings->remove(QStringLiteral("tiles"));
        m_fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        previewNames();
    }
    void cleanup()
    {
        m_fixture.close();
        m_fixture.prompts.tileFace = {};
        m_fixture.prompts.savePath = [this](const SaveDialogRequest &) { return std::optional<QString>(m_sheetPath); };
    }
    void cleanupTestCase() { programSettings()->remove(QStringLiteral("tiles")); }

    void shouldDrawADesignOnItsTileAloneKeepItAcrossRestartsAndRemoveIt()
    {
        const std::array<QImage, 6> before = rastersOf(m_fixture);
        const QByteArray sheetBefore = savedSheetBytes();
        QCOMPARE(sheetBefore.size(), 324054);

        applyDesignToTile(*m_fixture.window, 2, leaningDesign());
        QCOMPARE(m_fixture.tiles->design(2), std::optional<Design>(leaningDesign()));
        const std::array<QImage, 6> designed = rastersOf(m_fixture);
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(designed[std::size_t(k - 1)] == before[std::size_t(k - 1)], k != 2);
        QCOMPARE(designed[1], renderTileRaster(m_fixture.tiles->previewJob(2), true, 1.0));
        const QByteArray sheet = savedSheetBytes();
        QCOMPARE(sheet.size(), 324054);
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(sheetTile(sheetImage(sheet), k), designed[std::size_t(k - 1)].convertToFormat(QImage::Format_RGB32));
            QCOMPARE(sheetTile(sheetImage(sheet), k) == sheetTile(sheetImage(sheetBefore), k), k != 2);
        }

        restart(); // a second window, reading the same settings
        QCOMPARE(m_fixture.tiles->design(2), std::optional<Design>(leaningDesign()));
        QCOMPARE(rastersOf(m_fixture), designed);

        removeTileDesign(*m_fixture.window, 2);
        QCOMPARE(m_fixture.tiles->design(2), std::nullopt);
        QCOMPARE(rastersOf(m_fixture), before);
        COMPARE_BYTES(savedSheetBytes(), sheetBefore, QStringLiteral("sheet after the design is removed"));
        restart();
        QCOMPARE(m_fixture.tiles->design(2), std::nullopt);
        COMPARE_BYTES(savedSheetBytes(), sheetBefore, QStringLiteral("sheet after a restart"));
    }

    void shouldLoadHandEditedDesignsClampedOrDropped_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<std::optional<Design>>("expected");
        const QString face = QStringLiteral("face=Long Cang");
        Design plain;
        plain.face = QStringLiteral("Long Cang");
        Design extreme = plain;
        extreme.points = kMaxPoints;
        extreme.spacing = kMaxSpacing;
        extreme.slant = kMaxSlant;
        extreme.weight = kMaxWeight;
        Design negative = plain;
        negative.points = kMinPoints;
        negative.spacing = kMinSpacing;
        negative.slant = kMinSlant;
        negative.weight = kMinWeight;
        QTest::newRow("NaN and infinities: fit, and no spacing, slant or weight")
            << QStringList{face, QStringLiteral("points=nan"), QStringLiteral("spacing=nan"),
                           QStringLiteral("slant=inf"), QStringLiteral("weight=-inf")}
            << std::optional<Design>(plain);
        QTest::newRow("huge numbers: the largest of each")
            << QStringList{face, QStringLiteral("points=1e308"), QStringLiteral("spacing=1e300"),
                           QStringLiteral("slant=90000"), QStringLiteral("weight=99")}
            << std::optional<Design>(extreme);
        QTest::newRow("negative size: the smallest of each")
            << QStringList{face, QStringLiteral("points=-12"), QStringLiteral("spacing=-1e9"),
                           QStringLiteral("slant=-90"), QStringLiteral("weight=-7")}
            << std::optional<Design>(negative);
        QTest::newRow("words for numbers and colours")
            << QStringList{face, QStringLiteral("points=large"), QStringLiteral("spacing=wide"),
                           QStringLiteral("ink=inky"), QStringLiteral("background=#12")}
            << std::optional<Design>(plain);
        QTest::newRow("a size and colours as saved")
            << QStringList{face, QStringLiteral("points=24.5"), QStringLiteral("ink=#ff1f3a93"),
                           QStringLiteral("background=#80ffffff")}
            << std::optional<Design>([&] {
                   Design saved = withPoints(plain, 24.5);
                   saved.ink = 0xFF1F3A93u;
                   saved.background = 0x80FFFFFFu;
                   return saved;
               }());
        QTest::newRow("unknown face: dropped")
            << QStringList{QStringLiteral("face=No Such Face Anywhere"), QStringLiteral("points=30")}
            << std::optional<Design>();
        QTest::newRow("face file gone: dropped")
            << QStringList{QStringLiteral("face=Signature Test Face"),
                           QStringLiteral("faceFile=/nonexistent/SignatureTestFace.ttf")}
            << std::optional<Design>();
        QTest::newRow("a face from a font file that is still there")
            << QStringList{QStringLiteral("face=Signature Test Face"), QStringLiteral("faceFile=") + QStringLiteral(TEST_FONT)}
            << std::optional<Design>([] {
                   Design kept;
                   kept.face = QStringLiteral("Signature Test Face");
                   kept.faceFile = QStringLiteral(TEST_FONT);
                   return kept;
               }());
        QTest::newRow("the tile's own face (empty)") << QStringList{QStringLiteral("face=")}
                                                      << std::optional<Design>(Design{});
        QTest::newRow("a face the tiles ask for, drawn by its stand-in")
            << QStringList{QStringLiteral("face=方正黄草简体")} << std::optional<Design>([] {
                   Design asked;
                   asked.face = QStringLiteral("方正黄草简体");
                   return asked;
               }());
    }
    void shouldLoadHandEditedDesignsClampedOrDropped()
    {
        QFETCH(QStringList, entries);
        QFETCH(std::optional<Design>, expected);
        const std::array<QImage, 6> before = rastersOf(m_fixture);
        writeRawDesign(2, entries);

        restart();
        QCOMPARE(m_fixture.tiles->design(2), expected);
        const std::array<QImage, 6> after = rastersOf(m_fixture);
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(after[std::size_t(k - 1)] == before[std::size_t(k - 1)], k != 2 || !expected);
        QCOMPARE(after[1], renderTileRaster(m_fixture.tiles->previewJob(2), true, 1.0));
    }

    void shouldDescribeTheDesignInTheTilesTooltip_data()
    {
        QTest::addColumn<Design>("design");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fit, nothing else") << inFace(QStringLiteral("Long Cang"))
                                           << QStringLiteral("设计：Long Cang，适合宽度");
        Design set = inFace(QStringLiteral("Long Cang"));
        set.points = 24.0;
        set.spacing = 2.0;
        set.slant = -5.5;
        set.weight = 0.75;
        QTest::newRow("a size, spacing, slant and weight")
            << set << QStringLiteral("设计：Long Cang，24 磅，字距 +2 磅，倾斜 −5.5°，笔画加粗 0.75 磅");
        Design own;
        own.points = 36.0;
        own.spacing = -1.25;
        own.weight = -0.5;
        QTest::newRow("the tile's own face, by its stand-in")
            << own << QStringLiteral("设计：方正黄草简体 → Liu Jian Mao Cao，36 磅，字距 −1.25 磅，笔画减细 0.5 磅");
    }
    void shouldDescribeTheDesignInTheTilesTooltip()
    {
        QFETCH(Design, design);
        QFETCH(QString, expected);
        const QString before = m_fixture.tile(2)->toolTip();
        applyDesignToTile(*m_fixture.window, 2, design);
        QCOMPARE(m_fixture.tile(2)->toolTip(), expected);
        restart(); // the tooltip of the first preview, too
        QCOMPARE(m_fixture.tile(2)->toolTip(), expected);
        removeTileDesign(*m_fixture.window, 2);
        QCOMPARE(m_fixture.tile(2)->toolTip(), before);
    }

    // The face dialog edits a designed tile's design: the new face keeps the design's size, spacing,
    // slant and weight; "恢复默认" gives the design the tile's own face. The tile's own face choice,
    // which the tile takes back once the design is removed, is left alone.
    void shouldKeepTheDesignsShapingWhenAFaceIsChosen()
    {
        Design design = leaningDesign();
        applyDesignToTile(*m_fixture.window, 3, design);
        const QString ownFace = m_fixture.tiles->TileFonts().item(3);
        QString current;
        m_fixture.prompts.tileFace = [&current](const FaceRequest &request) {
            current = request.currentFace;
            return std::optional<FaceChoice>({QStringLiteral("Zhi Mang Xing"), {}, false});
        };
        QMenu *menu = m_fixture.rightClickTile(3);
        QVERIFY(menu != nullptr);
        menu->findChild<QAction *>(QStringLiteral("tileFace"))->trigger();
        menu->close();

        QCOMPARE(current, QStringLiteral("Long Cang"));
        design.face = QStringLiteral("Zhi Mang Xing");
        QCOMPARE(m_fixture.tiles->design(3), std::optional<Design>(design));
        QCOMPARE(loadTileDesign(*programSettings(), 3), std::optional<Design>(design));
        QCOMPARE(m_fixture.tiles->TileFonts().item(3), ownFace);
        QCOMPARE(m_fixture.raster(3), renderTileRaster(m_fixture.tiles->previewJob(3), true, 1.0));

        m_fixture.prompts.tileFace = [](const FaceRequest &) { return std::optional<FaceChoice>({{}, {}, true}); };
        menu = m_fixture.rightClickTile(3);
        menu->findChild<QAction *>(QStringLiteral("tileFace"))->trigger();
        menu->close();
        design.face.clear();
        QCOMPARE(m_fixture.tiles->design(3), std::optional<Design>(design));
        QCOMPARE(m_fixture.tiles->previewJob(3).design->face, ownFace);
        QCOMPARE(m_fixture.raster(3), renderTileRaster(m_fixture.tiles->previewJob(3), true, 1.0));
    }

    void shouldOfferToRemoveTheDesignOnlyWhileTheTileHasOne()
    {
        const QImage own = m_fixture.raster(4);
        QMenu *menu = m_fixture.rightClickTile(4);
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->findChild<QAction *>(QStringLiteral("removeDesign")), nullptr);
        menu->close();

        applyDesignToTile(*m_fixture.window, 4, leaningDesign());
        QVERIFY(m_fixture.raster(4) != own);
        menu = m_fixture.rightClickTile(4);
        QVERIFY(menu != nullptr);
        QAction *remove = menu->findChild<QAction *>(QStringLiteral("removeDesign"));
        QVERIFY(remove != nullptr);
        QCOMPARE(remove->text(), QStringLiteral("取消设计"));
        QVERIFY(remove->isVisible() && remove->isEnabled());
        remove->trigger();
        menu->close();
        QCOMPARE(m_fixture.tiles->design(4), std::nullopt);
        QCOMPARE(loadTileDesign(*programSettings(), 4), std::nullopt);
        QCOMPARE(m_fixture.raster(4), own);
    }
};

QTEST_MAIN(TestDesignActions)
#include "tst_design_actions.moc"
