/*
 * Tests the six tiles of the main window as they are drawn and redrawn. Before each test the
 * fixture opens a fresh window through a creation hook that draws the tiles and copies their
 * rasters into file-level globals. Later checks compare each redraw after edits to the name fields
 * or the inversion box against those copies. Helpers count exact-colour or non-background pixels
 * in a rectangle, find inked columns, and measure text width at a size and scale. Others shape
 * text with QTextLayout to find glyph index 0 or runs drawn from another family. Some tests
 * rebuild a tile by hand and require a pixel-identical raster.
 */
#include "fonts/face_catalogue.h"
#include "render/real_to_integer.h"
#include "render/tile_renderer.h"
#include "tile_fixture.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTextLayout>

#include <iconv.h>

using namespace sig;

namespace {

// Rasters of tiles 1 to 6 taken as the window was created, stored at index k - 1. Every init
// refills them, so each test compares against its own freshly opened window.
std::array<QImage, 6> g_atCreation;
bool g_windowHiddenAtCreation = false;

// Creation hook handed to the fixture. It runs the normal OnMainWindowCreated first so the tiles
// exist, then deep-copies each raster with QImage::copy so later redraws cannot alter what was
// kept.
void renderAndKeepRasters(MainWindow &window)
{
    OnMainWindowCreated(window);
    for (int k = 1; k <= 6; ++k) {
        // The tile lists are indexed from 1 and the array from 0, hence item(k) here and k - 1
        // below.
        const DrawPanel *panel = window.panelAt(window.tiles().TilePanels().item(k));
        g_atCreation[std::size_t(k - 1)] = panel->raster().copy();
        g_windowHiddenAtCreation = !panel->window()->isVisible();
    }
}

// QRect's right() and bottom() are inclusive (left + width - 1). kCaptionArea (5, 5, 40, 14)
// therefore scans x 5..44 and y 5..18, which is 560 pixels. Only exact colour matches count.
int countPixels(const QImage &image, QColor color, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// Pixels that are not the background: glyphs, antialiased edges included.
int countInk(const QImage &image, QColor background, QRect area)
{
    // Everything that is not exactly the background counts. For kCaptionArea that is 560 minus the
    // background matches.
    return area.width() * area.height() - countPixels(image, background, area);
}

// Tile geometry at scale 1 is 180 by 100. kBelowCaption starts at y 24 and reaches the bottom (24
// + 76 = 100), so caption ink never counts as name ink.
const QRect kWholeTile(0, 0, 180, 100);
const QRect kCaptionArea(5, 5, 40, 14);
const QRect kBelowCaption(0, 24, 180, 76);

// All 6,763 hanzi of GB2312: rows 0xB0-0xF7, cells 0xA1-0xFE, less the five empty cells of row 0xD7.
QString allGb2312Hanzi()
{
    // Each character is two bytes, row then cell: 72 rows times 94 cells is 6,768, less the five
    // skipped cells, which gives 6,763.
    QByteArray gb;
    for (int row = 0xB0; row <= 0xF7; ++row)
        for (int cell = 0xA1; cell <= 0xFE; ++cell)
            if (!(row == 0xD7 && cell >= 0xFA))
                gb.append(char(row)).append(char(cell));
    iconv_t cd = iconv_open("UTF-8", "GB2312");
    // Each two-byte hanzi becomes a three-byte UTF-8 sequence, so twice the input size leaves
    // room.
    QByteArray utf8(gb.size() * 2, '\0');
    char *in = gb.data();
    char *out = utf8.data();
    std::size_t inLeft = std::size_t(gb.size());
    std::size_t outLeft = std::size_t(utf8.size());
    iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    // iconv lowers outLeft by every byte it writes, so cutting off what is left keeps exactly the
    // converted text.
    utf8.truncate(utf8.size() - qsizetype(outLeft));
    return QString::fromUtf8(utf8);
}

// The characters of `text` that `font` (with its fallbacks) can only draw as the missing-glyph box.
QString charactersWithoutGlyph(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // One line of huge width shapes the whole text without wrapping, so glyphRuns covers every
    // character. Fallback faces appear as runs of their own.
    line.setLineWidth(1e9);
    layout.endLayout();
    int missing = 0;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        for (quint32 glyph : glyphs)
            missing += glyph == 0 ? 1 : 0;
    }
    return missing == 0 ? QString() : QStringLiteral("%1 missing glyphs in %2").arg(missing).arg(font.family());
}

// The columns of `image` below the caption that hold ink: first and last, or (-1, -1) when none do.
std::pair<int, int> inkColumns(const QImage &image, QColor background, int top)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        // Each column is tested from top to the image bottom. first is set once and last on every
        // hit. Ink in columns 40..140 gives (40, 140); a name cut at an edge gives 0 or width - 1.
        if (countInk(image, background, QRect(x, top, 1, image.height() - top)) > 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// The width of `name` in the tile's face at `points`, at `scale`.
int widthAt(const TileJob &job, qint64 points, double scale)
{
    // A throwaway surface at the scaled size and DPI, so a point size measures as it would on a
    // tile drawn at that scale.
    DrawSurface surface(scaledTileSize(scale), kWhite, kBaseDpi * scale, Qt::white, QGuiApplication::font());
    surface.setFontFaceName(job.face);
    surface.setFontSize(points);
    return surface.TextWidth(job.name);
}

// The families, in lower case, of the runs of `text` drawn from a font other than `family`.
QStringList drawnOutside(const QFont &font, const QString &text, const QString &family)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
    QStringList others;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs)
        if (run.rawFont().familyName().compare(family, Qt::CaseInsensitive) != 0)
            others.append(run.rawFont().familyName().toLower());
    return others;
}

} // namespace

