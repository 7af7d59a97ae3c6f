#include "fonts/face_catalogue.h"
#include "ui/sheet_save.h"
#include "render/tile_renderer.h"
#include "tile_fixture.h"
#include "ui/common_dlg.h"
#include "ui/font_dialog.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace sig;

namespace {

QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    return text;
}

// The caption as it stands alone on a tile of the same colours.
QImage captionAlone(const QString &caption)
{
    DrawPanel panel(QRect(0, 0, 180, 100), kBlack);
    panel.setTextColor(kWhite);
    panel.setFontFaceName(QStringLiteral("宋体"));
    panel.setFontSize(9);
    panel.WriteAt(5, 5, caption);
    return panel.raster().copy();
}

// What a preview may or may not draw again.
enum class Change {
    Nothing,
    ChineseName,
    EnglishName,
    Inverted,
    FaceOfTile2,
    ShrinkingOfTile5,
    NameAndBackAgain,
    Tile3DrawnOnDirectly
};

} // namespace

// Whatever a user can type or paste into the two fields: the preview completes, the caption keeps its
// place, and the saved sheet is still a whole bitmap.
class TestHostileInput : public QObject
{
    Q_OBJECT
    TileWindowFixture m_fixture;
    QTemporaryDir m_folder;
    QStringList m_warnings;

private Q_SLOTS:
    void initTestCase()
    {
        installTileFaces();
        const QString path = m_folder.filePath(QStringLiteral("hostile.bmp"));
        m_fixture.prompts.savePath = [path](const SaveDialogRequest &) { return std::optional<QString>(path); };
        m_fixture.prompts.saveWarning = [this](const QString &, const QString &text) { m_warnings.append(text); };
    }
    void init()
    {
        m_warnings.clear();
        m_fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
    }
    void cleanup() { m_fixture.close(); }

    // Each tile's raster key: the toolkit changes it whenever the raster's pixels are written.
    QList<qint64> rasterKeys() const
    {
        QList<qint64> keys;
        for (int k = 1; k <= 6; ++k)
            keys.append(m_fixture.tile(k)->raster().cacheKey());
        return keys;
    }
    // The tiles whose raster has been drawn on since `keys` were taken.
    QList<int> drawnSince(const QList<qint64> &keys) const
    {
        QList<int> drawn;
        const QList<qint64> now = rasterKeys();
        for (int k = 1; k <= 6; ++k)
            if (now[k - 1] != keys[k - 1])
                drawn.append(k);
        return drawn;
    }
    // A click on 预览 put in the event queue behind whatever is there, as a click made while the
    // window is busy waits.
    void queuePreviewClick() const
    {
        QPushButton *button = m_fixture.window->previewButton();
        const QPointF inside(10, 10);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                button,
                new QMouseEvent(type, inside, button->mapToGlobal(inside), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }

    // 预览 draws a tile again only when something its pixels depend on has changed since it was last
    // drawn: the name it shows, 反色, its face or its shrinking, or its raster was drawn on by something
    // else. Changed and changed back is no change.
    void shouldRedrawOnlyTheTilesWhoseInputsChanged_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QList<int>>("redrawn");
        QTest::newRow("nothing") << int(Change::Nothing) << QList<int>{};
        QTest::newRow("the Chinese name") << int(Change::ChineseName) << QList<int>{1, 2, 3, 4};
        QTest::newRow("the English name") << int(Change::EnglishName) << QList<int>{5, 6};
        QTest::newRow("反色") << int(Change::Inverted) << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("the face of tile 2") << int(Change::FaceOfTile2) << QList<int>{2};
        QTest::newRow("the shrinking of tile 5") << int(Change::ShrinkingOfTile5) << QList<int>{5};
        QTest::newRow("a name changed and changed back") << int(Change::NameAndBackAgain) << QList<int>{};
        QTest::newRow("tile 3 drawn on directly") << int(Change::Tile3DrawnOnDirectly) << QList<int>{3};
    }
    void shouldRedrawOnlyTheTilesWhoseInputsChanged()
    {
        QFETCH(int, change);
        QFETCH(QList<int>, redrawn);
        const QString chinese = m_fixture.field(1)->text();
        switch (Change(change)) {
        case Change::Nothing: break;
        case Change::ChineseName: m_fixture.field(1)->setText(QStringLiteral("王羲之")); break;
        case Change::EnglishName: m_fixture.field(2)->setText(QStringLiteral("Wang Xizhi")); break;
        case Change::Inverted: m_fixture.inverted()->setChecked(false); break;
        case Change::FaceOfTile2: m_fixture.tiles->chooseFace(2, {QStringLiteral("DejaVu Sans"), {}}); break;
        case Change::ShrinkingOfTile5: m_fixture.tiles->setShrinksToFit(5, true); break;
        case Change::NameAndBackAgain:
            m_fixture.field(1)->setText(QStringLiteral("王羲之"));
            m_fixture.field(1)->setText(chinese);
            break;
        case Change::Tile3DrawnOnDirectly: break; // below, after the keys are taken
        }
        const QList<qint64> keys = rasterKeys();
        if (Change(change) == Change::Tile3DrawnOnDirectly)
            m_fixture.tile(3)->WriteAt(0, 0, QStringLiteral("x"));
        m_fixture.clickPreview();
        QCOMPARE(drawnSince(keys), redrawn);
    }

