// The studio's gallery of faces (which faces, redrawn at each keystroke, the kind and name filters,
// the keys and the mouse) and its design controls and view.
#include "studio_fixture.h"

// Same pairing as the studio test: QObject for slot discovery, StudioTestBase for the fixture,
// recorded actions and helpers.
class TestStudioGallery : public QObject, public StudioTestBase
{
    Q_OBJECT

private Q_SLOTS:
    // The case-level and per-row setup and teardown come from StudioTestBase, in Qt Test's usual
    // order.
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void cleanupTestCase() { tearDownCase(); }

    // ---- The gallery ----

    void shouldListOnlyTheFacesThatDrawTheWholeNameBundledFirst_data()
    {
        // Columns are the name typed, a face that must be listed and a face that must not be. An
        // empty string skips that check, as in the Latin row's unlisted face and the
        // rare-character row's listed one.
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
        // shownFamilies is the gallery's current list in display order, which the loop below
        // checks face by face.
        const QStringList shown = gallery()->shownFamilies();
        if (!listed.isEmpty())
            QVERIFY2(shown.contains(listed), qPrintable(shown.join(QStringLiteral(", "))));
        if (!unlisted.isEmpty())
            QVERIFY(!shown.contains(unlisted));
        // The loop checks two rules together. Every face drawsWhole the name, and no bundled face
        // follows an installed one: [bundled A, installed B] passes, [installed B, bundled A]
        // fails at A. installedSeen then says whether the installed heading must show.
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
        // Typing a Chinese name and then a Latin one must change the list itself, not just repaint
        // it.
        OPEN_ON(2);
        typeName(QStringLiteral("王"));
        const QStringList chinese = gallery()->shownFamilies();
        QVERIFY(chinese.contains(QStringLiteral("Long Cang")));
        QVERIFY(!chinese.contains(QStringLiteral("Great Vibes")));
        typeName(QStringLiteral("Wang"));
        const QStringList latin = gallery()->shownFamilies();
        QVERIFY(latin.contains(QStringLiteral("Great Vibes")));
        QVERIFY(latin != chinese);

        // picturesMade is a running count, so differences measure what one paint made.
        const int before = gallery()->picturesMade();
        paintGallery();
        const int drawn = gallery()->picturesMade() - before;
        int inView = 0;
        for (const QString &family : latin)
            inView += gallery()->cardRect(family).intersects(gallery()->viewport()->rect()) ? 1 : 0;
        QVERIFY(inView > 0);
        QCOMPARE(drawn, inView);
        // The count check means something only when some shown cards lie out of view, so the test
        // demands more faces than fit.
        QVERIFY2(inView < latin.size(), "a test of drawing only what is in view needs more faces than fit");
        paintGallery(); // drawn already: nothing is made again
        QCOMPARE(gallery()->picturesMade() - before, inView);
        // Typing G makes the name "WangG". Every card in view is made again on the next paint, and
        // the total reaches 2 * inView.
        QTest::keyClick(studio()->nameField(), Qt::Key_G);
        paintGallery();
        QCOMPARE(gallery()->picturesMade() - before, 2 * inView);
    }

    void shouldFilterByKind_data()
    {
        // The kind travels as an int because that is how the row stores it. absentKind is a kind
        // whose button must not exist for that name: a Chinese name gets no script button, a Latin
        // one no 草书 button.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kindValue");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("absentKind");
        QTest::newRow("草书") << QStringLiteral("王羲之") << int(FaceKind::Cao) << QStringLiteral("Liu Jian Mao Cao")
                            << kindLabel(FaceKind::Script);
        QTest::newRow("楷书") << QStringLiteral("王羲之") << int(FaceKind::Kai) << QStringLiteral("Ma Shan Zheng")
                            << kindLabel(FaceKind::Handwriting);
        QTest::newRow("篆隶") << QStringLiteral("王羲之") << int(FaceKind::Zhuanli) << QStringLiteral("ZCOOL XiaoWei")
                            << kindLabel(FaceKind::Script);
        QTest::newRow("script") << QStringLiteral("Wang") << int(FaceKind::Script) << QStringLiteral("Great Vibes")
                                << kindLabel(FaceKind::Cao);
        QTest::newRow("handwriting") << QStringLiteral("Wang") << int(FaceKind::Handwriting)
                                     << QStringLiteral("Dancing Script") << kindLabel(FaceKind::Xing);
    }
    void shouldFilterByKind()
    {
        QFETCH(QString, name);
        QFETCH(int, kindValue);
        QFETCH(QString, member);
        QFETCH(QString, absentKind);
        const QString kind = kindLabel(FaceKind(kindValue));
        // The catalogue's faces of that kind that draw the name, in its order: one of them at least.
        QStringList expected;
        for (const GalleryFace &face : facesOfKind(galleryFaces(name), FaceKind(kindValue)))
            expected.append(face.family);
        QVERIFY2(expected.contains(member), qPrintable(expected.join(QStringLiteral(", "))));
        OPEN_ON(2);
        typeName(name);
        const QStringList all = gallery()->shownFamilies();
        QVERIFY(studio()->kindButton(absentKind) == nullptr);
        QAbstractButton *button = studio()->kindButton(kind);
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(gallery()->shownFamilies(), expected);
        // The 全部 button drops the kind filter, and the list must equal the one taken before
        // filtering.
        QTest::mouseClick(studio()->kindButton(QStringLiteral("全部")), Qt::LeftButton);
        QCOMPARE(gallery()->shownFamilies(), all);
    }

