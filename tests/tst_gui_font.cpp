#include "fonts/face_catalogue.h"
#include "app/program_main.h"
#include "render/tile_renderer.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QTextLayout>

using namespace sig;

namespace {

// The families the glyphs of `text` are drawn from in `font`, fallbacks included, in order of use,
// case-folded (an engine is named as its font asked for it).
QStringList familiesDrawing(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
    QStringList families;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs) {
        const QString family = run.rawFont().familyName().toCaseFolded();
        if (!families.contains(family))
            families.append(family);
    }
    return families;
}

} // namespace

class TestGuiFont : public QObject
{
    Q_OBJECT
    QFont m_desktopFont;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(installTileFaces() >= 5);
        m_desktopFont = QApplication::font();
        useCaptionFaceForControls();
    }

    // One CJK face serves the captions and the controls, so no second one is loaded at start, and
    // the controls' font names one family, so the toolkit ranks no fallback fonts for it at start.
    void shouldDrawTheControlsTextInTheCaptionFace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << QStringLiteral("中文姓名：反色预览");
        QTest::newRow("Latin") << QStringLiteral("Wang Xizhi");
        QTest::newRow("both in one line") << QStringLiteral("王羲之 Wang Xizhi");
    }

    void shouldDrawTheControlsTextInTheCaptionFace()
    {
        QFETCH(QString, text);
        const QString captionFace = QFontInfo(QFont(QStringLiteral("宋体"))).family().toCaseFolded();
        QVERIFY2(captionFace != QFontInfo(m_desktopFont).family().toCaseFolded(), "the test needs a CJK caption face");
        const QStringList named = QApplication::font().families();
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.constFirst().toCaseFolded(), captionFace);
        QCOMPARE(familiesDrawing(text, QApplication::font()), QStringList{captionFace});
    }

    void shouldKeepTheDesktopSize()
    {
        QCOMPARE(QApplication::font().pointSizeF(), m_desktopFont.pointSizeF());
        QCOMPARE(QApplication::font().pixelSize(), m_desktopFont.pixelSize());
    }

    // A character the Song face lacks (Hebrew alef, which DejaVu Sans has) is still drawn, from another font.
    void shouldStillFallBackForWhatTheFaceLacks()
    {
        const QStringList families = familiesDrawing(QStringLiteral("王\u05D0"), QApplication::font());
        QCOMPARE(families.size(), 2);
        QVERIFY(families.contains(QFontInfo(QFont(QStringLiteral("宋体"))).family().toCaseFolded()));
    }
};

QTEST_MAIN(TestGuiFont)
#include "tst_gui_font.moc"
