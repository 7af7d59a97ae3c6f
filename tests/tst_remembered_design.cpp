// A design remembered in a face of the program's own that start-up does not load (only the tiles'
// faces are registered at start): it is kept, and drawn in that face. A process of its own, so that
// nothing else has registered the face first.
#include "fonts/face_catalogue.h"
#include "fonts/gallery.h"
#include "model/fatal_report.h"
#include "model/tile_set.h"
#include "render/tile_renderer.h"
#include "throwing_report.h"
#include "ui/settings.h"
#include "ui/tile_designs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QTest>

using namespace sig;

class TestRememberedDesign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldKeepADesignInABundledFaceStartUpDidNotLoad()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(installTileFaces() >= 5);
        QVERIFY2(!QFontDatabase::hasFamily(QStringLiteral("Allura")), "the face is loaded before the test could see it");
        Design design;
        design.face = QStringLiteral("Allura");
        design.slant = 5;
        saveTileDesign(*programSettings(), 5, design);

        ThrowingReport report;
        TileSet tiles(report);
        tiles.copyDefaultLists();
        applyRememberedTileDesigns(tiles);
        QVERIFY(tiles.design(5).has_value());
        QCOMPARE(tiles.design(5)->face, QStringLiteral("Allura"));
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Allura")));
        saveTileDesign(*programSettings(), 5, std::nullopt);
    }
};

QTEST_MAIN(TestRememberedDesign)
#include "tst_remembered_design.moc"
