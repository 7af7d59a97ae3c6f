// Text runs laid out once and drawn from the first visible cluster: the pixels are those of the whole
// text drawn without skipping anything, the width that of the plain sum of advances, and a name is laid
// out once for measuring and drawing.
#include "byte_compare.h"
#include "fonts/face_catalogue.h"
#include "fonts/font_record.h"
#include "model/tile_catalogue.h"
#include "render/draw_surface.h"
#include "render/text_run.h"
#include "render/tile_renderer.h"
#include "render/vector_canvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace sig;

namespace {

constexpr QSize kCanvas(180, 100);

QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    return text;
}

bool isRightToLeft(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Direction d = c.direction();
        return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirRLI;
    });
}

// The straightforward reading of the run rule, with nothing skipped and nothing remembered: each
// cluster drawn at the sum of the advances before it, a cluster with a character no font has as the
// placeholder; a right-to-left text drawn whole by the font system with such characters as U+25A1.
struct Reference
{
    int width = 0;
    QImage image;
};

Reference referenceRun(const RunFont &font, const QString &text, int x, int baseline, QColor background)
{
    Reference reference{0, QImage(kCanvas, QImage::Format_RGB32)};
    reference.image.fill(background);
    QPainter painter(&reference.image);
    painter.setFont(font.font);
    painter.setPen(background == Qt::black ? Qt::white : Qt::black);
    const QList<char32_t> missing = undrawableCharacters(font, text);
    if (isRightToLeft(text)) {
        QString visible = text;
        for (char32_t c : missing)
            visible.replace(QString::fromUcs4(&c, 1), QStringLiteral("\u25A1"));
        reference.width = font.metrics.horizontalAdvance(visible);
        painter.drawText(QPointF(x, baseline), visible);
        return reference;
    }
    qint64 pen = x;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = finder.toNextBoundary();
        const QString cluster = text.mid(start, end - start);
        const QList<uint> chars = cluster.toUcs4();
        const bool box = std::any_of(chars.begin(), chars.end(), [&](uint c) { return missing.contains(char32_t(c)); });
        const QPointF origin(double(pen), baseline);
        if (box) {
            painter.fillPath(placeholderOutline(origin, font.emPixels), painter.pen().color());
            pen += placeholderAdvance(font.emPixels);
        } else {
            painter.drawText(origin, cluster);
            pen += cluster.size() == 1 ? font.metrics.horizontalAdvance(cluster.front())
                                       : font.metrics.horizontalAdvance(cluster);
        }
        start = end;
    }
    reference.width = int(pen - x);
    return reference;
}

DrawSurface surfaceIn(const QString &face, qint64 points)
{
    DrawSurface surface(kCanvas, kBlack, kBaseDpi, Qt::white, QGuiApplication::font());
    surface.setTextColor(kWhite);
    surface.setFontFaceName(face);
    surface.setFontSize(points);
    return surface;
}

} // namespace

class TestTextRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installTileFaces() >= 5); }

    // A run's line (its ascent and height, where a tile's name is centred and written) is read from
    // the engine that draws its text, for its font's first family alone, and is the line the whole
    // font gives whatever the text: the same pixels, whether the font names one family or, for a face
    // whose gaps others fill, several, and whichever script, fallback or placeholder the text needs.
    void shouldTakeTheLineTheWholeFontGives_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("emPixels");
        QTest::addColumn<QString>("text");
        const QString filled = QStringLiteral("方正硬笔行书简体");
        const QString cursive = QStringLiteral("方正黄草简体");
        const QString latin = QStringLiteral("华文行楷");
        const QString song = QStringLiteral("宋体");
        const QString chinese = QStringLiteral("王羲之");
        QTest::newRow("gaps filled, a tile's name") << filled << 48 << chinese;
        QTest::newRow("gaps filled, small") << filled << 12 << chinese;
        QTest::newRow("gaps filled, ×8") << filled << 384 << chinese;
        QTest::newRow("gaps filled, Latin") << filled << 48 << QStringLiteral("Wang Xizhi");
        QTest::newRow("one family") << cursive << 48 << chinese;
        QTest::newRow("one family, Latin first") << cursive << 48 << QStringLiteral("Li 王 2");
        QTest::newRow("one family, Hebrew it lacks") << cursive << 48 << QStringLiteral("שלום");
        QTest::newRow("one family, a letter no font has") << cursive << 48 << QString::fromUcs4(U"\U000F0000王");
        QTest::newRow("one family, marks and digits") << cursive << 48 << QStringLiteral("\u0301 12");
        QTest::newRow("one family, nothing") << cursive << 48 << QString();
        QTest::newRow("a Latin face, Chinese") << latin << 37 << chinese;
        QTest::newRow("a Latin face, Greek") << latin << 37 << QStringLiteral("Ωμέγα");
        QTest::newRow("the caption face") << song << 12 << QStringLiteral("篆体签");
    }
    void shouldTakeTheLineTheWholeFontGives()
    {
        QFETCH(QString, face);
        QFETCH(int, emPixels);
        QFETCH(QString, text);
        FontRecord record;
        record.faceName = face;
        record.emPixels = emPixels;
        const RunFont run(fontFromRecord(record, emPixels));
        if (face == QStringLiteral("方正硬笔行书简体"))
            QVERIFY2(run.font.families().size() > 1, "the test needs a face whose gaps others fill");
        const RunLayout layout(run, text);
        const QFontMetrics whole(run.font);
        QCOMPARE(layout.line().ascent, whole.ascent());
        QCOMPARE(layout.line().height, whole.height());
        const LineMetrics alone = lineMetricsFor(run.lineFont, ownScriptCharacter(text));
        QCOMPARE(alone.ascent, whole.ascent());
        QCOMPARE(alone.height, whole.height());
    }

    // The quick answer below U+0370 is the Unicode tables' answer, and above it they are asked.
    void shouldTellWhichCharactersTheCommonScriptDraws()
    {
        for (char32_t c = 0; c < 0x0400; ++c)
            QCOMPARE(drawnByCommonScript(c), QChar::script(c) <= QChar::Script_Latin);
        QVERIFY(!drawnByCommonScript(U'王'));
        QVERIFY(!drawnByCommonScript(U'\U00020000')); // extension B
        QVERIFY(drawnByCommonScript(U'\U0001F600'));  // an emoji
    }

    // Long names in a cursive, a Latin script and the caption face, drawn where a centred tile puts them
    // and at both ends: every pixel is the whole text's, drawn cluster by cluster from the far left (or
    // shaped whole, right to left), and the width is the plain sum. Fails if the skipping leaves out a
    // cluster or word that reaches the tile.
    void shouldDrawWhatTheWholeTextDrawnUnskippedShows_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("name");
        const QString cursive = QStringLiteral("方正黄草简体");
        const QString latin = QStringLiteral("华文行楷");
        const QString song = QStringLiteral("宋体");
        const qsizetype n = 3000;
        QTest::newRow("CJK") << cursive << repeated(QStringLiteral("砚溪岚舍王羲之"), n);
        QTest::newRow("Latin, script face") << latin << repeated(QStringLiteral("Wang Xizhi "), n);
        QTest::newRow("Latin in a CJK face") << song << repeated(QStringLiteral("Sign签名 "), n);
        QTest::newRow("Hebrew") << song << repeated(QStringLiteral("שלום עולם "), n);
        QTest::newRow("Arabic, joined") << cursive << repeated(QStringLiteral("مرحبا بالعالم "), n);
        QTest::newRow("Hebrew and Latin mixed") << latin << repeated(QStringLiteral("Li שלום Bai "), n);
        QTest::newRow("combining marks") << latin << repeated(QStringLiteral("Zoe\u0308 Nin\u0303o e\u0301\u0302\u0303 "), n);
        QTest::newRow("emoji and extension B") << song << repeated(QString::fromUcs4(U"😀𠀀王👍🏽"), n);
        QTest::newRow("undrawable and placeholders")
            << cursive << repeated(QString::fromUcs4(U"王\U0010FFFD羲\uE000之") + QChar(0xFFFF), n);
        QTest::newRow("right to left with undrawable")
            << song << repeated(QString::fromUcs4(U"שלום \U0010FFFD مرحبا "), n);
    }
    void shouldDrawWhatTheWholeTextDrawnUnskippedShows()
    {
        QFETCH(QString, face);
        QFETCH(QString, name);
        DrawSurface surface = surfaceIn(face, 36);
        const RunFont &font = surface.runFont();
        const int baseline = 20 + font.metrics.ascent();
        const int width = runWidth(font, name);
        QVERIFY2(width > 20 * kCanvas.width(), "the name must reach far beyond the tile");
        const int centred = (kCanvas.width() - width) / 2;
        for (int x : {centred, centred + 7, 3, kCanvas.width() - width - 5, -width + 40, kCanvas.width() - 30}) {
            const Reference reference = referenceRun(font, name, x, baseline, Qt::black);
            QCOMPARE(width, reference.width);
            QImage drawn(kCanvas, QImage::Format_RGB32);
            drawn.fill(Qt::black);
            QPainter painter(&drawn);
            painter.setFont(font.font);
            painter.setPen(Qt::white);
            drawRun(painter, font, x, baseline, name, kCanvas.width());
            painter.end();
            COMPARE_IMAGES(drawn, reference.image, QStringLiteral("run-%1-at-%2").arg(QString::fromUtf8(QTest::currentDataTag())).arg(x));
        }
        // The surface the tiles are drawn on: measured, then written centred as a tile writes it.
        QCOMPARE(surface.TextWidth(name), width);
        surface.WriteAt(centred, 20, name);
        COMPARE_IMAGES(surface.raster(), referenceRun(font, name, centred, baseline, Qt::black).image,
                       QStringLiteral("surface-%1").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    // Measuring a name and then drawing it reads one layout: the tile's caption and its name are laid
    // out once each, on a raster surface and on a vector canvas alike.
    void shouldLayOutEachTextOfATileOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("english");
        QTest::newRow("CJK") << repeated(QStringLiteral("砚溪岚舍"), 10000) << false;
        QTest::newRow("Latin") << repeated(QStringLiteral("Wang Xizhi "), 10000) << true;
        QTest::newRow("Hebrew") << repeated(QStringLiteral("שלום עולם "), 10000) << false;
    }
    void shouldLayOutEachTextOfATileOnce()
    {
        QFETCH(QString, name);
        QFETCH(bool, english);
        const int k = english ? 5 : 2;
        const TileJob job = tileJob(k, QString::fromUtf16(DefaultTileCaptions.at(std::size_t(k - 1))),
                                    QString::fromUtf16(DefaultTileFonts.at(std::size_t(k - 1))), name, name);
        DrawSurface surface(kTileSize, kBlack, kBaseDpi, Qt::white, QGuiApplication::font());
        renderTile(surface, job, true);
        QCOMPARE(surface.runLayoutsMade(), 2);
        VectorCanvas vector(kTileSize, kBaseDpi, QGuiApplication::font());
        renderTile(vector, job, true);
        QCOMPARE(vector.runLayoutsMade(), 2);
    }

    // A name of combining marks shapes each distinct cluster once to measure it, however often it
    // recurs, and draws only the clusters that reach the tile.
    void shouldShapeEachDistinctClusterOnce()
    {
        DrawSurface surface = surfaceIn(QStringLiteral("华文行楷"), 28);
        const QString name = repeated(QStringLiteral("Zoe\u0308 e\u0301\u0302 a\u0330"), 30000);
        const RunLayout layout(surface.runFont(), name);
        QCOMPARE(layout.shapedClusters(), 3); // ë, é̂, ḁ̰ ... each shaped once
        int placed = 0;
        layout.place((kCanvas.width() - layout.width()) / 2, 60, kCanvas.width(),
                     [&](QPointF, const QString &) { ++placed; }, [&](const QPainterPath &) { ++placed; });
        QVERIFY2(placed > 0 && placed < 100, qPrintable(QString::number(placed)));
    }

    // A long right-to-left name of words is measured from its distinct words, not shaped cluster by
    // cluster, and only the words that reach the tile are drawn.
    void shouldDrawOnlyTheRightToLeftWordsThatReachTheTile()
    {
        DrawSurface surface = surfaceIn(QStringLiteral("宋体"), 36);
        const QString name = repeated(QStringLiteral("שלום עולם "), 20000);
        const RunLayout layout(surface.runFont(), name);
        QImage drawn(kCanvas, QImage::Format_RGB32);
        QPainter painter(&drawn);
        const int characters = layout.draw(painter, (kCanvas.width() - layout.width()) / 2, 60, kCanvas.width());
        QVERIFY2(characters > 0 && characters < 200, qPrintable(QString::number(characters)));
        QCOMPARE(layout.shapedClusters(), 0);
    }
};

QTEST_MAIN(TestTextRun)
#include "tst_text_run.moc"