    void shouldFilterByFaceName()
    {
        OPEN_ON(2);
        // The lowercase "long" still matches "Long Cang", so the face filter ignores case. A
        // single bundled match leaves no installed heading.
        typeInto(studio()->faceFilter(), QStringLiteral("long"));
        QCOMPARE(gallery()->shownFamilies(), QStringList{QStringLiteral("Long Cang")});
        QVERIFY(!gallery()->showsInstalledHeading());
        // Clearing the filter brings back the full list, checked only as more than one face.
        studio()->faceFilter()->clear();
        QVERIFY(gallery()->shownFamilies().size() > 1);
    }

    void shouldMoveWithTheArrowsAndChooseWithEnter()
    {
        OPEN_ON(2);
        typeName(QStringLiteral("Wang"));
        const QStringList shown = gallery()->shownFamilies();
        // At least four faces give a next card to step to and a row below to move down into.
        QVERIFY(shown.size() >= 4);
        gallery()->setFocus();
        gallery()->selectFamily(shown.first());
        // Right and Left step through the shown order. Down must land on a card whose top is
        // lower; Up returns to the first card.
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
        // Return turns the selection into the chosen face, which reaches both the studio's design
        // and its controls.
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
        // Clicks are sent to the viewport at the card's centre, in the coordinates cardRect uses.
        QTest::mouseClick(gallery()->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(gallery()->selectedFamily(), shown[1]);
        // A single click only selects. This also relies on tile 2's opening face not being the
        // second card.
        QVERIFY(studio()->design().face != shown[1]);
        QTest::mouseDClick(gallery()->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(studio()->design().face, shown[1]);
    }

    // ---- The design and its controls ----

    void shouldChangeTheDesignAndResetEachPart_data()
    {
        // Each row names a part of the design. Its reset button is "reset" plus the part, except
        // CustomInk, whose button is resetInk.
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
        // Tile 2 opens fitting, with no points. Clicking the fit box turns fitting off and sets
        // kDefaultPoints.
        QCOMPARE(before.points, std::nullopt);
        // The shaped count is taken before the change and must not move: a change to any part is
        // drawn from the layout already shaped.
        const int shapedBefore = studio()->layouts().shapedCount();
        Design expected = before;
        // The ink prompt is replaced with one returning a fixed colour, so choosing the custom ink
        // needs no dialog.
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
            // Setting the slider to 20 must give a weight of 2.0.
            controls()->weightSlider()->setValue(20);
            expected.weight = 2.0;
        } else if (part == QLatin1StringView("Ink")) {
            QTest::keyClick(controls()->inkBox(), Qt::Key_Down); // 黑 → 蓝黑
            expected.ink = 0xFF1F3A93u;
        } else if (part == QLatin1StringView("CustomInk")) {
            controls()->inkBox()->setFocus();
            // Three Down presses reach the custom entry, which asks the prompt. The ink becomes
            // the returned colour with full alpha, as 0xFF123456.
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
        // The two ink rows share one reset button.
        const QString resetName = part == QLatin1StringView("CustomInk") ? QStringLiteral("resetInk") : QStringLiteral("reset") + part;
        auto *reset = controls()->findChild<QToolButton *>(resetName);
        QVERIFY(reset != nullptr);
        // Every reset button shows the same symbol and tooltip.
        QCOMPARE(reset->text(), QStringLiteral("↺"));
        QCOMPARE(reset->toolTip(), QStringLiteral("恢复默认"));
        QTest::mouseClick(reset, Qt::LeftButton);
        // A reset restores the opening value exactly; for Size that means fitting again, with
        // points back to nullopt.
        QCOMPARE(studio()->design(), before);
    }

    void shouldKeepTheInkWhenTheCustomColourIsCancelled()
    {
        OPEN_ON(2);
        QColor asked;
        // The prompt records the colour it is offered and returns an empty optional, which stands
        // for a cancelled choice.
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
        // The prompt is offered the current ink as its starting colour.
        QCOMPARE(asked, QColor(0xC0, 0x27, 0x2D));
        QCOMPARE(studio()->design(), before);
        // After the cancel the box returns to the red entry at index 2 and does not stay on the
        // custom entry.
        QCOMPARE(controls()->inkBox()->currentIndex(), 2);
    }

    // However large the design, the view shows all of it.
    void shouldShowTheWholeDesignInTheView_data()
    {
        // A row value of 0 leaves fitting on and expects no points; larger values switch fitting
        // off and set that size.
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
        // The shown rect must lie wholly inside the view. At 200 points or more the picture is
        // wider than the view, so showing all of it means scaling it down.
        QVERIFY(QRectF(studio()->view()->rect()).contains(shown));
        const QSize picture = studio()->view()->pictureSize();
        // The picture is never smaller than the design box, whatever the size.
        QVERIFY(picture.width() >= kDesignBoxWidth && picture.height() >= kDesignBoxHeight);
        if (points >= 200)
            QVERIFY(picture.width() > studio()->view()->width());
        // The aspect is kept: the picture is scaled, not squeezed.
        QVERIFY(qAbs(shown.width() / shown.height() - double(picture.width()) / picture.height()) < 0.02);
    }

};

QTEST_MAIN(TestStudioGallery)
#include "tst_studio_gallery.moc"
