// The font dialog as the tile menu opens it: which row it opens on, what Enter there does, and the order
// of its rows.
#include "fonts/face_catalogue.h"
#include "fonts/face_kinds.h"
#include "model/tile_catalogue.h"
#include "tile_fixture.h"
#include "ui/font_dialog.h"
#include "ui/settings.h"

#include <QLineEdit>
#include <QListWidget>

using namespace sig;

class TestFontDialog : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;

    std::array<QImage, 6> rasters() const
    {
        std::array<QImage, 6> all;
        for (int k = 1; k <= 6; ++k)
            all[std::size_t(k - 1)] = m_fixture.raster(k);
        return all;
    }
    void chooseFromMenu(int k)
    {
        QMenu *menu = m_fixture.rightClickTile(k);
        QVERIFY(menu != nullptr);
        QAction *face = menu->findChild<QAction *>(QStringLiteral("tileFace"));
        QVERIFY(face != nullptr);
        face->trigger();
        menu->close();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(installTileFaces() >= 7);
    }
    void init()
    {
        programSettings()->remove(QStringLiteral("tiles"));
        m_fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
    }
    void cleanup()
    {
        m_fixture.close();
        m_fixture.prompts.tileFace = {};
    }
    void cleanupTestCase() { programSettings()->remove(QStringLiteral("tiles")); }

    // The dialog opens on the face the tile is drawn in (the stand-in of its requested face, or the face chosen
    // for it), marked as the current one, and Enter on it closes the dialog leaving the tile as it was, instead
    // of choosing whatever family happens to come first.
    void shouldOpenOnTheTileFaceAndKeepItOnEnter_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("chosen"); // empty: the tile's requested face
        QTest::addColumn<QString>("selected");
        QTest::newRow("seal, its stand-in") << 1 << QString() << QStringLiteral("ZCOOL XiaoWei");
        QTest::newRow("running hand, its stand-in") << 3 << QString() << QStringLiteral("Long Cang");
        QTest::newRow("romanised, its stand-in") << 6 << QString() << QStringLiteral("Dancing Script");
        QTest::newRow("a chosen family") << 2 << QStringLiteral("AR PL UKai CN") << QStringLiteral("AR PL UKai CN");
    }
    void shouldOpenOnTheTileFaceAndKeepItOnEnter()
    {
        QFETCH(int, tile);
        QFETCH(QString, chosen);
        QFETCH(QString, selected);
        if (!chosen.isEmpty()) {
            m_fixture.prompts.tileFace = [chosen](const FaceRequest &) { return std::optional<FaceChoice>({chosen, {}, false}); };
            chooseFromMenu(tile);
        }
        const std::array<QImage, 6> before = rasters();
        const RememberedTileFace remembered = loadTileFace(*programSettings(), tile);
        const QString face = m_fixture.tiles->TileFonts().item(tile);
        QString seen;
        QString rowText;
        bool stayedOpen = true;
        m_fixture.prompts.tileFace = [&](const FaceRequest &request) {
            FontDialog shown(request, m_fixture.prompts);
            shown.show();
            seen = shown.selectedFamily();
            const auto *list = shown.findChild<QListWidget *>(QStringLiteral("faces"));
            rowText = list->currentItem() != nullptr ? list->currentItem()->text() : QString();
            QTest::keyClick(shown.findChild<QLineEdit *>(QStringLiteral("filter")), Qt::Key_Return);
            stayedOpen = shown.isVisible();
            return shown.result() == QDialog::Accepted ? shown.choice() : std::nullopt;
        };
        chooseFromMenu(tile);
        QCOMPARE(seen, selected);
        QVERIFY2(rowText.contains(QStringLiteral("当前")), qPrintable(rowText));
        QVERIFY(!stayedOpen);
        QCOMPARE(m_fixture.tiles->TileFonts().item(tile), face);
        QCOMPARE(loadTileFace(*programSettings(), tile), remembered);
        QCOMPARE(rasters(), before);
    }

    // The faces the program brings lead the list, in the catalogue's order and marked as such with their kind:
    // every bundled face that draws the name (Ma Shan Zheng too, which no tile asks for), the Latin faces first
    // for a romanised name; the installed families follow.
    void shouldListTheBundledFacesFirstAndMarked_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("bundled");
        QTest::newRow("a Chinese name") << 2 << QStringLiteral("王羲之")
                                        << QStringList{
                                               QStringLiteral("ZCOOL XiaoWei"), QStringLiteral("Liu Jian Mao Cao"),
                                               QStringLiteral("Long Cang"),     QStringLiteral("Zhi Mang Xing"),
                                               QStringLiteral("Ma Shan Zheng"), QStringLiteral("LXGW WenKai TC"),
                                               QStringLiteral("ZCOOL KuaiLe")};
        QStringList latin;
        for (const CatalogueFace &face : catalogueFaces())
            if (face.script == FaceScript::Latin)
                latin.append(QString::fromLatin1(face.family));
        QTest::newRow("a romanised name") << 5 << QStringLiteral("Kaʿba") << QStringList{QStringLiteral("Great Vibes")};
        QTest::newRow("a romanised name in every Latin face")
            << 5 << QStringLiteral("Wang Xizhi") << latin.mid(0, 5); // the first rows: the Latin faces
    }
    void shouldListTheBundledFacesFirstAndMarked()
    {
        QFETCH(int, tile);
        QFETCH(QString, name);
        QFETCH(QStringList, bundled);
        const FontDialog dialog({nullptr, tile, name, QString::fromUtf16(DefaultTileFonts.at(tile - 1))},
                                m_fixture.prompts);
        const QStringList listed = dialog.listedFamilies();
        QCOMPARE(listed.mid(0, bundled.size()), bundled);
        QCOMPARE(listed.count(bundled.last()), 1);
        QVERIFY(listed.size() > bundled.size());
        const auto *list = dialog.findChild<QListWidget *>(QStringLiteral("faces"));
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            const CatalogueFace *face = catalogueFace(list->item(row)->data(Qt::UserRole).toString());
            QVERIFY2(text.contains(QStringLiteral("随程序附带")) == (face != nullptr), qPrintable(text));
            if (face != nullptr)
                QVERIFY2(text.contains(kindLabel(face->kind)), qPrintable(text));
        }
        // Every bundled face comes before every installed one.
        int lastBundled = -1;
        int firstInstalled = int(list->count());
        for (int row = 0; row < list->count(); ++row) {
            if (catalogueFace(list->item(row)->data(Qt::UserRole).toString()) != nullptr)
                lastBundled = row;
            else
                firstInstalled = std::min(firstInstalled, row);
        }
        QVERIFY(lastBundled < firstInstalled);
    }

    // A bundled face that no tile asks for is chosen with its file, which the next start registers, as it
    // registers only the tiles' own faces.
    void shouldChooseABundledFaceWithItsFile()
    {
        FontDialog dialog({nullptr, 5, QStringLiteral("Wang Xizhi"), QString::fromUtf16(DefaultTileFonts.at(4))},
                          m_fixture.prompts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *filter = dialog.findChild<QLineEdit *>(QStringLiteral("filter"));
        QTest::keyClicks(filter, QStringLiteral("allura"));
        QCOMPARE(dialog.listedFamilies(), QStringList{QStringLiteral("Allura")});
        QTest::keyClick(filter, Qt::Key_Return);
        QVERIFY(dialog.choice());
        QCOMPARE(dialog.choice()->family, QStringLiteral("Allura"));
        QCOMPARE(QFileInfo(dialog.choice()->file).fileName(), QStringLiteral("Allura-Regular.ttf"));
        QVERIFY(QFileInfo(dialog.choice()->file).isFile());
    }
};

QTEST_MAIN(TestFontDialog)
#include "tst_font_dialog.moc"