class TestTileRenderer : public QObject
{
    Q_OBJECT
    TileWindowFixture m_fixture;

private Q_SLOTS:
    void initTestCase() { QVERIFY(installTileFaces() >= 5); }
    void init()
    {
        // Opening runs renderAndKeepRasters, which refreshes g_atCreation and the visibility flag.
        m_fixture.open(&renderAndKeepRasters);
        // Rasters are compared only after the window is exposed, so showing it must not have
        // changed them.
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
    }
    void cleanup() { m_fixture.close(); }

    void shouldOpenWithAllSixTilesDrawnWhiteOnBlack()
    {
        // The tiles were drawn before the window became visible.
        QVERIFY(g_windowHiddenAtCreation);
        for (int k = 1; k <= 6; ++k) {
            const QImage &tile = g_atCreation[std::size_t(k - 1)];
            QCOMPARE(tile, m_fixture.raster(k));
            // More than half of the 18,000 pixels must be black, since the default is inverted.
            // The message names the tile.
            QVERIFY2(countPixels(tile, Qt::black, kWholeTile) > 180 * 100 / 2, qPrintable(QString::number(k)));
            QVERIFY(countInk(tile, Qt::black, kCaptionArea) > 5);
            QVERIFY(countInk(tile, Qt::black, kBelowCaption) > 50);
        }
    }

    void shouldSwitchEveryTileWithTheCheckBox()
    {
        // Unchecking turns black on white. Checking again must give back the creation rasters
        // exactly, so toggling leaves no trace.
        m_fixture.inverted()->setChecked(false);
        m_fixture.clickPreview();
        for (int k = 1; k <= 6; ++k) {
            const QImage tile = m_fixture.raster(k);
            QVERIFY(countPixels(tile, Qt::white, kWholeTile) > 180 * 100 / 2);
            QVERIFY(countInk(tile, Qt::white, kCaptionArea) > 5);
            QVERIFY(countInk(tile, Qt::white, kBelowCaption) > 50);
        }
        m_fixture.inverted()->setChecked(true);
        m_fixture.clickPreview();
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(m_fixture.raster(k), g_atCreation[std::size_t(k - 1)]);
    }

    void shouldDrawIdenticalTilesWhenPressedTwice()
    {
        // The name is changed once. A second press with nothing changed must redraw identical
        // rasters.
        m_fixture.field(1)->setText(QStringLiteral("王羲之"));
        m_fixture.inverted()->setChecked(false);
        m_fixture.clickPreview();
        std::array<QImage, 6> first;
        for (int k = 1; k <= 6; ++k)
            first[std::size_t(k - 1)] = m_fixture.raster(k);
        m_fixture.clickPreview();
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(m_fixture.raster(k), first[std::size_t(k - 1)]);
    }

