#include "byte_compare.h"
#include "fonts/face_catalogue.h"
#include "model/tile_catalogue.h"
#include "render/tile_renderer.h"
#include "tile_fixture.h"
#include "ui/preview_cache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFontDatabase>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

using namespace sig;

// The first preview at start comes from the cache of the last start when nothing that decides its
// pixels changed, without opening a tile face, and is exactly what the preview draws.
// The process runs in a home of its own (main below), made before the font system starts, as
// fontconfig reads the user's font and configuration folders once, when it starts: a user font folder
// with a subfolder and a configuration file of the user's.
class TestFirstPreview : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;
    QString m_home;

    QString homePath(const QString &relative) const { return QDir(m_home).filePath(relative); }

    // The window with its lists filled and nothing drawn on the tiles.
    static void fillListsOnly(MainWindow &window)
    {
        for (const std::u16string_view name : kTilePanelNames)
            window.tiles().TilePanels().append(mainWindowControl(name));
        window.tiles().copyDefaultLists();
    }

    // A picture no preview draws: tile k in a flat colour of its own.
    static QImage marker(int k)
    {
        QImage picture(kTileSize, QImage::Format_RGB32);
        picture.fill(QColor(10 * k, 200, 255 - 10 * k));
        return picture;
    }

    // Keeps the markers, with their own tooltips, as the cached preview of the window's start.
    void keepMarkers(const CreatedHandler &before = {})
    {
        m_fixture.open([before](MainWindow &window) {
            fillListsOnly(window);
            if (before)
                before(window);
        });
        for (int k = 1; k <= kTileCount; ++k) {
            m_fixture.tile(k)->surface().setRaster(marker(k));
            m_fixture.tile(k)->setToolTip(QStringLiteral("marker %1").arg(k));
        }
        keepPreview(*m_fixture.window, previewCacheFile());
        m_fixture.close();
    }

    // Tile k drawn the slow way from what the window's preview drew it from.
    QImage drawnSlowly(int k) const { return renderTileRaster(m_fixture.tiles->previewJob(k), true, 1.0); }

    // Whether a window opened now shows the kept pictures.
    bool keptPreviewShown()
    {
        bool shown = false;
        m_fixture.open([&shown](MainWindow &window) {
            fillListsOnly(window);
            shown = showCachedPreview(window, previewCacheFile());
        });
        m_fixture.close();
        return shown;
    }

    // A font file (a bundled one under another name) put at `relative` in the home, its folders made.
    bool installFont(const QString &relative) const
    {
        const QString target = homePath(relative);
        return QDir().mkpath(QFileInfo(target).absolutePath()) &&
               QFile::copy(QDir(QStringLiteral(SIGNATURE_FONTS)).filePath(QStringLiteral("GreatVibes-Regular.ttf")), target);
    }

public:
    explicit TestFirstPreview(QString home) : m_home(std::move(home)) {}

