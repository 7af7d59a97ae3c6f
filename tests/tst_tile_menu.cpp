#include "byte_compare.h"
#include "export_fixture.h"
#include "fonts/face_catalogue.h"
#include "tile_fixture.h"
#include "ui/common_dlg.h"
#include "ui/export_dialog.h"
#include "ui/settings.h"
#include "ui/sheet_save.h"
#include "ui/tile_actions.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

using namespace sig;

class TestTileMenu : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;
    QTemporaryDir m_folder;
    QStringList m_warnings;
    QList<ExportRequest> m_requests;
    std::optional<ExportOptions> m_choice;
    std::optional<QString> m_path;

    QMenu *rightClickTile(int k) { return m_fixture.rightClickTile(k); }
    static QStringList texts(const QMenu &menu)
    {
        QStringList out;
        for (QAction *action : menu.actions())
            if (!action->isSeparator())
                out.append(action->text());
        return out;
    }
    static void trigger(QMenu &menu, const QString &name)
    {
        QAction *action = menu.findChild<QAction *>(name);
        QVERIFY(action != nullptr);
        action->trigger();
        menu.close();
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true); // settings go to a test folder
        programSettings()->clear();
        installTileFaces();
    }
    void init()
    {
        m_fixture.prompts.savePath = [this](const SaveDialogRequest &) { return m_path; };
        m_fixture.prompts.exportChoices = [this](const ExportRequest &request) {
            m_requests.append(request);
            return m_choice;
        };
        m_fixture.prompts.saveWarning = [this](const QString &title, const QString &text) {
            m_warnings.append(title + QLatin1Char('|') + text);
        };
        m_warnings.clear();
        m_requests.clear();
        m_fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
    }
    void cleanup() { m_fixture.close(); }

    void shouldOpenTheTileMenuOnARightClickWithoutMovingTheFocus()
    {
        QWidget *focused = QApplication::focusWidget();
        QMenu *menu = rightClickTile(3);
        QVERIFY(menu != nullptr);
        QCOMPARE(texts(*menu),
                 (QStringList{QStringLiteral("复制图片"), QStringLiteral("导出图片…"), QStringLiteral("字体…"),
                              QStringLiteral("自动缩小"), QStringLiteral("导出整张…"), QStringLiteral("设计…")}));
        menu->close();
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    void shouldOpenTheMenuOfAllTilesFromTheKeyboard()
    {
        m_fixture.window->previewButton()->setFocus();
        QTest::keyClick(m_fixture.window->previewButton(), Qt::Key_F10, Qt::ShiftModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        const QStringList entries = texts(*menu);
        QCOMPARE(entries.size(), 7);
        QCOMPARE(entries.first(), QStringLiteral("&1 篆体签"));
        QCOMPARE(entries.last(), QStringLiteral("导出整张…"));
        QVERIFY(menu->findChild<QMenu *>(QStringLiteral("tile6")) != nullptr);
    }

    void shouldCopyTheTileAsPngWithAlphaAtTheLastChoices()
    {
        saveExportOptions(*programSettings(), ExportTarget::Tile, blackOnTransparent(2));
        QMenu *menu = rightClickTile(4);
        QVERIFY(menu != nullptr);
        trigger(*menu, QStringLiteral("copyTile"));
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        for (const char *type : {"image/png", "image/bmp", "image/jpeg", "image/ppm"})
            QVERIFY2(data->hasFormat(QLatin1String(type)), type);
        const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
        QCOMPARE(png.size(), QSize(360, 200));
        QVERIFY(png.hasAlphaChannel());
        QCOMPARE(png, exportImage({m_fixture.tiles->previewJob(4)}, true, blackOnTransparent(2)).convertToFormat(png.format()));
    }

    void shouldExportWhatTheTileShowsAndRememberTheChoices()
    {
        m_fixture.field(1)->setText(QStringLiteral("typed, not previewed"));
        m_choice = asPreview(ExportFormat::Png, 1);
        m_path = m_folder.filePath(QStringLiteral("tile2.png"));
        QMenu *menu = rightClickTile(2);
        QVERIFY(menu != nullptr);
        trigger(*menu, QStringLiteral("exportTile"));
        QCOMPARE(m_requests.size(), 1);
        QVERIFY(!m_requests.first().wholeSheet);
        QVERIFY(m_warnings.isEmpty());
        // The name is wider than tile 2: the picture is the tile widened on both sides, the tile's
        // own pixels in the middle.
        const QImage exported = QImage::fromData(readFile(QStringLiteral("tile2.png"))).convertToFormat(QImage::Format_RGB32);
        const TileFrame frame = exportedTileFrame(m_fixture.tiles->previewJob(2), 1);
        QVERIFY(frame.inset.width() > 0);
        QCOMPARE(exported.size(), frame.size);
        QCOMPARE(exported.copy(QRect(QPoint(frame.inset.width(), frame.inset.height()), kTileSize)), m_fixture.raster(2));
        QCOMPARE(loadExportOptions(*programSettings(), ExportTarget::Tile), *m_choice);
        // The next export of a tile starts from them.
        menu = rightClickTile(1);
        trigger(*menu, QStringLiteral("exportTile"));
        QCOMPARE(m_requests.size(), 2);
        QVERIFY(!m_requests.last().wholeSheet);
        QCOMPARE(m_requests.last().initial, *m_choice);
    }

    void shouldCopyATransparentTileOntoWhiteForFormatsWithoutAlpha_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("BMP") << QByteArray("BMP") << 0;
        QTest::newRow("PPM") << QByteArray("PPM") << 0;
        QTest::newRow("JPEG, lossy") << QByteArray("JPEG") << 64;
    }
    void shouldCopyATransparentTileOntoWhiteForFormatsWithoutAlpha()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, tolerance);
        saveExportOptions(*programSettings(), ExportTarget::Tile, blackOnTransparent(1));
        copyTileImage(*m_fixture.window, 2);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        const QImage withAlpha = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
        QVERIFY(withAlpha.hasAlphaChannel());
        // Each format is on the clipboard as bytes of its own, as another program receives it.
        const QByteArray encoded = data->data(QStringLiteral("image/") + QString::fromLatin1(format).toLower());
        const QImage decoded = QImage::fromData(encoded, format.constData());
        QCOMPARE(decoded.size(), withAlpha.size());
        const auto near = [tolerance](QRgb pixel, int grey) {
            return std::abs(qRed(pixel) - grey) <= tolerance && std::abs(qGreen(pixel) - grey) <= tolerance &&
                   std::abs(qBlue(pixel) - grey) <= tolerance;
        };
        int ink = 0;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x) {
                const int alpha = qAlpha(withAlpha.pixel(x, y));
                if (alpha != 0 && alpha != 255)
                    continue; // edges: JPEG blurs them
                ink += alpha == 255 ? 1 : 0;
                QVERIFY2(near(decoded.pixel(x, y), alpha == 255 ? 0 : 255),
                         qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(decoded.pixel(x, y), 8, 16)));
            }
        QVERIFY(ink > 100);
    }

    void shouldKeepTheTileAndTheSheetChoicesApart()
    {
        programSettings()->clear();
        const ExportOptions tile = blackOnTransparent(2);
        ExportOptions sheet = asPreview(ExportFormat::Bmp, 1);
        sheet.background = ExportBackground::White;
        sheet.ink = kBlueInk;
        m_choice = tile;
        m_path = m_folder.filePath(QStringLiteral("apart.png"));
        exportTileImage(*m_fixture.window, 2);
        m_choice = sheet;
        m_path = m_folder.filePath(QStringLiteral("apart.bmp"));
        exportWholeSheet(*m_fixture.window);
        QVERIFY(m_warnings.isEmpty());
        m_choice.reset();
        exportTileImage(*m_fixture.window, 3);
        exportWholeSheet(*m_fixture.window);
        QCOMPARE(m_requests.size(), 4);
        QCOMPARE(m_requests[2].initial, tile);
        QCOMPARE(m_requests[3].initial, sheet);
        // The clipboard takes the tile's choices: transparent, at x2.
        copyTileImage(*m_fixture.window, 2);
        const QImage png =
            QImage::fromData(QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG");
        QCOMPARE(png.size(), exportedTileFrame(m_fixture.tiles->previewJob(2), 2).size);
        QVERIFY(png.hasAlphaChannel());
    }

    void shouldStartBothExportsFromTheChoicesTheyOnceShared()
    {
        // What an earlier version of the program kept for both exports.
        programSettings()->clear();
        {
            const std::unique_ptr<QSettings> settings = programSettings();
            settings->setValue(QStringLiteral("export/format"), 1);
            settings->setValue(QStringLiteral("export/scale"), 8);
            settings->setValue(QStringLiteral("export/background"), 2);
            settings->setValue(QStringLiteral("export/ink"), QStringLiteral("#1f3a93"));
            settings->setValue(QStringLiteral("export/trim"), true);
            settings->setValue(QStringLiteral("export/caption"), false);
        }
        ExportOptions kept;
        kept.format = ExportFormat::Svg;
        kept.scale = 8;
        kept.background = ExportBackground::White;
        kept.ink = kBlueInk;
        kept.trim = true;
        kept.withCaption = false;
        m_choice.reset();
        exportTileImage(*m_fixture.window, 1);
        exportWholeSheet(*m_fixture.window);
        QCOMPARE(m_requests.size(), 2);
        QCOMPARE(m_requests[0].initial, kept);
        QCOMPARE(m_requests[1].initial, kept);
        // A tile's new choices are its own: the sheet still starts from the kept ones.
        m_choice = blackOnTransparent(1);
        m_path = m_folder.filePath(QStringLiteral("kept.png"));
        exportTileImage(*m_fixture.window, 1);
        m_choice.reset();
        exportWholeSheet(*m_fixture.window);
        QCOMPARE(m_requests.last().initial, kept);
    }

    void shouldRememberNothingWhenTheSaveDialogIsCancelled()
    {
        programSettings()->clear();
        saveExportOptions(*programSettings(), ExportTarget::Tile, asPreview(ExportFormat::Svg, 8));
        m_choice = blackOnTransparent(1);
        m_path.reset();
        exportTileImage(*m_fixture.window, 1);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(loadExportOptions(*programSettings(), ExportTarget::Tile), asPreview(ExportFormat::Svg, 8));
    }

    void shouldWriteTheFormatTheFileNameAsksFor_data()
    {
        QTest::addColumn<bool>("wholeSheet");
        QTest::addColumn<ExportFormat>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("askedAgain"); // empty: asked once
        QTest::addColumn<ExportFormat>("written");
        // A name whose extension names a format of this export: that format.
        QTest::newRow("tile, PNG chosen, named .svg") << false << ExportFormat::Png << "x.svg"
                                                      << "" << ExportFormat::Svg;
        QTest::newRow("tile, SVG chosen, named .PNG") << false << ExportFormat::Svg << "x.PNG"
                                                      << "" << ExportFormat::Png;
        QTest::newRow("sheet, PNG chosen, named .bmp") << true << ExportFormat::Png << "x.bmp"
                                                       << "" << ExportFormat::Bmp;
        QTest::newRow("sheet, BMP chosen, named .svg") << true << ExportFormat::Bmp << "x.svg"
                                                       << "" << ExportFormat::Svg;
        QTest::newRow("tile, PNG chosen, named .png") << false << ExportFormat::Png << "x.png"
                                                      << "" << ExportFormat::Png;
        // Any other name gets the chosen format's extension, shown in the dialog again to confirm.
        QTest::newRow("tile, PNG chosen, named .bmp (no bitmap of a tile)") << false << ExportFormat::Png << "x.bmp"
                                                                            << "x.bmp.png" << ExportFormat::Png;
        QTest::newRow("tile, SVG chosen, named .jpg") << false << ExportFormat::Svg << "x.jpg"
                                                      << "x.jpg.svg" << ExportFormat::Svg;
        QTest::newRow("sheet, BMP chosen, no extension") << true << ExportFormat::Bmp << "x"
                                                         << "x.bmp" << ExportFormat::Bmp;
        QTest::newRow("sheet, PNG chosen, a dot in the name") << true << ExportFormat::Png << "Wang.Xizhi"
                                                              << "Wang.Xizhi.png" << ExportFormat::Png;
    }
    void shouldWriteTheFormatTheFileNameAsksFor()
    {
        QFETCH(bool, wholeSheet);
        QFETCH(ExportFormat, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, askedAgain);
        QFETCH(ExportFormat, written);
        QTemporaryDir folder;
        QStringList answers{folder.filePath(typed)};
        if (!askedAgain.isEmpty())
            answers.append(folder.filePath(askedAgain));
        QList<SaveDialogRequest> asked;
        m_fixture.prompts.savePath = [&asked, &answers](const SaveDialogRequest &request) {
            asked.append(request);
            return answers.isEmpty() ? std::optional<QString>() : std::optional<QString>(answers.takeFirst());
        };
        ExportOptions options = blackOnTransparent(1);
        options.format = chosen;
        m_choice = options;
        if (wholeSheet)
            exportWholeSheet(*m_fixture.window);
        else
            exportTileImage(*m_fixture.window, 2);
        QVERIFY(m_warnings.isEmpty());
        QCOMPARE(asked.size(), askedAgain.isEmpty() ? 1 : 2);
        if (!askedAgain.isEmpty()) {
            QCOMPARE(asked[1].initialPath, folder.filePath(askedAgain));
            QCOMPARE(asked[1].defaultSuffix, suffixOf(chosen));
        }
        const QString name = askedAgain.isEmpty() ? typed : askedAgain;
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ExportOptions expected = options;
        expected.format = written;
        const QList<TileJob> jobs =
            wholeSheet ? lastPreviewJobs(*m_fixture.tiles) : QList<TileJob>{m_fixture.tiles->previewJob(2)};
        COMPARE_BYTES(bytes, exportBytes(jobs, m_fixture.tiles->lastPreview().inverted, expected), name);
        // What is remembered is what was written.
        QCOMPARE(loadExportOptions(*programSettings(), wholeSheet ? ExportTarget::Sheet : ExportTarget::Tile),
                 expected);
    }

    void shouldStaySilentWhenEitherDialogIsCancelled()
    {
        m_choice.reset();
        m_path = m_folder.filePath(QStringLiteral("never.png"));
        exportTileImage(*m_fixture.window, 1);
        m_choice = blackOnTransparent(1);
        m_path.reset();
        exportTileImage(*m_fixture.window, 1);
        QVERIFY(m_warnings.isEmpty());
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("never.png"))));
    }

    void shouldKeepTheOldFileAndWarnWhenTheExportCannotBeWritten()
    {
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("full")));
        const QString path = m_folder.filePath(QStringLiteral("full/old.png"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
        old.close();
        m_choice = blackOnTransparent(8);
        m_path = path;
        // A file-size limit fails the write part-way, whoever runs the test.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit capped = previous;
        capped.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &capped), 0);
        exportTileImage(*m_fixture.window, 1);
        setrlimit(RLIMIT_FSIZE, &previous);
        QCOMPARE(readFile(QStringLiteral("full/old.png")), QByteArray("old bytes"));
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings.first().startsWith(QStringLiteral("保存图片|")), qPrintable(m_warnings.first()));
        QCOMPARE(QDir(m_folder.filePath(QStringLiteral("full"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("old.png")});
    }

    void shouldOfferBmpOnlyForTheWholeSheet()
    {
        ExportRequest request{nullptr, lastPreviewJobs(*m_fixture.tiles), true, true, blackOnTransparent(1)};
        ExportDialog sheet(request, m_fixture.prompts);
        QCOMPARE(sheet.findChildren<QComboBox *>().first()->count(), 4); // PNG, SVG, PDF, BMP
        request.wholeSheet = false;
        request.jobs = {m_fixture.tiles->previewJob(1)};
        ExportDialog tile(request, m_fixture.prompts);
        QCOMPARE(tile.findChildren<QComboBox *>().first()->count(), 3);
        QCOMPARE(tile.options(), blackOnTransparent(1));
        QCOMPARE(tile.previewImage().size(), exportedTileFrame(request.jobs.front(), 1).size);
    }
};

QTEST_MAIN(TestTileMenu)
#include "tst_tile_menu.moc"
