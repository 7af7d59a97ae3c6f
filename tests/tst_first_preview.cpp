#include "byte_compare.h"
#include "fonts/face_catalogue.h"
#include "model/tile_catalogue.h"
#include "render/tile_renderer.h"
#include "tile_fixture.h"
#include "ui/preview_cache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFontDatabase>

using namespace sig;

// The first preview at start comes from the cache of the last start when nothing that decides its
// pixels changed, without opening a tile face, and is exactly what the preview draws.
class TestFirstPreview : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;

    // The window with its lists filled and nothing drawn on the tiles.
    static void fillListsOnly(MainWindow &window)
    {
        for (const std::u16string_view name : kTilePanelNames)
            window.tiles().TilePanels().append(mainWindowControl(name));
        window.tiles().copyDefaultLists();
    }

    // A picture no preview draws: tile k in a flat colour of its own.
    static QImage marker(int k)
    {
        QImage picture(kTileSize, QImage::Format_RGB32);
        picture.fill(QColor(10 * k, 200, 255 - 10 * k));
        return picture;
    }

    // Keeps the markers, with their own tooltips, as the cached preview of the window's start.
    void keepMarkers(const CreatedHandler &before = {})
    {
        m_fixture.open([before](MainWindow &window) {
            fillListsOnly(window);
            if (before)
                before(window);
        });
        for (int k = 1; k <= kTileCount; ++k) {
            m_fixture.tile(k)->surface().setRaster(marker(k));
            m_fixture.tile(k)->setToolTip(QStringLiteral("marker %1").arg(k));
        }
        keepPreview(*m_fixture.window, previewCacheFile());
        m_fixture.close();
    }

    // Tile k drawn the slow way from what the window's preview drew it from.
    QImage drawnSlowly(int k) const { return renderTileRaster(m_fixture.tiles->previewJob(k), true, 1.0); }

private Q_SLOTS:
    void init()
    {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(previewCacheFile());
    }
    void cleanup() { m_fixture.close(); }

    // Run first: nothing has drawn a tile in this process yet.
    void shouldShowTheKeptPreviewWithoutOpeningTheTileFaces()
    {
        keepMarkers();
        QVERIFY(QFile::exists(previewCacheFile()));
        m_fixture.open();
        for (int k = 1; k <= kTileCount; ++k) {
            COMPARE_IMAGES(m_fixture.raster(k), marker(k), QStringLiteral("kept-%1").arg(k));
            QCOMPARE(m_fixture.tile(k)->toolTip(), QStringLiteral("marker %1").arg(k));
        }
        QVERIFY(!tileFacesRegistered());
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Long Cang")));
        // Unchanged names are not drawn again; a changed name is, in its face, opened then.
        m_fixture.clickPreview();
        COMPARE_IMAGES(m_fixture.raster(3), marker(3), QStringLiteral("kept-again"));
        QVERIFY(!tileFacesRegistered());
        m_fixture.field(1)->setText(QStringLiteral("王羲之"));
        m_fixture.clickPreview();
        QVERIFY(tileFacesRegistered());
        COMPARE_IMAGES(m_fixture.raster(3), drawnSlowly(3), QStringLiteral("redrawn"));
    }

    void shouldShowFromTheCacheExactlyWhatThePreviewDraws()
    {
        m_fixture.open(); // nothing kept: drawn, then kept
        QVERIFY(QFile::exists(previewCacheFile()));
        QStringList toolTips;
        for (int k = 1; k <= kTileCount; ++k)
            toolTips.append(m_fixture.tile(k)->toolTip());
        m_fixture.close();

        // The faces are registered in this process by now, so start-up would draw: the kept pictures
        // are shown directly.
        bool shown = false;
        m_fixture.open([&shown](MainWindow &window) {
            fillListsOnly(window);
            shown = showCachedPreview(window, previewCacheFile());
        });
        QVERIFY(shown);
        for (int k = 1; k <= kTileCount; ++k) {
            COMPARE_IMAGES(m_fixture.raster(k), drawnSlowly(k), QStringLiteral("tile-%1").arg(k));
            QCOMPARE(m_fixture.tile(k)->toolTip(), toolTips.at(k - 1));
        }
        QVERIFY(!toolTips.constFirst().isEmpty());
    }

    // Whatever the kept pictures were drawn from that differs from this start, they are not shown
    // (the markers would be).
    void shouldDrawWhenTheKeptPreviewIsOfOtherInputs_data()
    {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("inverted");
        QTest::newRow("another chinese name") << QStringLiteral("王羲之") << QString() << true;
        QTest::newRow("another romanised name") << QString() << QStringLiteral("Wang Xizhi") << true;
        QTest::newRow("反色 cleared") << QString() << QString() << false;
    }
    void shouldDrawWhenTheKeptPreviewIsOfOtherInputs()
    {
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QFETCH(bool, inverted);
        keepMarkers();
        QVERIFY(QFile::exists(previewCacheFile()));
        bool shownFromCache = true;
        m_fixture.open([&](MainWindow &window) {
            if (!chinese.isEmpty())
                window.chineseField()->setText(chinese);
            if (!english.isEmpty())
                window.englishField()->setText(english);
            window.invertBox()->setChecked(inverted);
            fillListsOnly(window);
            shownFromCache = showCachedPreview(window, previewCacheFile());
        });
        QVERIFY(!shownFromCache);
    }

    // The tiles' files in a folder of their own, one of them then rewritten in place (same path, same
    // size, another time): the kept pictures may be of another face.
    void shouldDrawWhenATileFontFileChanged()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString changed = QStringLiteral("DancingScript-Regular.ttf");
        for (const BundledFace &face : bundledFaces()) {
            const QString file = QString::fromLatin1(face.file);
            const QString source = QDir(QStringLiteral(SIGNATURE_FONTS)).filePath(file);
            QVERIFY(file == changed ? QFile::copy(source, folder.filePath(file)) : QFile::link(source, folder.filePath(file)));
        }
        qputenv("SIGNATURE_FONTS_DIR", folder.path().toLocal8Bit());
        keepMarkers();
        QFile copy(folder.filePath(changed));
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        copy.close();
        bool shownFromCache = true;
        m_fixture.open([&shownFromCache](MainWindow &window) {
            fillListsOnly(window);
            shownFromCache = showCachedPreview(window, previewCacheFile());
        });
        qunsetenv("SIGNATURE_FONTS_DIR");
        QVERIFY(!shownFromCache);
    }
};

QTEST_MAIN(TestFirstPreview)
#include "tst_first_preview.moc"
