/*
 * Tests the design export path from the dialog through the written file to the clipboard.
 * ExportDialog is built from an ExportRequest and checked for its formats, ink label, scale-2
 * preview, size announcement and print-size controls. exportDesign asks FakePrompts for options,
 * then for a path, writes designBytes there and remembers the options under the Design target.
 * copyDesign reads the remembered Design options and fills the clipboard with several image types.
 * init clears the "designExport" settings group so each test starts from designExportDefaults, and
 * cleanup resets the fake prompts.
 */
#include "byte_compare.h"
#include "design_fixture.h"
#include "export/design_export.h"
#include "export/image_export.h"
#include "fake_prompts.h"
#include "fonts/face_catalogue.h"
#include "ui/design_actions.h"
#include "ui/export_dialog.h"
#include "ui/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace sig;

// Registers ExportOptions with the meta-type system, which QTest::addColumn<ExportOptions> and
// QFETCH need in the data-driven test.
Q_DECLARE_METATYPE(ExportOptions)

namespace {

// Reads the combo named "format" row by row and turns each row's integer data back into an
// ExportFormat; with no such combo the list is empty, so the caller's comparison fails instead of
// crashing.
QList<ExportFormat> offeredFormats(const ExportDialog &dialog)
{
    QList<ExportFormat> formats;
    const auto *box = dialog.findChild<QComboBox *>(QStringLiteral("format"));
    for (int row = 0; box != nullptr && row < box->count(); ++row)
        formats.append(ExportFormat(box->itemData(row).toInt()));
    return formats;
}

// Text of the label named "size", or an empty string when the dialog has no such label.
QString announcement(const ExportDialog &dialog)
{
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("size"));
    return label != nullptr ? label->text() : QString();
}

} // namespace

// A design taken out of the program: the export dialog's design mode, the file exportDesign writes and
// what copyDesign puts on the clipboard.
class TestDesignExport : public QObject
{
    Q_OBJECT

