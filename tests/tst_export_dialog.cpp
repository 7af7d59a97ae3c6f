#include "export_fixture.h"
#include "fonts/face_catalogue.h"
#include "tile_fixture.h"
#include "ui/export_dialog.h"
#include "ui/settings.h"
#include "ui/tile_actions.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

using namespace sig;

namespace {

QComboBox *combo(const ExportDialog &dialog, const char *name)
{
    return dialog.findChild<QComboBox *>(QLatin1StringView(name));
}

// Chooses a row as a click in the open list does: the row becomes current, then the choice is
// announced to the dialog.
void pick(QComboBox *box, const QString &text)
{
    QVERIFY(box != nullptr);
    const int row = box->findText(text, Qt::MatchStartsWith);
    QVERIFY2(row >= 0, qPrintable(text));
    box->setCurrentIndex(row);
    Q_EMIT box->activated(row);
}

bool isEnabled(const QComboBox &box, const QString &text)
{
    const auto *model = qobject_cast<const QStandardItemModel *>(box.model());
    const int row = box.findText(text);
    return model != nullptr && row >= 0 && model->item(row)->isEnabled();
}

QString announcement(const ExportDialog &dialog)
{
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("size"));
    return label != nullptr ? label->text() : QString();
}

// The "W × H" the dialog announces, or an empty size.
QSize announcedSize(const ExportDialog &dialog)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(\\d+) × (\\d+)")).match(announcement(dialog));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

// The "N dpi" the dialog announces, or 0 when it announces none.
int announcedDpi(const ExportDialog &dialog)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+) dpi")).match(announcement(dialog));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

ExportOptions withCustomInk(const QColor &ink)
{
    ExportOptions options = blackOnTransparent(2);
    options.ink = ink;
    return options;
}

} // namespace