    void shouldLeaveOnlyTheCaptionWhenANameIsEmpty_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("firstTile");
        QTest::addColumn<int>("lastTile");
        // Field 1 feeds tiles 1 to 4 and field 2 feeds tiles 5 and 6.
        QTest::newRow("empty Chinese name") << 1 << 1 << 4;
        QTest::newRow("empty English name") << 2 << 5 << 6;
    }
    void shouldLeaveOnlyTheCaptionWhenANameIsEmpty()
    {
        QFETCH(int, field);
        QFETCH(int, firstTile);
        QFETCH(int, lastTile);
        m_fixture.field(field)->clear();
        m_fixture.clickPreview();
        for (int k = 1; k <= 6; ++k) {
            const QImage tile = m_fixture.raster(k);
            const bool empty = k >= firstTile && k <= lastTile;
            QVERIFY(countInk(tile, Qt::black, kCaptionArea) > 5);
            // Only the tiles fed by the cleared field lose all ink below the caption; every
            // caption stays.
            QCOMPARE(countInk(tile, Qt::black, kBelowCaption) == 0, empty);
        }
    }

    void shouldKeepEachNameOnItsOwnTiles_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("Chinese name changes") << 1;
        QTest::newRow("English name changes") << 2;
    }
    void shouldKeepEachNameOnItsOwnTiles()
    {
        QFETCH(int, field);
        m_fixture.field(field)->setText(QStringLiteral("李白 Li Bai"));
        m_fixture.clickPreview();
        for (int k = 1; k <= 6; ++k) {
            // Field 2 with tile 3 gives (false == true), which is false, so tile 3 must equal its
            // creation raster.
            const bool ownTile = (field == 1) == (k <= 4);
            QCOMPARE(m_fixture.raster(k) == g_atCreation[std::size_t(k - 1)], !ownTile);
        }
    }

    // The whole tile is rebuilt on a free panel with the name at the truncated centre: any other
    // position, floor instead of truncation included, gives a different raster.
    void shouldCentreTheNameTruncatingTowardZero_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wideAndOdd");
        QTest::newRow("default, tile 1, wider than the tile") << 1 << QStringLiteral("砚溪岚舍") << false;
        QTest::newRow("one character, tile 2") << 2 << QStringLiteral("王") << false;
        QTest::newRow("English, tile 5") << 5 << QStringLiteral("morilane") << false;
        QTest::newRow("English, tile 6") << 6 << QStringLiteral("Wang Xizhi") << false;
        // Wider than the tile by an odd number of pixels: x ends in .5 and moves toward zero.
        QTest::newRow("wide and odd, tile 1") << 1 << QStringLiteral("砚溪岚舍网g") << true;
        // The extra Latin letters make the width exceed 180 by an odd number.
        QTest::newRow("wide and odd, tile 3") << 3 << QStringLiteral("砚溪岚舍网abc") << true;
    }
    void shouldCentreTheNameTruncatingTowardZero()
    {
        QFETCH(int, tile);
        QFETCH(QString, name);
        QFETCH(bool, wideAndOdd);
        // Tiles 1 to 4 read field 1 and tiles 5 and 6 read field 2.
        m_fixture.field(tile <= 4 ? 1 : 2)->setText(name);
        m_fixture.clickPreview();
        DrawPanel *panel = m_fixture.tile(tile);
        const int width = panel->TextWidth(name);
        // A width of 181 gives x = -0.5. Truncation yields 0 where floor would yield -1, shifting
        // the whole name by one pixel.
        const double x = (180.0 - width) / 2.0;
        const double y = (100.0 - panel->TextHeight(name)) / 2.0;
        // Rebuilt from scratch: the caption at (5, 5) in the caption face at 9 points, then the
        // name at 36 points on tiles 1 to 4 or 28 on tiles 5 and 6.
        DrawPanel rebuilt(QRect(0, 0, 180, 100), kBlack);
        rebuilt.setTextColor(kWhite);
        rebuilt.setFontFaceName(QStringLiteral("宋体"));
        rebuilt.setFontSize(9);
        rebuilt.WriteAt(5, 5, m_fixture.tiles->TileCaptions().item(tile));
        rebuilt.setFontFaceName(m_fixture.tiles->TileFonts().item(tile));
        rebuilt.setFontSize(tile <= 4 ? 36 : 28);
        rebuilt.WriteAt(int(RealToInteger(x)), int(RealToInteger(y)), name);
        QCOMPARE(m_fixture.raster(tile), rebuilt.raster());
        if (wideAndOdd) {
            QVERIFY2(width > 180 && (180 - width) % 2 != 0, qPrintable(QString::number(width)));
            // For x = -1.5, floor gives -2, and -2 + 1 is -1, which is truncation toward zero.
            QCOMPARE(RealToInteger(x), qint64(std::floor(x)) + 1);
        }
    }

    void shouldDrawSixDistinctFaces()
    {
        // The same text in both fields, so tiles can differ only by face.
        const QString same = QStringLiteral("永和 Yong");
        m_fixture.field(1)->setText(same);
        m_fixture.field(2)->setText(same);
        m_fixture.clickPreview();
        QStringList families;
        for (int k = 1; k <= 6; ++k)
            families.append(QFontInfo(m_fixture.tile(k)->drawingFont()).family());
        for (int a = 1; a <= 6; ++a) {
            for (int b = a + 1; b <= 6; ++b) {
                // Each of the 15 pairs must differ both in family and in pixels below the caption.
                QVERIFY2(families[a - 1] != families[b - 1], qPrintable(families.join(QLatin1Char(','))));
                QVERIFY(m_fixture.raster(a).copy(kBelowCaption) != m_fixture.raster(b).copy(kBelowCaption));
            }
        }
    }

    void shouldNameTheFaceThatDrewEachTile()
    {
        for (int k = 1; k <= 6; ++k) {
            const QString requested = m_fixture.tiles->TileFonts().item(k);
            const QString drawn = QFontInfo(m_fixture.tile(k)->drawingFont()).family();
            const QString tip = m_fixture.tile(k)->toolTip();
            // The tooltip shows the requested family alone when it matched, otherwise "requested →
            // drawn".
            QCOMPARE(tip, drawn == requested ? requested : requested + QStringLiteral(" → ") + drawn);
        }
    }

    // Hovering a tile names, in Chinese, the characters of its name that no installed font can draw (and that it
    // shows as placeholders), on a line of its own below the face; a name that can be drawn has no such line.
    void shouldNameTheCharactersNoFontHasInTheTooltip()
    {
        // A private-use code point and an Extension E character, neither of which any installed
        // face covers here.
        const QString privateUse = QString::fromUcs4(U"\U0010FFFD");
        const QString extensionE = QString::fromUcs4(U"\U0002B820");
        m_fixture.field(1)->setText(QStringLiteral("王") + privateUse + QStringLiteral("之") + extensionE + privateUse);
        m_fixture.field(2)->setText(QStringLiteral("Wang ") + privateUse);
        m_fixture.clickPreview();
        for (int k = 1; k <= 6; ++k) {
            const QStringList lines = m_fixture.tile(k)->toolTip().split(QLatin1Char('\n'));
            const QString requested = m_fixture.tiles->TileFonts().item(k);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.first(), faceDescription(requested, m_fixture.tile(k)->drawingFont()));
            // Tiles 1 to 4 list both code points in order of first appearance, although the
            // private-use one occurs twice. Tiles 5 and 6 list only the private-use one.
            const QString missing = k <= 4 ? QStringLiteral("缺字：U+10FFFD、U+2B820") : QStringLiteral("缺字：U+10FFFD");
            QVERIFY2(lines.last().startsWith(missing), qPrintable(lines.last()));
        }
        // Once both names can be drawn, no tooltip may mention missing characters.
        m_fixture.field(1)->setText(QStringLiteral("王羲之"));
        m_fixture.field(2)->setText(QStringLiteral("Wang Xizhi"));
        m_fixture.clickPreview();
        for (int k = 1; k <= 6; ++k)
            QVERIFY2(!m_fixture.tile(k)->toolTip().contains(QStringLiteral("缺字")), qPrintable(m_fixture.tile(k)->toolTip()));
    }

    // Long Cang lacks 33 rare GB2312 characters; they come from the next cursive stand-in, not from
    // a body-text face the font system would pick.
    void shouldDrawWhatTheRunningHandLacksInTheNextCursiveFace()
    {
        const QString lacking = QStringLiteral("劐阢坶塥蒈蓰猸弪艴骣桊轷戤赇牿犋毪胲脶膪憝铴镩稆瘭耠耢耥蟓筢蹯鲰齄");
        const QFont font = m_fixture.tile(3)->drawingFont();
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Long Cang"));
        // Common characters must stay in the running-hand face itself.
        QCOMPARE(drawnOutside(font, QStringLiteral("王羲之欧阳修"), QStringLiteral("Long Cang")), QStringList());
        const QStringList others = drawnOutside(font, lacking, QStringLiteral("Long Cang"));
        QVERIFY(!others.isEmpty());
        // Every outside run must come from the one cursive fallback, lower-cased to match
        // drawnOutside.
        QCOMPARE(others, QStringList(others.size(), QStringLiteral("zhi mang xing")));
    }

    void shouldShrinkAWideNameToTheLargestSizeThatFitsOnlyWhenAsked_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("wide");
        QTest::newRow("six characters, seal") << 1 << QStringLiteral("砚溪岚舍网签") << 1.0 << true;
        QTest::newRow("six characters, cursive") << 2 << QStringLiteral("欧阳修王羲之") << 1.0 << true;
        QTest::newRow("six characters, running hand") << 3 << QStringLiteral("砚溪岚舍网签") << 1.0 << true;
        QTest::newRow("six characters, art, x2") << 4 << QStringLiteral("砚溪岚舍网签") << 2.0 << true;
        QTest::newRow("long English") << 5 << QStringLiteral("Ouyang Xiu and Wang Xizhi") << 1.0 << true;
        QTest::newRow("long English, x3") << 6 << QStringLiteral("Ouyang Xiu and Wang") << 3.0 << true;
        QTest::newRow("narrow name stays") << 3 << QStringLiteral("王羲之") << 1.0 << false;
        QTest::newRow("empty name") << 1 << QString() << 1.0 << false;
    }
    void shouldShrinkAWideNameToTheLargestSizeThatFitsOnlyWhenAsked()
    {
        QFETCH(int, tile);
        QFETCH(QString, name);
        QFETCH(double, scale);
        QFETCH(bool, wide);
        // The same name goes to both fields, so the job suits any tile.
        TileJob job = tileJob(tile, m_fixture.tiles->TileCaptions().item(tile), m_fixture.tiles->TileFonts().item(tile), name, name);
        const QImage asToday = renderTileRaster(job, false, scale);
        job.shrinkToFit = true;
        const QImage shrunk = renderTileRaster(job, false, scale);
        // Shrinking may change only wide names. Narrow and empty names must render identically
        // either way.
        QCOMPARE(shrunk == asToday, !wide);
        if (!wide)
            return;
        const qint64 points = tile > 4 ? 28 : 36;
        // The room is the scaled tile width less 8 scaled pixels; at scale 2 the margin taken is
        // 16.
        const double room = kTileSize.width() * scale - 8 * scale;
        QVERIFY(widthAt(job, points, scale) > room);
        // The name area starts at 24 times scale: 24, 48 or 72. The background is white because
        // inversion is off.
        const auto [first, last] = inkColumns(asToday, Qt::white, int(24 * scale));
        QVERIFY2(first == 0 || last == asToday.width() - 1, "today a wide name is cut at an edge");
        const auto [left, right] = inkColumns(shrunk, Qt::white, int(24 * scale));
        QVERIFY2(left > 0 && right < shrunk.width() - 1, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        // The largest size that fits: one point more would not.
        qint64 size = points;
        // Steps down one point at a time from the full size until the name fits.
        while (size > 1 && widthAt(job, size, scale) > room)
            --size;
        // With 36 points the found size must lie between 13 and 35; with 28, between 10 and 27.
        QVERIFY(size < points && size > points / 3);
        QVERIFY(widthAt(job, size + 1, scale) > room);
        DrawSurface rebuilt(scaledTileSize(scale), kWhite, kBaseDpi * scale, Qt::white, QGuiApplication::font());
        // The tile is drawn with an empty name, then the name at the found size. The centre is
        // rounded in unscaled units and rounded again after scaling, and the raster must match
        // this two-step rounding.
        renderTile(rebuilt, {job.caption, job.face, QString(), job.english, true, false, std::nullopt}, false, scale);
        rebuilt.setFontFaceName(job.face);
        rebuilt.setFontSize(size);
        const double x = (double(rebuilt.Width()) - rebuilt.TextWidth(name)) / scale / 2.0;
        const double y = (double(rebuilt.Height()) - rebuilt.TextHeight(name)) / scale / 2.0;
        rebuilt.WriteAt(int(RealToInteger(double(RealToInteger(x)) * scale)),
                        int(RealToInteger(double(RealToInteger(y)) * scale)), name);
        QCOMPARE(shrunk, rebuilt.raster());
    }

    void shouldDrawEveryGb2312CharacterWithARealGlyph_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("all 6,763 hanzi") << allGb2312Hanzi();
        QTest::newRow("rare level-2 names") << QStringLiteral("亍丌兀丐廿卅丕亘丞鬲孬噩 鼷齄 彧 仝 亓 翀");
        QTest::newRow("Latin with accents") << QStringLiteral("Zoë Núñez Müller");
    }
    void shouldDrawEveryGb2312CharacterWithARealGlyph()
    {
        QFETCH(QString, text);
        // Only the full GB2312 row exceeds 1,000 characters. Its length confirms that the
        // conversion kept all 6,763.
        if (text.size() > 1000)
            QCOMPARE(text.size(), 6763);
        for (int k = 1; k <= 6; ++k) {
            // Every tile's face, fallbacks included, must shape every character to a nonzero
            // glyph.
            const QString missing = charactersWithoutGlyph(m_fixture.tile(k)->drawingFont(), text);
            QVERIFY2(missing.isEmpty(), qPrintable(missing));
        }
    }
};

QTEST_MAIN(TestTileRenderer)
#include "tst_tile_renderer.moc"