private Q_SLOTS:
    void init()
    {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(previewCacheFile());
    }
    void cleanup() { m_fixture.close(); }

    // Run first: nothing has drawn a tile in this process yet.
    void shouldShowTheKeptPreviewWithoutOpeningTheTileFaces()
    {
        keepMarkers();
        QVERIFY(QFile::exists(previewCacheFile()));
        m_fixture.open();
        for (int k = 1; k <= kTileCount; ++k) {
            COMPARE_IMAGES(m_fixture.raster(k), marker(k), QStringLiteral("kept-%1").arg(k));
            QCOMPARE(m_fixture.tile(k)->toolTip(), QStringLiteral("marker %1").arg(k));
        }
        QVERIFY(!tileFacesRegistered());
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Long Cang")));
        // Unchanged names are not drawn again; a changed name is, in its face, opened then.
        m_fixture.clickPreview();
        COMPARE_IMAGES(m_fixture.raster(3), marker(3), QStringLiteral("kept-again"));
        QVERIFY(!tileFacesRegistered());
        m_fixture.field(1)->setText(QStringLiteral("王羲之"));
        m_fixture.clickPreview();
        QVERIFY(tileFacesRegistered());
        COMPARE_IMAGES(m_fixture.raster(3), drawnSlowly(3), QStringLiteral("redrawn"));
    }

    void shouldShowFromTheCacheExactlyWhatThePreviewDraws()
    {
        m_fixture.open(); // nothing kept: drawn, then kept
        QVERIFY(QFile::exists(previewCacheFile()));
        QStringList toolTips;
        for (int k = 1; k <= kTileCount; ++k)
            toolTips.append(m_fixture.tile(k)->toolTip());
        m_fixture.close();

        // The faces are registered in this process by now, so start-up would draw: the kept pictures
        // are shown directly.
        bool shown = false;
        m_fixture.open([&shown](MainWindow &window) {
            fillListsOnly(window);
            shown = showCachedPreview(window, previewCacheFile());
        });
        QVERIFY(shown);
        for (int k = 1; k <= kTileCount; ++k) {
            COMPARE_IMAGES(m_fixture.raster(k), drawnSlowly(k), QStringLiteral("tile-%1").arg(k));
            QCOMPARE(m_fixture.tile(k)->toolTip(), toolTips.at(k - 1));
        }
        QVERIFY(!toolTips.constFirst().isEmpty());
    }

    // Whatever the kept pictures were drawn from that differs from this start, they are not shown
    // (the markers would be).
    void shouldDrawWhenTheKeptPreviewIsOfOtherInputs_data()
    {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("inverted");
        QTest::newRow("another chinese name") << QStringLiteral("王羲之") << QString() << true;
        QTest::newRow("another romanised name") << QString() << QStringLiteral("Wang Xizhi") << true;
        QTest::newRow("反色 cleared") << QString() << QString() << false;
    }
    void shouldDrawWhenTheKeptPreviewIsOfOtherInputs()
    {
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QFETCH(bool, inverted);
        keepMarkers();
        QVERIFY(QFile::exists(previewCacheFile()));
        bool shownFromCache = true;
        m_fixture.open([&](MainWindow &window) {
            if (!chinese.isEmpty())
                window.chineseField()->setText(chinese);
            if (!english.isEmpty())
                window.englishField()->setText(english);
            window.invertBox()->setChecked(inverted);
            fillListsOnly(window);
            shownFromCache = showCachedPreview(window, previewCacheFile());
        });
        QVERIFY(!shownFromCache);
    }

    // The tiles' files in a folder of their own, one of them then rewritten in place (same path, same
    // size, another time): the kept pictures may be of another face.
    void shouldDrawWhenATileFontFileChanged()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString changed = QStringLiteral("DancingScript-Regular.ttf");
        for (const BundledFace &face : bundledFaces()) {
            const QString file = QString::fromLatin1(face.file);
            const QString source = QDir(QStringLiteral(SIGNATURE_FONTS)).filePath(file);
            QVERIFY(file == changed ? QFile::copy(source, folder.filePath(file)) : QFile::link(source, folder.filePath(file)));
        }
        qputenv("SIGNATURE_FONTS_DIR", folder.path().toLocal8Bit());
        keepMarkers();
        QFile copy(folder.filePath(changed));
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        copy.close();
        bool shownFromCache = true;
        m_fixture.open([&shownFromCache](MainWindow &window) {
            fillListsOnly(window);
            shownFromCache = showCachedPreview(window, previewCacheFile());
        });
        qunsetenv("SIGNATURE_FONTS_DIR");
        QVERIFY(!shownFromCache);
    }

    // Whatever changes in the font system between two starts may change which font draws a tile, so
    // the kept pictures are not shown after it; before it, they are.
    void shouldDrawWhenTheFontSystemChanged_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("a font in a new folder in a subfolder of the user's font folder") << 0;
        QTest::newRow("a font added to a subfolder of the user's font folder") << 1;
        QTest::newRow("a font removed from a subfolder of the user's font folder") << 2;
        QTest::newRow("the user's font configuration file edited") << 3;
        QTest::newRow("a folder of configuration files made for the user") << 4;
    }
    void shouldDrawWhenTheFontSystemChanged()
    {
        QFETCH(int, change);
        keepMarkers();
        QVERIFY(keptPreviewShown());
        const QString folder = QStringLiteral("data/fonts/kept/");
        switch (change) {
        case 0: QVERIFY(installFont(folder + QStringLiteral("new/deeper/added.ttf"))); break;
        case 1: QVERIFY(installFont(folder + QStringLiteral("added.ttf"))); break;
        case 2: QVERIFY(QFile::remove(homePath(folder + QStringLiteral("old.ttf")))); break;
        case 3: {
            QFile file(homePath(QStringLiteral("config/fontconfig/fonts.conf")));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
            break;
        }
        default: QVERIFY(QDir().mkpath(homePath(QStringLiteral("config/fontconfig/conf.d")))); break;
        }
        QVERIFY(!keptPreviewShown());
    }

    // The versions of the libraries that draw the tiles, and the screen's pixel ratio, are in the key.
    void shouldKeyOnTheDrawingLibrariesAndThePixelRatio()
    {
        m_fixture.open();
        const QString key = QString::fromUtf8(firstPreviewKey(*m_fixture.window));
        QVERIFY2(key.contains(QStringLiteral("Qt %1\n").arg(QString::fromLatin1(qVersion()))), qPrintable(key));
        QVERIFY2(key.contains(QStringLiteral("FreeType %1.%2.%3\n").arg(FREETYPE_MAJOR).arg(FREETYPE_MINOR).arg(FREETYPE_PATCH)),
                 qPrintable(key));
        QVERIFY2(key.contains(QStringLiteral("pixel ratio 1\n")), qPrintable(key));
    }

    // The cache is the user's: in the user's cache folder, by the program's own name.
    void shouldKeepTheCacheInTheUsersCacheFolder()
    {
        QStandardPaths::setTestModeEnabled(false);
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("signature-designer"));
        const QString file = previewCacheFile();
        QCoreApplication::setApplicationName(name);
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(file, homePath(QStringLiteral("cache/signature-designer/first-preview")));
    }

    // A kept file that is cut, of another program or longer than what was kept is not trusted: the
    // window draws (nothing here, as its lists are filled without a drawing) and shows no marker.
    void shouldIgnoreAKeptFileThatIsNotWhole_data()
    {
        QTest::addColumn<int>("length"); // of the kept bytes; -1 as kept, -2 one byte more
        QTest::addColumn<QByteArray>("replaced"); // bytes written over the start of the file
        QTest::newRow("empty") << 0 << QByteArray();
        QTest::newRow("the magic only") << 4 << QByteArray();
        QTest::newRow("cut in the key") << 40 << QByteArray();
        QTest::newRow("cut in the first tile") << 3000 << QByteArray();
        QTest::newRow("one byte short") << -3 << QByteArray();
        QTest::newRow("one byte more") << -2 << QByteArray();
        QTest::newRow("another program's") << -1 << QByteArray("\x89PNG\r\n\x1a\n");
        QTest::newRow("a key longer than the file") << -1 << QByteArray::fromHex("534947317ffffff0");
    }
    void shouldIgnoreAKeptFileThatIsNotWhole()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, replaced);
        keepMarkers();
        QFile file(previewCacheFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (length >= 0)
            bytes.truncate(length);
        else if (length == -2)
            bytes.append('\0');
        else if (length == -3)
            bytes.chop(1);
        bytes.replace(0, replaced.size(), replaced);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();
        QVERIFY(!keptPreviewShown());
        bool shown = true;
        m_fixture.open([&shown](MainWindow &window) {
            fillListsOnly(window);
            shown = showCachedPreview(window, previewCacheFile());
        });
        QVERIFY(!shown);
        for (int k = 1; k <= kTileCount; ++k)
            QVERIFY(m_fixture.raster(k) != marker(k).convertToFormat(m_fixture.raster(k).format()));
    }

    // The cache is read and written as the program reads and writes every file: what is at its name
    // and is no file (a FIFO here, which would block a reader) is neither waited on nor replaced.
    void shouldLeaveAFifoAtTheCachesNameAlone()
    {
        const QByteArray name = QFile::encodeName(previewCacheFile());
        QVERIFY(QDir().mkpath(QFileInfo(previewCacheFile()).absolutePath()));
        QVERIFY(mkfifo(name.constData(), 0600) == 0);
        bool shown = true;
        m_fixture.open([&shown](MainWindow &window) {
            fillListsOnly(window);
            shown = showCachedPreview(window, previewCacheFile());
            keepPreview(window, previewCacheFile());
        });
        QVERIFY(!shown);
        struct stat status = {};
        QVERIFY(lstat(name.constData(), &status) == 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
};

// A home of its own for the whole process, made before the application starts the font system.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QDir dir(home.path());
    const auto set = [&dir](const char *variable, const QString &relative) {
        qputenv(variable, QFile::encodeName(dir.filePath(relative)));
        return dir.mkpath(relative);
    };
    if (!set("HOME", QStringLiteral(".")) || !set("XDG_DATA_HOME", QStringLiteral("data")) ||
        !set("XDG_CONFIG_HOME", QStringLiteral("config")) || !set("XDG_CACHE_HOME", QStringLiteral("cache")) ||
        !dir.mkpath(QStringLiteral("data/fonts/kept")) || !dir.mkpath(QStringLiteral("config/fontconfig")))
        return 1;
    QFile::copy(QStringLiteral(SIGNATURE_FONTS "/GreatVibes-Regular.ttf"), dir.filePath(QStringLiteral("data/fonts/kept/old.ttf")));
    QFile config(dir.filePath(QStringLiteral("config/fontconfig/fonts.conf")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig/>\n") < 0)
        return 1;
    config.close();
    // fontconfig writes the caches of the new font folders into the first cache folder it may write
    // to, /var/cache/fontconfig for root: this one comes first, so nothing is left outside the home.
    QFile top(dir.filePath(QStringLiteral("fonts.conf")));
    const QByteArray topText = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<cachedir>" +
                               QFile::encodeName(dir.filePath(QStringLiteral("cache/fontconfig"))) +
                               "</cachedir>\n<include>/etc/fonts/fonts.conf</include>\n</fontconfig>\n";
    if (!top.open(QIODevice::WriteOnly) || top.write(topText) < 0)
        return 1;
    top.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(top.fileName()));
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestFirstPreview test(home.path());
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_first_preview.moc"