class TestExportDialog : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;
    QTemporaryDir m_folder;

    ExportRequest sheetRequest(const ExportOptions &initial) const
    {
        return {nullptr, lastPreviewJobs(*m_fixture.tiles), true, true, initial};
    }
    ExportRequest tileRequest(int tile, const ExportOptions &initial) const
    {
        return {nullptr, {m_fixture.tiles->previewJob(tile)}, true, false, initial};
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
        m_fixture.open();
        m_fixture.field(1)->setText(QStringLiteral("王羲之"));
        m_fixture.field(2)->setText(QStringLiteral("Wang Xizhi"));
        m_fixture.clickPreview();
    }
    void cleanup()
    {
        m_fixture.prompts.inkColour = {};
        m_fixture.prompts.exportChoices = {};
        m_fixture.prompts.savePath = {};
        m_fixture.close();
    }

    void shouldKeepTheInkWhenTheColourDialogIsCancelled_data()
    {
        QTest::addColumn<ExportOptions>("initial");
        QTest::addColumn<QString>("before");
        QTest::addColumn<std::optional<QColor>>("expected");
        const QColor older(0x8A, 0x2B, 0xE2);
        QTest::newRow("blue ink, an older custom colour in the list")
            << withCustomInk(older) << QStringLiteral("蓝墨水") << std::optional<QColor>(kBlueInk);
        QTest::newRow("the preview's ink, no custom colour yet")
            << withCustomInk(Qt::black) << QStringLiteral("同预览") << std::optional<QColor>();
        QTest::newRow("the custom colour itself") << withCustomInk(older) << QString() << std::optional<QColor>(older);
    }
    void shouldKeepTheInkWhenTheColourDialogIsCancelled()
    {
        QFETCH(ExportOptions, initial);
        QFETCH(QString, before);
        QFETCH(std::optional<QColor>, expected);
        int asked = 0;
        m_fixture.prompts.inkColour = [&asked](const QColor &) {
            ++asked;
            return std::optional<QColor>();
        };
        ExportDialog dialog(sheetRequest(initial), m_fixture.prompts);
        QComboBox *ink = combo(dialog, "ink");
        if (!before.isEmpty())
            pick(ink, before);
        const ExportOptions chosen = dialog.options();
        const QImage shown = dialog.previewImage();
        pick(ink, QStringLiteral("其他颜色"));
        QCOMPARE(asked, 1);
        QCOMPARE(dialog.options().ink, expected);
        QCOMPARE(dialog.options(), chosen);
        QCOMPARE(dialog.previewImage(), shown);
    }

    void shouldShowWhichCustomInkIsInUse()
    {
        ExportDialog dialog(tileRequest(2, withCustomInk(QColor(0x8A, 0x2B, 0xE2))), m_fixture.prompts);
        QComboBox *ink = combo(dialog, "ink");
        QVERIFY2(ink->currentText().contains(QStringLiteral("#8A2BE2")), qPrintable(ink->currentText()));
        QVERIFY(!ink->itemIcon(ink->currentIndex()).isNull());
        QCOMPARE(ink->itemIcon(ink->currentIndex()).pixmap(16, 16).toImage().pixelColor(8, 8),
                 QColor(0x8A, 0x2B, 0xE2));

        QColor offered;
        m_fixture.prompts.inkColour = [&offered](const QColor &initial) {
            offered = initial;
            return std::optional<QColor>(QColor(0x12, 0x34, 0x56));
        };
        pick(ink, QStringLiteral("其他颜色"));
        QCOMPARE(offered, QColor(0x8A, 0x2B, 0xE2));
        QVERIFY2(ink->currentText().contains(QStringLiteral("#123456")), qPrintable(ink->currentText()));
        QCOMPARE(ink->itemIcon(ink->currentIndex()).pixmap(16, 16).toImage().pixelColor(8, 8),
                 QColor(0x12, 0x34, 0x56));
        QCOMPARE(dialog.options().ink, std::optional<QColor>(QColor(0x12, 0x34, 0x56)));
        // Another ink chosen from the list leaves the custom one there to go back to.
        pick(ink, QStringLiteral("红"));
        QVERIFY(ink->findText(QStringLiteral("#123456"), Qt::MatchContains) >= 0);
    }

    void shouldNotOfferTransparencyForABitmap()
    {
        ExportDialog dialog(sheetRequest(blackOnTransparent(1)), m_fixture.prompts);
        QComboBox *format = combo(dialog, "format");
        QComboBox *background = combo(dialog, "background");
        QVERIFY(isEnabled(*background, QStringLiteral("透明")));
        pick(format, QStringLiteral("BMP"));
        QVERIFY(!isEnabled(*background, QStringLiteral("透明")));
        QCOMPARE(background->currentText(), QStringLiteral("白"));
        QCOMPARE(dialog.options().background, ExportBackground::White);
        // The preview shows what the bitmap will hold: black ink on white.
        const QImage shown = dialog.previewImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(shown, exportImage(lastPreviewJobs(*m_fixture.tiles), true, dialog.options())
                            .convertToFormat(QImage::Format_ARGB32));
        // Back to a format with alpha, the transparent background chosen before returns.
        pick(format, QStringLiteral("PNG"));
        QVERIFY(isEnabled(*background, QStringLiteral("透明")));
        QCOMPARE(dialog.options().background, ExportBackground::Transparent);
    }

    void shouldShowTheSheetReducedSmoothly_data()
    {
        QTest::addColumn<ExportBackground>("background");
        QTest::addColumn<int>("scale");
        QTest::newRow("transparent, x2") << ExportBackground::Transparent << 2;
        QTest::newRow("transparent, x8") << ExportBackground::Transparent << 8;
        QTest::newRow("white, x4") << ExportBackground::White << 4;
    }
    void shouldShowTheSheetReducedSmoothly()
    {
        QFETCH(ExportBackground, background);
        QFETCH(int, scale);
        ExportOptions options = blackOnTransparent(scale);
        options.background = background;
        ExportDialog dialog(sheetRequest(options), m_fixture.prompts);
        const auto *label = dialog.findChild<QLabel *>(QStringLiteral("preview"));
        QVERIFY(label != nullptr);
        const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(shown.width() < 360); // the sheet is reduced to fit
        // What a reduction by averaging shows: the sheet eight times the tile size, averaged down to the
        // size shown, on the preview's light chequerboard of 8-pixel squares.
        options.scale = 8;
        const QImage fine = exportImage(lastPreviewJobs(*m_fixture.tiles), true, options)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage expected(shown.size(), QImage::Format_RGB32);
        QPainter painter(&expected);
        for (int y = 0; y < expected.height(); y += 8)
            for (int x = 0; x < expected.width(); x += 8)
                painter.fillRect(x, y, 8, 8, (x + y) / 8 % 2 == 0 ? QColor(0xDD, 0xDD, 0xDD) : QColor(Qt::white));
        painter.drawImage(0, 0, fine);
        painter.end();
        // Hinting at a coarser scale moves a few edges; picking pixels instead of averaging them leaves
        // many edge pixels a quarter of the grey range or more away.
        int far = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                far += std::abs(qGray(shown.pixel(x, y)) - qGray(expected.pixel(x, y))) > 64 ? 1 : 0;
        const int pixels = shown.width() * shown.height();
        QVERIFY2(far * 50 < pixels, qPrintable(QStringLiteral("%1 of %2 pixels far off").arg(far).arg(pixels)));
    }

    void shouldAnnounceTheSizeOfThePictureItWrites_data()
    {
        QTest::addColumn<bool>("wholeSheet");
        QTest::addColumn<int>("tile");
        QTest::addColumn<ExportOptions>("options");
        const auto options = [](ExportFormat format, int scale, bool trim, bool caption) {
            ExportOptions out = blackOnTransparent(scale);
            out.format = format;
            out.trim = trim;
            out.withCaption = caption;
            return out;
        };
        QTest::newRow("sheet, x4, trimmed PNG") << true << 0 << options(ExportFormat::Png, 4, true, true);
        QTest::newRow("sheet, x8, trimmed BMP") << true << 0 << options(ExportFormat::Bmp, 8, true, false);
        QTest::newRow("sheet, x2, PNG") << true << 0 << options(ExportFormat::Png, 2, false, true);
        QTest::newRow("tile 5, x8, trimmed PNG") << false << 5 << options(ExportFormat::Png, 8, true, false);
        QTest::newRow("tile 3, x4, trimmed SVG") << false << 3 << options(ExportFormat::Svg, 4, true, true);
        QTest::newRow("tile 1, x1, trimmed PNG") << false << 1 << options(ExportFormat::Png, 1, true, false);
    }
    void shouldAnnounceTheSizeOfThePictureItWrites()
    {
        QFETCH(bool, wholeSheet);
        QFETCH(int, tile);
        QFETCH(ExportOptions, options);
        QSize announced;
        int dpi = -1;
        m_fixture.prompts.exportChoices = [this, &options, &announced, &dpi](const ExportRequest &request) {
            ExportRequest asked = request;
            asked.initial = options;
            ExportDialog dialog(asked, m_fixture.prompts);
            announced = announcedSize(dialog);
            dpi = announcedDpi(dialog);
            return std::optional<ExportOptions>(dialog.options());
        };
        const QString path = m_folder.filePath(QStringLiteral("announced.") + suffixOf(options.format));
        m_fixture.prompts.savePath = [&path](const SaveDialogRequest &) { return std::optional<QString>(path); };
        if (wholeSheet)
            exportWholeSheet(*m_fixture.window);
        else
            exportTileImage(*m_fixture.window, tile);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QSize written =
            options.format == ExportFormat::Svg ? QSvgRenderer(bytes).viewBox().size() : QImage::fromData(bytes).size();
        QVERIFY(!written.isEmpty());
        QCOMPARE(announced, written);
        // The resolution too: the PNG's pixels per metre, and a bitmap's, which is 0 (none recorded).
        if (options.format != ExportFormat::Svg) {
            const qint64 perMetre = options.format == ExportFormat::Bmp
                                        ? qFromLittleEndian<quint32>(bytes.constData() + 38)
                                        : QImage::fromData(bytes).dotsPerMeterX();
            QCOMPARE(dpi, int(std::lround(double(perMetre) * 0.0254)));
        }
    }
};

QTEST_MAIN(TestExportDialog)
#include "tst_export_dialog.moc"