    FakePrompts m_prompts;
    // Serves as the remembered last export folder and as the destination of the written files.
    QTemporaryDir m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true); // settings go to a test folder
        // Fewer than seven installed faces fails the whole case before any test runs.
        QVERIFY(installTileFaces() >= 7);
        QVERIFY(m_folder.isValid());
    }
    void init()
    {
        // Removing the group makes loadExportOptions return designExportDefaults again, which
        // later tests compare against.
        programSettings()->remove(QStringLiteral("designExport"));
    }
    void cleanup()
    {
        // The fakes capture locals of the finished test by reference, so they are cleared before
        // those locals are gone.
        m_prompts.exportChoices = {};
        m_prompts.savePath = {};
    }

    // A drawing is offered like a design, under its own words, and previewed as its own picture.
    void shouldOfferADrawingTheDesignsChoices()
    {
        Drawing drawing;
        drawing.ink = 0xFF1F3A93u;
        drawing.strokes.push_back({{{20, 40, 0, -1}, {120, 90, 60, -1}, {260, 50, 120, -1}}, 6.0});
        const ExportOptions initial = loadExportOptions(*programSettings(), ExportTarget::Design);
        // The request's art is a Drawing rather than a TypedSignature, and the dialog shows a
        // different title and ink label for it.
        ExportDialog dialog(ExportRequest{nullptr, {}, true, false, initial, drawing}, m_prompts);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("导出手写签名"));
        QCOMPARE(offeredFormats(dialog), (QList<ExportFormat>{ExportFormat::Png, ExportFormat::Svg, ExportFormat::Pdf}));
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("ink"))->currentText(), QStringLiteral("同手写"));
        // The preview is always drawn at scale 2, whatever scale the options hold, so the expected
        // picture copies initial with only the scale changed.
        ExportOptions shown = initial;
        shown.scale = 2;
        QCOMPARE(dialog.previewImage(), artImage(drawing, shown));
        const QImage preview = dialog.previewImage().convertToFormat(QImage::Format_ARGB32);
        // Counts pixels whose alpha exceeds 128 after converting to ARGB32, so qAlpha reads
        // straight alpha.
        int inked = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                inked += qAlpha(preview.pixel(x, y)) > 128 ? 1 : 0;
        QVERIFY2(inked > 200, qPrintable(QString::number(inked))); // the strokes, not an empty picture
    }

    void shouldOfferADesignsChoicesInTheExportDialog()
    {
        const Design design = leaningDesign();
        const ExportOptions initial = loadExportOptions(*programSettings(), ExportTarget::Design);
        // Because init removed the saved group, the loaded options are the defaults, and the
        // checks below pin each one.
        QCOMPARE(initial, designExportDefaults());
        QCOMPARE(initial.format, ExportFormat::Png);
        QCOMPARE(initial.scale, 4);
        QCOMPARE(initial.background, ExportBackground::Transparent);
        QCOMPARE(initial.ink, std::nullopt); // the design's own
        QVERIFY(initial.trim);
        QVERIFY(!initial.withCaption);
        QCOMPARE(initial.print, std::nullopt);

        ExportRequest request{nullptr, {}, true, false, initial, TypedSignature{kChinese, design}};
        ExportDialog dialog(request, m_prompts);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("导出设计"));
        QCOMPARE(offeredFormats(dialog), (QList<ExportFormat>{ExportFormat::Png, ExportFormat::Svg, ExportFormat::Pdf}));
        // A design offers no caption, so the caption checkbox stays hidden.
        QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("noCaption"))->isVisibleTo(&dialog));
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("ink"))->currentText(), QStringLiteral("同设计"));
        QCOMPARE(dialog.options(), initial);
        ExportOptions shown = initial;
        shown.scale = 2;
        QCOMPARE(dialog.previewImage(), designImage(kChinese, design, shown));
        const QSize pixels = designImage(kChinese, design, initial).size();
        // The announcement gives the full export's pixels at scale 4, not the preview's; 384 dpi
        // is 96 × 4.
        QCOMPARE(announcement(dialog), QStringLiteral("%1 × %2 像素，384 dpi").arg(pixels.width()).arg(pixels.height()));

        auto *mode = dialog.findChild<QComboBox *>(QStringLiteral("sizeMode"));
        auto *preset = dialog.findChild<QComboBox *>(QStringLiteral("printPreset"));
        auto *width = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("printWidth"));
        auto *dpi = dialog.findChild<QComboBox *>(QStringLiteral("printDpi"));
        QVERIFY(mode != nullptr && preset != nullptr && width != nullptr && dpi != nullptr);
        // Width, preset and dpi work only in print-size mode; choosing that mode disables the
        // scale combo and starts at 50 mm and 300 dpi.
        QVERIFY(!width->isEnabled());
        mode->setCurrentIndex(mode->findText(QStringLiteral("按打印尺寸")));
        QVERIFY(width->isEnabled());
        QVERIFY(!dialog.findChild<QComboBox *>(QStringLiteral("scale"))->isEnabled());
        QCOMPARE(dialog.options().print, (std::optional<PrintSize>(PrintSize{50.0, 300.0})));
        const int eighty = preset->findText(QStringLiteral("80 毫米"));
        QVERIFY(eighty >= 0);
        preset->setCurrentIndex(eighty);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach the
        // dialog's preset handler.
        Q_EMIT preset->activated(eighty);
        dpi->setCurrentIndex(dpi->findText(QStringLiteral("600 dpi")));
        QCOMPARE(dialog.options().print, (std::optional<PrintSize>(PrintSize{80.0, 600.0})));
        // A width that matches no preset clears the preset but keeps the 600 dpi.
        width->setValue(42.5);
        QCOMPARE(preset->currentIndex(), -1); // no preset is 42.5 mm
        const ExportOptions print = dialog.options();
        QCOMPARE(print.print, (std::optional<PrintSize>(PrintSize{42.5, 600.0})));
        const QSize printed = designImage(kChinese, design, print).size();
        // 42.5 / 25.4 × 600 = 1003.94, which rounds to 1004 pixels wide.
        QCOMPARE(printed.width(), qRound(42.5 / 25.4 * 600.0));
        QCOMPARE(announcement(dialog),
                 QStringLiteral("%1 × %2 像素，宽 42.5 毫米，600 dpi").arg(printed.width()).arg(printed.height()));
        // Going back to scale mode drops the print size from the options.
        mode->setCurrentIndex(mode->findText(QStringLiteral("按比例")));
        QCOMPARE(dialog.options().print, std::nullopt);

        // A remembered print size opens the dialog on it.
        saveExportOptions(*programSettings(), ExportTarget::Design, print);
        // The print size survives a round trip through settings, and a dialog opened with it
        // reports the same options.
        QCOMPARE(loadExportOptions(*programSettings(), ExportTarget::Design), print);
        request.initial = print;
        const ExportDialog reopened(request, m_prompts);
        QCOMPARE(reopened.options(), print);
    }

    // Each row changes the defaults another way: PNG as is, SVG on white in red ink, and an
    // untrimmed PDF 30 mm wide at 600 dpi.
    void shouldWriteExactlyTheDesignsBytes_data()
    {
        QTest::addColumn<ExportOptions>("chosen");
        QTest::addColumn<QString>("suffix");
        ExportOptions png = designExportDefaults();
        QTest::newRow("PNG at x4, trimmed, the design's ink") << png << QStringLiteral("png");
        ExportOptions svg = designExportDefaults();
        svg.format = ExportFormat::Svg;
        svg.background = ExportBackground::White;
        svg.ink = kRedInk;
        QTest::newRow("SVG on white in red") << svg << QStringLiteral("svg");
        ExportOptions pdf = designExportDefaults();
        pdf.format = ExportFormat::Pdf;
        pdf.trim = false;
        pdf.print = PrintSize{30.0, 600.0};
        QTest::newRow("PDF 30 mm wide at 600 dpi") << pdf << QStringLiteral("pdf");
    }
    void shouldWriteExactlyTheDesignsBytes()
    {
        QFETCH(ExportOptions, chosen);
        QFETCH(QString, suffix);
        const Design design = leaningDesign();
        // Sets the folder the save prompt's proposed path must start in.
        setLastExportFolder(*programSettings(), m_folder.path());
        std::optional<ExportRequest> asked;
        // Stands in for the export dialog: it records the request and answers with the row's
        // options.
        m_prompts.exportChoices = [&](const ExportRequest &request) {
            asked = request;
            return std::optional<ExportOptions>(chosen);
        };
        QString proposed;
        const QString path = m_folder.filePath(QStringLiteral("design.") + suffix);
        // Deletes any earlier file so readBytes sees only what this export writes.
        QFile::remove(path);
        m_prompts.savePath = [&](const SaveDialogRequest &request) {
            proposed = request.initialPath;
            return std::optional<QString>(path);
        };

        // Tile options are read before the export to show afterwards that saving Design options
        // left them alone.
        const ExportOptions tileChoices = loadExportOptions(*programSettings(), ExportTarget::Tile);

        exportDesign(nullptr, m_prompts, kChinese, design, QStringLiteral("行书"));

        QVERIFY(asked.has_value());
        QCOMPARE(asked->design, (std::optional<SignatureArt>(TypedSignature{kChinese, design})));
        QCOMPARE(asked->initial, designExportDefaults());
        // The proposed name joins the name, a hyphen and the face argument given to exportDesign,
        // plus the row's suffix.
        QCOMPARE(proposed, QDir(m_folder.path()).filePath(QStringLiteral("王羲之-行书.") + suffix));
        // The file must match designBytes for the chosen options byte for byte.
        COMPARE_BYTES(readBytes(path), designBytes(kChinese, design, chosen), QStringLiteral("design export"));
        QCOMPARE(loadExportOptions(*programSettings(), ExportTarget::Design), chosen);
        // The tiles' export keeps its own choices.
        QCOMPARE(loadExportOptions(*programSettings(), ExportTarget::Tile), tileChoices);
    }

    // The export dialog answers with SVG options but the save prompt returns no path, so nothing
    // is saved and the loaded options stay at the defaults.
    void shouldRememberNothingWhenTheSaveDialogIsCancelled()
    {
        ExportOptions chosen = designExportDefaults();
        chosen.format = ExportFormat::Svg;
        m_prompts.exportChoices = [&](const ExportRequest &) { return std::optional<ExportOptions>(chosen); };
        m_prompts.savePath = [](const SaveDialogRequest &) { return std::optional<QString>(); };
        exportDesign(nullptr, m_prompts, kChinese, leaningDesign(), QStringLiteral("行书"));
        QCOMPARE(loadExportOptions(*programSettings(), ExportTarget::Design), designExportDefaults());
    }

    void shouldCopyTheDesignAtTheDesignExportsChoices()
    {
        ExportOptions remembered = designExportDefaults();
        remembered.scale = 2;
        remembered.ink = kBlueInk;
        saveExportOptions(*programSettings(), ExportTarget::Design, remembered);
        // Clearing first makes sure the data checked below came from copyDesign.
        QApplication::clipboard()->clear();

        copyDesign(m_prompts, kChinese, leaningDesign());

        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        // The copy follows the remembered Design options (scale 2, blue ink), not
        // designExportDefaults.
        const QImage expected = designImage(kChinese, leaningDesign(), remembered);
        const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
        QVERIFY(png.hasAlphaChannel());
        // Both images are converted to one format so that QImage's comparison looks only at the
        // pixels.
        QCOMPARE(png.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        const QImage bmp = QImage::fromData(data->data(QStringLiteral("image/bmp")), "BMP");
        // BMP carries no alpha, so it is compared with the image drawn from opaqueOptions of the
        // same choices.
        QCOMPARE(bmp.convertToFormat(QImage::Format_RGB32),
                 designImage(kChinese, leaningDesign(), opaqueOptions(remembered)).convertToFormat(QImage::Format_RGB32));
        for (const char *type : {"image/jpeg", "image/ppm"})
            QVERIFY2(!data->data(QLatin1String(type)).isEmpty(), type);
    }

};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need.
QTEST_MAIN(TestDesignExport)
#include "tst_design_export.moc"
