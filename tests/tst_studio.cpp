// The studio (签名设计室): how the window opens it, its gallery of faces, its design controls and the
// three buttons, against the real main window with fake prompts and fake studio actions.
#include "fonts/face_catalogue.h"
#include "fonts/font_file.h"
#include "model/tile_catalogue.h"
#include "tile_fixture.h"
#include "ui/settings.h"
#include "ui/studio_actions.h"
#include "ui/studio_controls.h"
#include "ui/studio_gallery.h"
#include "ui/studio_view.h"
#include "ui/studio_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QRawFont>
#include <QSlider>
#include <QToolButton>

using namespace sig;

namespace {

// Records what the studio's buttons ask for.
class RecordingActions final : public StudioActions
{
public:
    struct Call
    {
        QString what;
        int tile = 0;
        QWidget *owner = nullptr;
        QString name;
        Design design;
        QString faceLabel;
    };
    QList<Call> calls;

    void applyToTile(int tile, const Design &design) override { calls.append({QStringLiteral("apply"), tile, nullptr, {}, design, {}}); }
    void exportDesign(QWidget *owner, const QString &name, const Design &design, const QString &faceLabel) override
    {
        calls.append({QStringLiteral("export"), 0, owner, name, design, faceLabel});
    }
    void copyDesign(const QString &name, const Design &design) override
    {
        calls.append({QStringLiteral("copy"), 0, nullptr, name, design, {}});
    }
};

// Whether the family's own glyphs (no fallback) draw every character of `name`.
bool drawsWhole(const QString &family, const QString &name)
{
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    return coversText(QRawFont::fromFont(font), name);
}

bool isBundled(const QString &family)
{
    for (const BundledFace &face : bundledFaces())
        if (family.compare(QLatin1StringView(face.family), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Opens the studio on a tile and ends the test there when it did not open.
#define OPEN_ON(tile)                                                                                              \
    do {                                                                                                           \
        openOn(tile);                                                                                               \
        if (QTest::currentTestFailed())                                                                            \
            return;                                                                                                \
    } while (false)

class TestStudio : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;
    RecordingActions m_actions;

    StudioWindow *studio() const { return m_fixture.window->studio(); }
    StudioGallery *gallery() const { return studio()->gallery(); }
    DesignControls *controls() const { return studio()->controls(); }

    void openOn(int tile)
    {
        QTest::mouseDClick(m_fixture.tile(tile), Qt::LeftButton, {}, QPoint(30, 40));
        QVERIFY(studio() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(studio()));
    }
    // Types `name` key by key (Chinese characters too, as an input method commits them).
    static void typeInto(QWidget *field, const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
            i += length - 1;
        }
    }
    void typeName(const QString &name)
    {
        studio()->nameField()->clear();
        typeInto(studio()->nameField(), name);
    }
    // Paints the gallery now, as the screen would.
    void paintGallery() const { gallery()->viewport()->repaint(); }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(installTileFaces() >= 7);
        programSettings()->remove(QStringLiteral("studio"));
    }
    void init()
    {
        m_fixture.open();
        m_fixture.window->setStudioActions(&m_actions);
        m_actions.calls.clear();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        m_fixture.field(1)->setText(QStringLiteral("王羲之"));
        m_fixture.field(2)->setText(QStringLiteral("Wang Xizhi"));
    }
    void cleanup()
    {
        m_fixture.close();
        m_fixture.prompts.inkColour = {};
    }
    void cleanupTestCase() { programSettings()->remove(QStringLiteral("studio")); }

    // ---- Opening ----

    void shouldOpenOnADoubleClickedTileWithItsFieldsTextAndFace_data()
    {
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
        QVERIFY(m_fixture.window->studio() == nullptr);
        OPEN_ON(tile);
        QVERIFY(studio()->isVisible());
        QVERIFY(!studio()->isModal());
        QCOMPARE(studio()->tile(), tile);
        QCOMPARE(studio()->name(), name);
        QCOMPARE(studio()->windowTitle(),
                 QStringLiteral("签名设计室 — %1").arg(m_fixture.tiles->TileCaptions().item(tile)));
        QCOMPARE(studio()->design().face, m_fixture.tiles->TileFonts().item(tile));
        // The face the tile is drawn in is the selected card.
        QVERIFY(!gallery()->selectedFamily().isEmpty());
    }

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
        QCOMPARE(controls()->slantBox()->value(), 12.0);
    }

