// The studio (签名设计室) as the window opens it: on which tile, with which name and design, one
// studio raised again, Esc, its remembered place; and its three buttons, through fake actions.
#include "studio_fixture.h"

// Qt Test finds the private slots through the QObject side. m_fixture, m_actions and the helpers
// used unqualified below (studio(), gallery(), controls(), typeName, OPEN_ON) come from
// StudioTestBase or the fixture header it includes.
class TestStudio : public QObject, public StudioTestBase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once before the first test function and cleanupTestCase once after
    // the last.
    void initTestCase() { setUpCase(); }
    // init and cleanup wrap every test function, and every data row of a data-driven one, so each
    // row starts from a freshly set-up fixture.
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void cleanupTestCase() { tearDownCase(); }

    // ---- Opening ----

    void shouldOpenOnADoubleClickedTileWithItsFieldsTextAndFace_data()
    {
        // Each row pairs a tile index with the name the studio must show. The row tags say tiles 2
        // and 4 take the Chinese field's text and tile 5 the English field's.
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("name");
        QTest::newRow("cursive, the Chinese field") << 2 << QStringLiteral("王羲之");
        QTest::newRow("art, the Chinese field") << 4 << QStringLiteral("王羲之");
        QTest::newRow("romanised, the English field") << 5 << QStringLiteral("Wang Xizhi");
    }
    void shouldOpenOnADoubleClickedTileWithItsFieldsTextAndFace()
    {
        QFETCH(int, tile);
        QFETCH(QString, name);
        // Before the first OPEN_ON the window has no studio at all, so the studio is created by
        // opening it, not when the window is built.
        QVERIFY(m_fixture.window->studio() == nullptr);
        OPEN_ON(tile);
        QVERIFY(studio()->isVisible());
        // Being non-modal, the studio leaves the main window able to take input while it is open.
        QVERIFY(!studio()->isModal());
        QCOMPARE(studio()->tile(), tile);
        QCOMPARE(studio()->name(), name);
        // The title is a fixed prefix, a dash and the caption the tile catalogue holds at the same
        // index. For example, tile 2 shows TileCaptions().item(2).
        QCOMPARE(studio()->windowTitle(),
                 QStringLiteral("签名设计室 — %1").arg(m_fixture.tiles->TileCaptions().item(tile)));
        // A tile with no stored design opens on the tile's own font from TileFonts at that index.
        QCOMPARE(studio()->design().face, m_fixture.tiles->TileFonts().item(tile));
        // The face the tile is drawn in is the selected card.
        QVERIFY(!gallery()->selectedFamily().isEmpty());
    }

    // A design stored on tile 3 before opening must come back whole in the studio, its controls
    // and the gallery selection. Because kept.points is set, the fit box must be unchecked; a
    // design with no points is the fitting one.
    void shouldOpenOnTheTilesOwnDesign()
    {
        Design kept;
        kept.face = QStringLiteral("Ma Shan Zheng");
        kept.spacing = 6;
        kept.slant = 12;
        kept.points = 30.0;
        m_fixture.tiles->setDesign(3, kept);
        OPEN_ON(3);
        QCOMPARE(studio()->design(), kept);
        QCOMPARE(controls()->design(), kept);
        QCOMPARE(gallery()->selectedFamily(), QStringLiteral("Ma Shan Zheng"));
        QVERIFY(!controls()->fitBox()->isChecked());
        // The slant box holds a double, so the stored slant of 12 reads back as 12.0.
        QCOMPARE(controls()->slantBox()->value(), 12.0);
    }

    void shouldOpenFromTheLastEntryOfTheTileMenus()
    {
        // rightClickTile returns the tile's context menu, and the design entry must be its last
        // action; an entry added after it breaks this test.
        QMenu *menu = m_fixture.rightClickTile(3);
        QVERIFY(menu != nullptr);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.last()->text(), QStringLiteral("设计…"));
        actions.last()->trigger();
        // The popup is closed so that it is not still the active popup when the keyboard menu is
        // looked up below.
        menu->close();
        QVERIFY(studio() != nullptr && studio()->isVisible());
        QCOMPARE(studio()->tile(), 3);
        QCOMPARE(studio()->name(), QStringLiteral("王羲之"));
        studio()->close();

        // The keyboard's menu of all tiles has it under each tile, last.
        m_fixture.window->previewButton()->setFocus();
        // Shift+F10 is the keyboard context-menu key. With focus on the preview button it opens a
        // menu of all tiles, found as the active popup, whose submenus are named tile1, tile2 and
        // so on.
        QTest::keyClick(m_fixture.window->previewButton(), Qt::Key_F10, Qt::ShiftModifier);
        auto *all = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(all != nullptr);
        auto *sixth = all->findChild<QMenu *>(QStringLiteral("tile6"));
        QVERIFY(sixth != nullptr);
        QCOMPARE(sixth->actions().last()->text(), QStringLiteral("设计…"));
        sixth->actions().last()->trigger();
        all->close();
        QCOMPARE(studio()->tile(), 6);
        QCOMPARE(studio()->name(), QStringLiteral("Wang Xizhi"));
        QVERIFY(studio()->isVisible());
    }

    // A second OPEN_ON while a studio is open reuses that same StudioWindow, so the window keeps
    // exactly one. It is retargeted to tile 6: the typed name is replaced by tile 6's English
    // field and the face by tile 6's font.
    void shouldRaiseTheOneStudioOnAnotherTile()
    {
        OPEN_ON(1);
        StudioWindow *first = studio();
        typeName(QStringLiteral("兰亭"));
        OPEN_ON(6);
        QCOMPARE(studio(), first);
        QCOMPARE(m_fixture.window->findChildren<StudioWindow *>().size(), 1);
        QCOMPARE(studio()->tile(), 6);
        QCOMPARE(studio()->name(), QStringLiteral("Wang Xizhi"));
        QCOMPARE(studio()->design().face, m_fixture.tiles->TileFonts().item(6));
        QVERIFY(studio()->isVisible());
    }

    // Typing in the studio changes only the studio's copy of the name. The window's field it came
    // from keeps its text.
    void shouldNotWriteItsNameBackToTheWindow()
    {
        OPEN_ON(2);
        typeName(QStringLiteral("欧阳询"));
        QCOMPARE(m_fixture.field(1)->text(), QStringLiteral("王羲之"));
        QCOMPARE(studio()->name(), QStringLiteral("欧阳询"));
    }

    void shouldCloseOnEscapeFromAnyControl_data()
    {
        // Each row is the objectName of a studio child. Escape sent to any of them must hide the
        // studio and leave the main window shown.
        QTest::addColumn<QString>("focus");
        QTest::newRow("name") << QStringLiteral("studioName");
        QTest::newRow("gallery") << QStringLiteral("gallery");
        QTest::newRow("face filter") << QStringLiteral("faceFilter");
    }
    void shouldCloseOnEscapeFromAnyControl()
    {
        QFETCH(QString, focus);
        OPEN_ON(2);
        auto *target = studio()->findChild<QWidget *>(focus);
        QVERIFY(target != nullptr);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // Escape only hides the studio: studio() still returns the object, and it reports not
        // visible.
        QVERIFY(!studio()->isVisible());
        QVERIFY(m_fixture.window->isVisible());
    }

    void shouldRememberItsSizeAndPlace()
    {
        OPEN_ON(2);
        // A fixed rect is asked for, but the test compares with the geometry read back afterwards,
        // since the window system may adjust a requested geometry.
        const QRect placed(QPoint(40, 30), QSize(720, 520));
        studio()->setGeometry(placed);
        const QRect shown = studio()->geometry();
        studio()->close();
        // Closing and reopening the whole fixture proves the place outlives the window, not just
        // the studio object.
        m_fixture.close();
        m_fixture.open();
        // Waiting for exposure lets the reopened window finish showing before the studio is opened
        // from it.
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        OPEN_ON(2);
        QCOMPARE(studio()->geometry(), shown);
    }

    // ---- The buttons ----

    // A tile's own face is a commercial face drawn by a stand-in: the file is named by the stand-in's
    // kind ("王羲之-草书"), not by the commercial face's name.
    void shouldNameTheExportByTheKindOfTheTilesFace_data()
    {
        // Each row maps a tile to the kind label its export must carry. For example, tile 1,
        // tagged 篆体签, expects 篆隶, so the label is the kind, not the tile's caption.
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("label");
        QTest::newRow("草书签") << 2 << QStringLiteral("草书");
        QTest::newRow("行书签") << 3 << QStringLiteral("行书");
        QTest::newRow("篆体签") << 1 << QStringLiteral("篆隶");
    }
    void shouldNameTheExportByTheKindOfTheTilesFace()
    {
        QFETCH(int, tile);
        QFETCH(QString, label);
        OPEN_ON(tile);
        QTest::mouseClick(studio()->exportButton(), Qt::LeftButton);
        // m_actions records one entry per button call, so the last entry is this export.
        QVERIFY(!m_actions.calls.isEmpty());
        QCOMPARE(m_actions.calls.last().faceLabel, label);
    }

    // The buttons act on what the studio shows, not on the tile's stored design. The face is
    // chosen with Return, since selecting alone does not choose. The export's label becomes the
    // chosen face's kind (行书), not tile 2's 草书.
    void shouldActWithTheDesignShown()
    {
        OPEN_ON(2);
        typeName(QStringLiteral("颜真卿"));
        gallery()->selectFamily(QStringLiteral("Long Cang"));
        gallery()->setFocus();
        QTest::keyClick(gallery(), Qt::Key_Return);
        controls()->slantBox()->setValue(10);
        const Design shown = studio()->design();
        QCOMPARE(shown.face, QStringLiteral("Long Cang"));
        QCOMPARE(shown.slant, 10.0);

        QTest::mouseClick(studio()->applyButton(), Qt::LeftButton);
        QTest::mouseClick(studio()->exportButton(), Qt::LeftButton);
        QTest::mouseClick(studio()->copyButton(), Qt::LeftButton);
        // Three clicks give exactly three records, in click order. Apply carries the tile index,
        // export the studio as owner plus the label, and all three carry the shown design.
        QCOMPARE(m_actions.calls.size(), 3);
        QCOMPARE(m_actions.calls[0].what, QStringLiteral("apply"));
        QCOMPARE(m_actions.calls[0].tile, 2);
        QCOMPARE(m_actions.calls[0].design, shown);
        QCOMPARE(m_actions.calls[1].what, QStringLiteral("export"));
        QCOMPARE(m_actions.calls[1].owner, studio());
        QCOMPARE(m_actions.calls[1].name, QStringLiteral("颜真卿"));
        QCOMPARE(m_actions.calls[1].design, shown);
        QCOMPARE(m_actions.calls[1].faceLabel, QStringLiteral("行书"));
        QCOMPARE(m_actions.calls[2].what, QStringLiteral("copy"));
        QCOMPARE(m_actions.calls[2].name, QStringLiteral("颜真卿"));
        QCOMPARE(m_actions.calls[2].design, shown);
    }

    void shouldDisableTheButtonsWithoutActions()
    {
        // With no actions object the three buttons open disabled. Setting actions while the studio
        // is open enables them at once, without reopening.
        m_fixture.window->setStudioActions(nullptr);
        OPEN_ON(2);
        QVERIFY(!studio()->applyButton()->isEnabled());
        QVERIFY(!studio()->exportButton()->isEnabled());
        QVERIFY(!studio()->copyButton()->isEnabled());
        m_fixture.window->setStudioActions(&m_actions);
        QVERIFY(studio()->applyButton()->isEnabled());
    }
};

QTEST_MAIN(TestStudio)
#include "tst_studio.moc"
