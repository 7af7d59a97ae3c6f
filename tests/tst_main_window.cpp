/*
 * Tests the main window built from the control table: the created handler that runs before the
 * window is shown, the fixed frame and where it is placed, each control's class, geometry, text
 * and focus, the keys the window closes on or ignores, and what happens when the forum link cannot
 * be opened. Before each test, init builds the globals into a tile set and loads a new window on
 * it, with observeCreated as the created handler. observeCreated writes into the file-level
 * g_seen, which init resets first, so a test can read what the handler saw. cleanup destroys the
 * window before freeing the globals and clears the fake prompt hooks.
 */
#include "app/fatal_error.h"
#include "app/globals.h"
#include "ui/draw_panel.h"
#include "ui/common_dlg.h"
#include "ui/hyper_linker.h"
#include "ui/main_window.h"
#include "ui/prompts.h"

#include "fake_prompts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace sig;

namespace {

// What observeCreated saw while the created handler ran. windowVisible starts true, so the test's
// check that the window was still hidden fails unless observeCreated actually ran and found the
// first tile hidden.
struct CreatedObservation
{
    bool ran = false;
    bool controlsExisted = false;
    bool windowVisible = true;
    int tilesAfterHandler = 0;
};
CreatedObservation g_seen;

// Looks up the first tile and the forum link through their table references, then calls the
// program's own OnMainWindowCreated so that handler still runs. Afterwards it counts the tile
// panels the handler left, which the test expects to be 6. windowVisible is also false when the
// first tile is missing, but controlsExisted catches that case.
void observeCreated(MainWindow &window)
{
    g_seen.ran = true;
    const DrawPanel *firstTile = window.panelAt(mainWindowControl(u"画板1"));
    const QObject *link = window.control(mainWindowControl(u"超级链接框1"));
    g_seen.controlsExisted = firstTile != nullptr && link != nullptr;
    g_seen.windowVisible = firstTile != nullptr && firstTile->window()->isVisible();
    OnMainWindowCreated(window);
    g_seen.tilesAfterHandler = window.tiles().TilePanels().count();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
    FatalErrorBox m_report;
    FakePrompts m_prompts;
    std::unique_ptr<TileSet> m_tiles;
    std::unique_ptr<MainWindow> m_window;

    QWidget *named(const QString &name) const { return m_window->findChild<QWidget *>(name); }

private Q_SLOTS:
    void init()
    {
        // Cleared before the window is loaded, so a previous test's observation can never be read
        // as this one's.
        g_seen = {};
        m_tiles = InitGlobals(m_report);
        m_window = loadMainWindow(*m_tiles, m_prompts, &observeCreated);
        // Waits until the window is exposed, so that geometry, focus and icon checks see a window
        // that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The window goes first because it was loaded with a reference to *m_tiles, which
        // FreeGlobals releases.
        m_window.reset();
        FreeGlobals(m_tiles);
        // Cleared because a test's hooks capture its locals by reference (told, for example); they
        // must not be called after that test has returned.
        m_prompts.opener = {};
        m_prompts.unopenedAddress = {};
    }

    void shouldRunTheCreatedHandlerBeforeTheWindowShows()
    {
        QVERIFY(g_seen.ran);
        QVERIFY(g_seen.controlsExisted);
        QVERIFY(!g_seen.windowVisible);
        QCOMPARE(g_seen.tilesAfterHandler, 6);
        QVERIFY(m_window->isVisible());
    }

    void shouldShowTitleIconAndAFixedFrameWithoutMaximise()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("砚溪岚舍网签名设计 V1.0"));
        const Qt::WindowFlags flags = m_window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes mean the frame cannot be resized.
        QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
        // 423 x 443 is the outer frame. The client area must be at least 408 x 408, which is where
        // the table's controls reach: the second edit box ends at 272 + 136 = 408 and the link at
        // 392 + 16 = 408.
        QCOMPARE(m_window->frameGeometry().size(), QSize(423, 443));
        QVERIFY(m_window->width() >= 408 && m_window->height() >= 408);
        // The icon comes right after the first frame.
        QTRY_VERIFY(m_window->windowIcon().availableSizes().contains(QSize(16, 16)));
        QVERIFY(m_window->windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    // centredTopLeft halves the spare room with integer division, which truncates toward zero. For
    // example, (1280 - 423) / 2 = 428 and (800 - 443) / 2 = 178, while (1024 - 423) / 2 = 300
    // drops the half. A 400 x 420 screen gives -23 / 2 = -11 both ways, not -12.
    void shouldCentreByTruncatingDivision_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("1280 x 800") << QSize(1280, 800) << QPoint(428, 178);
        QTest::newRow("odd remainder") << QSize(1024, 768) << QPoint(300, 162);
        QTest::newRow("exactly the window") << QSize(423, 443) << QPoint(0, 0);
        QTest::newRow("smaller than the window: toward zero") << QSize(400, 420) << QPoint(-11, -11);
    }
    void shouldCentreByTruncatingDivision()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, topLeft);
        QCOMPARE(centredTopLeft(screen, QSize(423, 443)), topLeft);
    }

    // Where the window does not fit (a small screen, or a scale factor that makes the screen small in
    // the window's units), it starts at the top-left of the usable area rather than off it.
    void shouldNeverPlaceAboveOrLeftOfTheUsableArea_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("fits: centred") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768) << QPoint(300, 162);
        // Centred on the full screen, y = 162 already lies below the 28-pixel panel, so the
        // available area changes nothing.
        QTest::newRow("fits below a top panel: still centred on the screen")
            << QRect(0, 0, 1024, 768) << QRect(0, 28, 1024, 740) << QPoint(300, 162);
        // Centring gives x = (512 - 423) / 2 = 44 and y = (384 - 443) / 2 = -29. The y is raised
        // to the top of the available area (0 here, 14 under the panel), while x stays 44 because
        // the width fits.
        QTest::newRow("1024 x 768 at scale 2: too tall")
            << QRect(0, 0, 512, 384) << QRect(0, 0, 512, 384) << QPoint(44, 0);
        QTest::newRow("too tall, under a top panel")
            << QRect(0, 0, 512, 384) << QRect(0, 14, 512, 370) << QPoint(44, 14);
        // Centring gives (-11, -11). The x is raised to the panel's edge at 32 and the y to 0.
        QTest::newRow("too small both ways, a panel on the left")
            << QRect(0, 0, 400, 420) << QRect(32, 0, 368, 420) << QPoint(32, 0);
        // The screen's own origin is added: 1280 + 300 = 1580, and 1280 + 44 = 1324 in the next
        // row.
        QTest::newRow("a screen right of another")
            << QRect(1280, 0, 1024, 768) << QRect(1280, 0, 1024, 768) << QPoint(1580, 162);
        QTest::newRow("a screen right of another, too tall")
            << QRect(1280, 0, 512, 384) << QRect(1280, 0, 512, 384) << QPoint(1324, 0);
    }
    void shouldNeverPlaceAboveOrLeftOfTheUsableArea()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QCOMPARE(placedTopLeft(screen, available, QSize(423, 443)), topLeft);
    }

    void shouldOpenCentredOnThePrimaryScreen()
    {
        // The expectation is plain centring on the primary screen's full size. It therefore holds
        // where that screen starts at the origin and the window fits inside its usable area.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(m_window->frameGeometry().topLeft(), centredTopLeft(screen, QSize(423, 443)));
    }

    void shouldBuildEveryControlAsTheTableSays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("tabStop");
        // Each row is named after the control. A null text stands for a control that shows no
        // text, and it is compared as an empty string.
        const auto row = [](const char16_t *name, const char *cls, QRect place, const char16_t *text, bool visible,
                            bool tabStop) {
            QTest::newRow(QString::fromUtf16(name).toUtf8().constData())
                << QString::fromUtf16(name) << QString::fromLatin1(cls) << place
                << (text != nullptr ? QString::fromUtf16(text) : QString()) << visible << tabStop;
        };
        row(u"编辑框1", "EditBox", {80, 8, 120, 20}, u"砚溪岚舍", true, true);
        row(u"画板1", "DrawPanel", {8, 64, 180, 100}, nullptr, true, false);
        row(u"按钮1", "Button", {80, 35, 96, 24}, u"预览", true, true);
        row(u"标签1", "Label", {8, 8, 56, 20}, u"中文姓名：", true, false);
        row(u"标签2", "Label", {208, 8, 56, 20}, u"英文姓名：", true, false);
        row(u"编辑框2", "EditBox", {272, 8, 136, 20}, u"morilane", true, true);
        row(u"画板2", "DrawPanel", {224, 64, 180, 100}, nullptr, true, false);
        row(u"画板3", "DrawPanel", {8, 176, 180, 100}, nullptr, true, false);
        row(u"选择框1", "CheckBox", {8, 35, 48, 20}, u"反色", true, true);
        row(u"画板4", "DrawPanel", {224, 176, 180, 100}, nullptr, true, false);
        row(u"画板5", "DrawPanel", {8, 288, 180, 100}, nullptr, true, false);
        row(u"画板6", "DrawPanel", {224, 288, 180, 100}, nullptr, true, false);
        row(u"按钮2", "Button", {200, 35, 96, 24}, u"保存图片", true, true);
        // The sheet panel lies beyond the 408-pixel face and stays hidden; only its 56 x 32 raster
        // is used.
        row(u"保存图片", "DrawPanel", {488, 16, 56, 32}, nullptr, false, false);
        // The dialog component has an empty rectangle and is not a widget, so the test stops after
        // the class and parent checks.
        row(u"通用对话框1", "CommonDlg", {}, nullptr, false, false);
        row(u"超级链接框1", "HyperLinker", {24, 392, 136, 16}, u"访问砚溪岚舍网论坛", true, false);
    }
    void shouldBuildEveryControlAsTheTableSays()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        QFETCH(bool, tabStop);
        // The lookup key is built from the name's UTF-16 units, with the length passed explicitly.
        const std::u16string key(reinterpret_cast<const char16_t *>(name.utf16()), std::size_t(name.size()));
        QObject *control = m_window->control(mainWindowControl(key));
        QVERIFY(control != nullptr);
        // The control classes live in namespace sig, so the meta-object name carries that prefix.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), QStringLiteral("sig::") + className);
        // Each control is a direct child of the window, so its geometry is in window coordinates.
        QCOMPARE(control->parent(), m_window.get());
        auto *widget = qobject_cast<QWidget *>(control);
        if (widget == nullptr)
            return; // the dialog component has no face
        QRect place = widget->geometry();
        if (className == QStringLiteral("EditBox")) { // a field only ever grows to fit its font
            QVERIFY(place.height() >= geometry.height());
            // Once the growth is checked, the height is reset so that the rest of the rectangle is
            // compared exactly.
            place.setHeight(geometry.height());
        }
        QCOMPARE(place, geometry);
        QCOMPARE(widget->isVisible(), visible);
        // A control counts as a tab stop when its focus policy is anything other than NoFocus.
        QCOMPARE(widget->focusPolicy() != Qt::NoFocus, tabStop);
        QString shown = widget->property("text").toString();
        // The link shows its words through a caption property rather than text.
        if (className == QStringLiteral("HyperLinker"))
            shown = widget->property("caption").toString();
        QCOMPARE(shown, text);
    }

    void shouldCreateTheControlsInTableOrder()
    {
        QStringList created;
        const QObjectList children = m_window->children();
        for (const QObject *child : children) {
            // Children for which controlId gives 0 are skipped, so only table controls are
            // compared. Because children() lists objects in the order they were added, this checks
            // the order in which they were created.
            if (controlId(std::u16string(reinterpret_cast<const char16_t *>(child->objectName().utf16()))) != 0)
                created.append(child->objectName());
        }
        QStringList expected;
        for (const ControlSpec &row : kMainWindowControls)
            expected.append(QString::fromUtf16(row.name));
        QCOMPARE(created, expected);
    }

    void shouldStartWithTheDefaultsAndTheFocusInTheFirstField()
    {
        QLineEdit *chinese = m_window->chineseField();
        // Cursor at 0 with no selection means the default name is not preselected when the window
        // opens.
        QCOMPARE(chinese->cursorPosition(), 0);
        QVERIFY(!chinese->hasSelectedText());
        QVERIFY(m_window->invertBox()->isChecked());
        QTRY_COMPARE(QApplication::focusWidget(), chinese);
        // The sheet raster has the hidden panel's 56 x 32 size, and each tile's raster has its
        // panel's 180 x 100 size.
        QCOMPARE(m_window->sheetPanel()->raster().size(), QSize(56, 32));
        QCOMPARE(m_window->tilePanel(1)->raster().size(), QSize(180, 100));
    }

    void shouldCloseOnEscapeFromAnyTabStop_data()
    {
        QTest::addColumn<QString>("name");
        // These are the five controls the table marks as tab stops.
        for (const char *name : {"编辑框1", "按钮1", "编辑框2", "选择框1", "按钮2"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void shouldCloseOnEscapeFromAnyTabStop()
    {
        QFETCH(QString, name);
        QWidget *focused = m_window->findChild<QWidget *>(name);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        // The window being hidden after Escape is taken as the window having closed.
        QVERIFY(!m_window->isVisible());
    }

    void shouldIgnoreEnterAndF1Everywhere()
    {
        // Return, Enter and F1 are pressed on every tab stop. Afterwards neither button may have
        // emitted clicked, the check box and both fields must be unchanged, and the window must
        // still be open.
        QSignalSpy previews(m_window->previewButton(), &QPushButton::clicked);
        QSignalSpy saves(m_window->saveButton(), &QPushButton::clicked);
        QCheckBox *box = m_window->invertBox();
        for (const char *name : {"编辑框1", "按钮1", "编辑框2", "选择框1", "按钮2"}) {
            QWidget *focused = named(QString::fromUtf8(name));
            focused->setFocus();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F1})
                QTest::keyClick(focused, key);
        }
        QCOMPARE(previews.count(), 0);
        QCOMPARE(saves.count(), 0);
        QVERIFY(box->isChecked());
        QCOMPARE(m_window->chineseField()->text(), QStringLiteral("砚溪岚舍"));
        QCOMPARE(m_window->englishField()->text(), QStringLiteral("morilane"));
        QVERIFY(m_window->isVisible());
    }

    // The program reaches each control through what it is for; each must be the control the table
    // names for that purpose, or the preview would read the wrong field or draw on the wrong tile.
    void shouldReachEachControlByWhatItIsFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("which");
        // The order matches the accessor array in the test below: the row index is the value the
        // test fetches as which.
        const char *names[] = {"编辑框1", "编辑框2", "选择框1", "按钮1", "按钮2", "保存图片", "通用对话框1",
                               "超级链接框1", "画板1", "画板2", "画板3", "画板4", "画板5", "画板6"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << QString::fromUtf8(names[i]) << i;
    }
    void shouldReachEachControlByWhatItIsFor()
    {
        QFETCH(QString, name);
        QFETCH(int, which);
        const std::array<QObject *, 8> controls = {
            m_window->chineseField(), m_window->englishField(), m_window->invertBox(), m_window->previewButton(),
            m_window->saveButton(),   m_window->sheetPanel(),   m_window->saveDialog(), m_window->forumLink()};
        // Indices 0 to 7 come from the accessor array, and 8 to 13 map to tiles 1 to 6. For
        // example, 画板1 at index 8 is tilePanel(1).
        QObject *reached = which < 8 ? controls[std::size_t(which)] : m_window->tilePanel(which - 7);
        QVERIFY(reached != nullptr);
        QCOMPARE(reached->objectName(), name);
        const std::u16string key(reinterpret_cast<const char16_t *>(name.utf16()), std::size_t(name.size()));
        // Looking the control up in the table by its name must reach the very same object as its
        // accessor.
        QCOMPARE(m_window->control(mainWindowControl(key)), reached);
    }

    // Pressing the forum link when no browser takes the address tells the user, with the address;
    // when a browser opens it, nothing more is said.
    void shouldTellTheUserWhenNoBrowserOpensTheForum_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::newRow("a browser opened it") << true;
        QTest::newRow("no browser could be started") << false;
    }
    void shouldTellTheUserWhenNoBrowserOpensTheForum()
    {
        QFETCH(bool, opened);
        QStringList told;
        // The fake opener reports its result at once, through the completion callback.
        m_prompts.opener = [opened](const QUrl &, QObject *, OpenDone done) { done(opened); };
        m_prompts.unopenedAddress = [&told](const QString &address) { told.append(address); };
        // The point (10, 8) lies inside the link's 136 x 16 face.
        QTest::mousePress(m_window->forumLink(), Qt::LeftButton, {}, QPoint(10, 8));
        QCoreApplication::sendPostedEvents(); // the window tells from the event loop
        // Nothing may be told when a browser opened the page, and exactly one address when none
        // did.
        QCOMPARE(told, opened ? QStringList() : QStringList{QStringLiteral("https://bbs.yanxilan.net/")});
    }

    // The box says in Chinese that no browser opened the page; the address is text the user can select,
    // and a button copies it.
    void shouldShowTheUnopenedAddressToCopy()
    {
        const QString address = QStringLiteral("https://bbs.yanxilan.net/");
        // The box is built directly rather than through the prompts, with the window as its
        // parent.
        const std::unique_ptr<QMessageBox> box = unopenedAddressBox(address, m_window.get());
        QVERIFY(box->windowTitle().contains(QStringLiteral("网页")));
        QVERIFY2(box->text().contains(QStringLiteral("浏览器")), qPrintable(box->text()));
        QVERIFY(box->text().contains(address));
        QVERIFY(box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(box->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QStringList buttons;
        QAbstractButton *copy = nullptr;
        const QList<QAbstractButton *> all = box->buttons();
        for (QAbstractButton *button : all) {
            buttons.append(button->text());
            if (button->text() == QStringLiteral("复制地址"))
                copy = button;
        }
        // The buttons are sorted before comparing because the order of message box buttons depends
        // on the platform's style.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("复制地址"), QStringLiteral("确定")}));
        // The clipboard is cleared first, so text left over from elsewhere cannot pass as the
        // copied address.
        QGuiApplication::clipboard()->clear();
        // The box is shown so that the mouse click reaches a visible button.
        box->show();
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
    }

    void shouldFindNoControlThroughAnotherWindowsReference()
    {
        // A reference pairs a window id with a control index. Another window's id, index 0 and an
        // index past the table's end all find nothing, and tiles are numbered 1 to 6, so tile 0
        // and tile 7 give null.
        QCOMPARE(m_window->control({kMainWindowId + 1, 1}), nullptr);
        QCOMPARE(m_window->control({kMainWindowId, 0}), nullptr);
        QCOMPARE(m_window->control({kMainWindowId, quint32(kMainWindowControls.size() + 1)}), nullptr);
        QCOMPARE(m_window->tilePanel(0), nullptr);
        QCOMPARE(m_window->tilePanel(7), nullptr);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