    void shouldOpenFromTheLastEntryOfTheTileMenus()
    {
        QMenu *menu = m_fixture.rightClickTile(3);
        QVERIFY(menu != nullptr);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.last()->text(), QStringLiteral("设计…"));
        actions.last()->trigger();
        menu->close();
        QVERIFY(studio() != nullptr && studio()->isVisible());
        QCOMPARE(studio()->tile(), 3);
        QCOMPARE(studio()->name(), QStringLiteral("王羲之"));
        studio()->close();

        // The keyboard's menu of all tiles has it under each tile, last.
        m_fixture.window->previewButton()->setFocus();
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

    void shouldNotWriteItsNameBackToTheWindow()
    {
        OPEN_ON(2);
        typeName(QStringLiteral("欧阳询"));
        QCOMPARE(m_fixture.field(1)->text(), QStringLiteral("王羲之"));
        QCOMPARE(studio()->name(), QStringLiteral("欧阳询"));
    }

    void shouldCloseOnEscapeFromAnyControl_data()
    {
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
        QVERIFY(!studio()->isVisible());
        QVERIFY(m_fixture.window->isVisible());
    }

    void shouldRememberItsSizeAndPlace()
    {
        OPEN_ON(2);
        const QRect placed(QPoint(40, 30), QSize(720, 520));
        studio()->setGeometry(placed);
        const QRect shown = studio()->geometry();
        studio()->close();
        m_fixture.close();
        m_fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        OPEN_ON(2);
        QCOMPARE(studio()->geometry(), shown);
    }

    // ---- The gallery ----