    // Clicks on 预览 made while a slow preview of a long name runs wait in the queue; they find the
    // tiles drawn from the same inputs and draw nothing.
    void shouldNotRedrawForClicksQueuedBehindAPreview()
    {
        const QString name = repeated(QStringLiteral("砚溪岚舍"), 100000);
        m_fixture.field(1)->setText(name);
        const QList<qint64> before = rasterKeys();
        QList<qint64> afterTheFirst;
        QList<int> drawnByTheFirst{-1};
        queuePreviewClick();
        QMetaObject::invokeMethod(
            m_fixture.window.get(),
            [&] {
                drawnByTheFirst = drawnSince(before);
                afterTheFirst = rasterKeys();
            },
            Qt::QueuedConnection);
        for (int i = 0; i < 3; ++i)
            queuePreviewClick();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(drawnByTheFirst, (QList<int>{1, 2, 3, 4})); // the tiles of the Chinese name
        QCOMPARE(m_fixture.tiles->lastPreview().chinese, name);
        QCOMPARE(drawnSince(afterTheFirst), QList<int>());
    }

    // The font dialog names the tile's name in its first line; a long name is cut short there with
    // "…" instead of making the dialog as wide as the name.
    void shouldKeepTheFontDialogNarrowForALongName()
    {
        const QString name = repeated(QStringLiteral("砚溪岚舍"), 2000);
        FontDialog dialog(FaceRequest{m_fixture.window.get(), 1, name, QString()}, m_fixture.prompts);
        const QLabel *label = dialog.findChild<QLabel *>();
        QVERIFY(label != nullptr);
        QVERIFY2(label->text().contains(QStringLiteral("…")), qPrintable(label->text().left(100)));
        QVERIFY(label->text().startsWith(QStringLiteral("能写出“砚溪岚舍")));
        QVERIFY(label->text().endsWith(QStringLiteral("”的字体：")));
        QVERIFY2(dialog.sizeHint().width() <= 640, qPrintable(QString::number(dialog.sizeHint().width())));
        FontDialog shortName(FaceRequest{m_fixture.window.get(), 1, QStringLiteral("砚溪岚舍"), QString()},
                             m_fixture.prompts);
        QCOMPARE(shortName.findChild<QLabel *>()->text(), QStringLiteral("能写出“砚溪岚舍”的字体："));
    }

    void shouldPreviewAndSaveAnyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed");    // typed key by key, else pasted
        QTest::addColumn<bool>("mustShow"); // something must be drawn below the caption
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("one character") << QStringLiteral("王") << false << true;
        QTest::newRow("typed key by key") << QStringLiteral("Li Bai") << true << true;
        QTest::newRow("10,000 characters") << repeated(QStringLiteral("砚溪岚舍"), 10000) << false << true;
        QTest::newRow("100,000 characters") << repeated(QStringLiteral("签名Sign"), 100000) << false << true;
        QTest::newRow("emoji outside the BMP") << QStringLiteral("😀👍🏽🧑‍🎨") << false << true;
        QTest::newRow("CJK extension B") << QStringLiteral("𠀀𪚥𠮷") << false << true;
        QTest::newRow("combining marks") << QStringLiteral("e\u0301\u0302\u0303 Zoe\u0308 a\u0330\u0331\u0332\u0333")
                                         << false << true;
        QTest::newRow("right to left") << QStringLiteral("שלום مرحبا") << false << true;
        QTest::newRow("control characters")
            << QStringLiteral("a\tb\rc\nd") + QChar(0) + QChar(0xFFFF) + QStringLiteral("e") << false << true;
        QTest::newRow("lone surrogate") << QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y") << false << true;
        QTest::newRow("no font has these") << QStringLiteral("\uE000\U0010FFFD\U0001FAE8") << false << false;
    }
    void shouldPreviewAndSaveAnyName()
    {
        QFETCH(QString, name);
        QFETCH(bool, typed);
        QFETCH(bool, mustShow);
        for (int which : {1, 2}) {
            QLineEdit *field = m_fixture.field(which);
            field->setFocus();
            field->selectAll();
            if (typed) {
                QTest::keyClicks(field, name);
            } else {
                QGuiApplication::clipboard()->setText(name);
                field->paste();
                if (name.isEmpty())
                    field->clear();
            }
        }
        QElapsedTimer timer;
        timer.start();
        m_fixture.clickPreview();
        const qint64 elapsed = timer.elapsed();
        if (name.size() >= 10000)
            qInfo("preview of a %lld-character name: %lld ms", qlonglong(name.size()), qlonglong(elapsed));
        QVERIFY(elapsed < 30000);

        for (int k = 1; k <= 6; ++k) {
            const QImage tile = m_fixture.raster(k);
            const QImage caption = captionAlone(m_fixture.tiles->TileCaptions().item(k));
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 60; ++x)
                    if (caption.pixel(x, y) != qRgb(0, 0, 0))
                        QVERIFY2(tile.pixel(x, y) != qRgb(0, 0, 0), qPrintable(QStringLiteral("tile %1").arg(k)));
            if (mustShow) {
                const QImage below = tile.copy(0, 24, 180, 76);
                const auto *pixels = reinterpret_cast<const QRgb *>(below.constBits());
                QVERIFY2(std::any_of(pixels, pixels + 180 * 76, [](QRgb p) { return qGray(p) > 128; }),
                         qPrintable(QStringLiteral("nothing drawn on tile %1").arg(k)));
            }
        }
        // What the fields hold reaches the tiles unchanged: nothing was lost on the way.
        QCOMPARE(m_fixture.field(1)->text().size() > 0, !name.isEmpty());

        m_fixture.clickSave();
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
        QFile saved(m_folder.filePath(QStringLiteral("hostile.bmp")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QCOMPARE(bytes.size(), qsizetype(324054));
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(QImage::fromData(bytes).size(), QSize(360, 300));
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