    void shouldListOnlyTheFacesThatDrawTheWholeNameBundledFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("unlisted");
        QTest::newRow("Chinese") << QStringLiteral("王羲之") << QStringLiteral("Liu Jian Mao Cao")
                                 << QStringLiteral("Great Vibes");
        QTest::newRow("Latin") << QStringLiteral("Wang") << QStringLiteral("Great Vibes") << QString();
        QTest::newRow("a rare character") << QStringLiteral("王𠀋") << QString() << QStringLiteral("Long Cang");
    }
    void shouldListOnlyTheFacesThatDrawTheWholeNameBundledFirst()
    {
        QFETCH(QString, name);
        QFETCH(QString, listed);
        QFETCH(QString, unlisted);
        OPEN_ON(2);
        typeName(name);
        const QStringList shown = gallery()->shownFamilies();
        if (!listed.isEmpty())
            QVERIFY2(shown.contains(listed), qPrintable(shown.join(QStringLiteral(", "))));
        if (!unlisted.isEmpty())
            QVERIFY(!shown.contains(unlisted));
        bool installedSeen = false;
        for (const QString &family : shown) {
            QVERIFY2(drawsWhole(family, name), qPrintable(family));
            QVERIFY2(!(installedSeen && isBundled(family)), qPrintable(family + QStringLiteral(" after an installed face")));
            installedSeen = installedSeen || !isBundled(family);
        }
        QCOMPARE(gallery()->showsInstalledHeading(), installedSeen);
    }

    // Each keystroke redraws: the list follows the name, and a paint draws only the cards in view.
    void shouldRedrawTheGalleryAsTheNameIsTyped()
    {
        OPEN_ON(2);
        typeName(QStringLiteral("王"));
        const QStringList chinese = gallery()->shownFamilies();
        QVERIFY(chinese.contains(QStringLiteral("Long Cang")));
        QVERIFY(!chinese.contains(QStringLiteral("Great Vibes")));
        typeName(QStringLiteral("Wang"));
        const QStringList latin = gallery()->shownFamilies();
        QVERIFY(latin.contains(QStringLiteral("Great Vibes")));
        QVERIFY(latin != chinese);

        const int before = gallery()->picturesMade();
        paintGallery();
        const int drawn = gallery()->picturesMade() - before;
        int inView = 0;
        for (const QString &family : latin)
            inView += gallery()->cardRect(family).intersects(gallery()->viewport()->rect()) ? 1 : 0;
        QVERIFY(inView > 0);
        QCOMPARE(drawn, inView);
        QVERIFY2(inView < latin.size(), "a test of drawing only what is in view needs more faces than fit");
        paintGallery(); // drawn already: nothing is made again
        QCOMPARE(gallery()->picturesMade() - before, inView);
        QTest::keyClick(studio()->nameField(), Qt::Key_G);
        paintGallery();
        QCOMPARE(gallery()->picturesMade() - before, 2 * inView);
    }

    void shouldFilterByKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("absentKind");
        QTest::newRow("草书") << QStringLiteral("王羲之") << QStringLiteral("草书")
                            << QStringList{QStringLiteral("Liu Jian Mao Cao")} << QStringLiteral("花体");
        QTest::newRow("楷书") << QStringLiteral("王羲之") << QStringLiteral("楷书")
                            << QStringList{QStringLiteral("Ma Shan Zheng")} << QStringLiteral("手写体");
        QTest::newRow("篆隶") << QStringLiteral("王羲之") << QStringLiteral("篆隶")
                            << QStringList{QStringLiteral("ZCOOL XiaoWei")} << QStringLiteral("花体");
        QTest::newRow("花体") << QStringLiteral("Wang") << QStringLiteral("花体")
                            << QStringList{QStringLiteral("Great Vibes")} << QStringLiteral("草书");
        QTest::newRow("手写体") << QStringLiteral("Wang") << QStringLiteral("手写体")
                             << QStringList{QStringLiteral("Dancing Script")} << QStringLiteral("行书");
    }
    void shouldFilterByKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        QFETCH(QString, absentKind);
        OPEN_ON(2);
        typeName(name);
        const QStringList all = gallery()->shownFamilies();
        QVERIFY(studio()->kindButton(absentKind) == nullptr);
        QAbstractButton *button = studio()->kindButton(kind);
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(gallery()->shownFamilies(), expected);
        QTest::mouseClick(studio()->kindButton(QStringLiteral("全部")), Qt::LeftButton);
        QCOMPARE(gallery()->shownFamilies(), all);
    }

    void shouldFilterByFaceName()
    {
        OPEN_ON(2);
        typeInto(studio()->faceFilter(), QStringLiteral("long"));
        QCOMPARE(gallery()->shownFamilies(), QStringList{QStringLiteral("Long Cang")});
        QVERIFY(!gallery()->showsInstalledHeading());
        studio()->faceFilter()->clear();
        QVERIFY(gallery()->shownFamilies().size() > 1);
    }

    void shouldMoveWithTheArrowsAndChooseWithEnter()
    {
        OPEN_ON(2);
        typeName(QStringLiteral("Wang"));
        const QStringList shown = gallery()->shownFamilies();
        QVERIFY(shown.size() >= 4);
        gallery()->setFocus();
        gallery()->selectFamily(shown.first());
        QTest::keyClick(gallery(), Qt::Key_Right);
        QCOMPARE(gallery()->selectedFamily(), shown[1]);
        QTest::keyClick(gallery(), Qt::Key_Left);
        QCOMPARE(gallery()->selectedFamily(), shown[0]);
        QTest::keyClick(gallery(), Qt::Key_Down);
        const QString below = gallery()->selectedFamily();
        QVERIFY(below != shown[0]);
        QVERIFY(gallery()->cardRect(below).top() > gallery()->cardRect(shown[0]).top());
        QTest::keyClick(gallery(), Qt::Key_Up);
        QCOMPARE(gallery()->selectedFamily(), shown[0]);
        QTest::keyClick(gallery(), Qt::Key_Right);
        QCOMPARE(studio()->design().face, m_fixture.tiles->TileFonts().item(2)); // selecting is not choosing
        QTest::keyClick(gallery(), Qt::Key_Return);
        QCOMPARE(studio()->design().face, shown[1]);
        QCOMPARE(controls()->design().face, shown[1]);
    }

    void shouldSelectOnAClickAndChooseOnADoubleClick()
    {
        OPEN_ON(2);
        const QStringList shown = gallery()->shownFamilies();
        QVERIFY(shown.size() >= 2);
        const QPoint second = gallery()->cardRect(shown[1]).center();
        QTest::mouseClick(gallery()->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(gallery()->selectedFamily(), shown[1]);
        QVERIFY(studio()->design().face != shown[1]);
        QTest::mouseDClick(gallery()->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(studio()->design().face, shown[1]);
    }

    // ---- The design and its controls ----

    void shouldChangeTheDesignAndResetEachPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("size") << QStringLiteral("Size");
        QTest::newRow("spacing") << QStringLiteral("Spacing");
        QTest::newRow("slant") << QStringLiteral("Slant");
        QTest::newRow("weight") << QStringLiteral("Weight");
        QTest::newRow("ink") << QStringLiteral("Ink");
        QTest::newRow("custom ink") << QStringLiteral("CustomInk");
        QTest::newRow("background") << QStringLiteral("Background");
    }
    void shouldChangeTheDesignAndResetEachPart()
    {
        QFETCH(QString, part);
        OPEN_ON(2);
        const Design before = studio()->design();
        QCOMPARE(before.points, std::nullopt);
        const int shapedBefore = studio()->layouts().shapedCount();
        Design expected = before;
        m_fixture.prompts.inkColour = [](const QColor &) { return std::optional<QColor>(QColor(0x12, 0x34, 0x56)); };
        if (part == QLatin1StringView("Size")) {
            QTest::mouseClick(controls()->fitBox(), Qt::LeftButton);
            expected.points = DesignControls::kDefaultPoints;
        } else if (part == QLatin1StringView("Spacing")) {
            controls()->spacingBox()->setValue(5.5);
            expected.spacing = 5.5;
        } else if (part == QLatin1StringView("Slant")) {
            controls()->slantBox()->setValue(12);
            expected.slant = 12;
        } else if (part == QLatin1StringView("Weight")) {
            controls()->weightSlider()->setValue(20);
            expected.weight = 2.0;
        } else if (part == QLatin1StringView("Ink")) {
            QTest::keyClick(controls()->inkBox(), Qt::Key_Down); // 黑 → 蓝黑
            expected.ink = 0xFF1F3A93u;
        } else if (part == QLatin1StringView("CustomInk")) {
            controls()->inkBox()->setFocus();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(controls()->inkBox(), Qt::Key_Down);
            expected.ink = 0xFF123456u;
        } else if (part == QLatin1StringView("Background")) {
            QTest::keyClick(controls()->backgroundBox(), Qt::Key_Down); // 透明 → 白
            expected.background = 0xFFFFFFFFu;
        }
        QCOMPARE(studio()->design(), expected);
        QCOMPARE(controls()->design(), expected);
        // The name was shaped once in the face: a change of shaping draws it from the same layout.
        QCOMPARE(studio()->layouts().shapedCount(), shapedBefore);
        const QString resetName = part == QLatin1StringView("CustomInk") ? QStringLiteral("resetInk") : QStringLiteral("reset") + part;
        auto *reset = controls()->findChild<QToolButton *>(resetName);
        QVERIFY(reset != nullptr);
        QCOMPARE(reset->text(), QStringLiteral("↺"));
        QCOMPARE(reset->toolTip(), QStringLiteral("恢复默认"));
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(studio()->design(), before);
    }

    void shouldKeepTheInkWhenTheCustomColourIsCancelled()
    {
        OPEN_ON(2);
        QColor asked;
        m_fixture.prompts.inkColour = [&asked](const QColor &initial) {
            asked = initial;
            return std::optional<QColor>();
        };
        controls()->inkBox()->setFocus();
        QTest::keyClick(controls()->inkBox(), Qt::Key_Down);
        QTest::keyClick(controls()->inkBox(), Qt::Key_Down); // 红
        const Design before = studio()->design();
        QCOMPARE(before.ink, 0xFFC0272Du);
        QTest::keyClick(controls()->inkBox(), Qt::Key_Down); // 自定义…, cancelled
        QCOMPARE(asked, QColor(0xC0, 0x27, 0x2D));
        QCOMPARE(studio()->design(), before);
        QCOMPARE(controls()->inkBox()->currentIndex(), 2);
    }

    // However large the design, the view shows all of it.
    void shouldShowTheWholeDesignInTheView_data()
    {
        QTest::addColumn<double>("points");
        QTest::newRow("fit") << 0.0;
        QTest::newRow("large") << 200.0;
        QTest::newRow("largest") << kMaxPoints;
    }
    void shouldShowTheWholeDesignInTheView()
    {
        QFETCH(double, points);
        OPEN_ON(2);
        if (points > 0) {
            QTest::mouseClick(controls()->fitBox(), Qt::LeftButton);
            controls()->pointsBox()->setValue(points);
        }
        QCOMPARE(studio()->design().points, points > 0 ? std::optional<double>(points) : std::nullopt);
        const QRectF shown = studio()->view()->shownRect();
        QVERIFY(!shown.isEmpty());
        QVERIFY(QRectF(studio()->view()->rect()).contains(shown));
        const QSize picture = studio()->view()->pictureSize();
        QVERIFY(picture.width() >= kDesignBoxWidth && picture.height() >= kDesignBoxHeight);
        if (points >= 200)
            QVERIFY(picture.width() > studio()->view()->width());
        // The aspect is kept: the picture is scaled, not squeezed.
        QVERIFY(qAbs(shown.width() / shown.height() - double(picture.width()) / picture.height()) < 0.02);
    }

    // ---- The buttons ----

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
