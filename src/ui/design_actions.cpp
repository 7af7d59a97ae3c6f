#include "ui/design_actions.h"

#include "ui/studio_actions.h"

#include "export/design_export.h"
#include "export/image_export.h"
#include "fonts/font_file.h"
#include "ui/export_flow.h"
#include "ui/main_window.h"
#include "ui/preview.h"
#include "ui/prompts.h"
#include "ui/settings.h"
#include "ui/tile_designs.h"

#include <QClipboard>
#include <QGuiApplication>

namespace sig {

void applyDesignToTile(MainWindow &window, int tile, const Design &design)
{
    // A face from a file the program keeps is registered before anything draws in it (once a run).
    if (!design.faceFile.isEmpty())
        loadFontFile(design.faceFile);
    setTileDesign(window.tiles(), tile, design);
    redrawTile(window, tile);
}

void removeTileDesign(MainWindow &window, int tile)
{
    setTileDesign(window.tiles(), tile, std::nullopt);
    redrawTile(window, tile);
}

void exportSignature(QWidget *owner, Prompts &prompts, const SignatureArt &art, const QString &fileStem)
{
    const std::unique_ptr<QSettings> settings = programSettings();
    const ExportRequest request{owner, {}, true, false, loadExportOptions(*settings, ExportTarget::Design), art};
    const std::optional<ExportOptions> chosen = prompts.askExportChoices(request);
    if (!chosen)
        return;
    const QString title = std::holds_alternative<Drawing>(art) ? QStringLiteral("导出手写签名") : QStringLiteral("导出设计");
    const SaveDialogRequest where = exportSaveRequest(owner, *settings, title, chosen->format, fileStem);
    const std::optional<ExportDestination> destination = askExportDestination(prompts, where, false, chosen->format);
    if (!destination)
        return; // either dialog cancelled: nothing is remembered
    ExportOptions written = *chosen;
    written.format = destination->format;
    written.withCaption = false;
    rememberExport(*settings, ExportTarget::Design, written, destination->path);
    // The same bytes as the command line writes for the same signature and choices.
    writeExportFile(prompts, destination->path, artBytes(art, written));
}

void exportDesign(QWidget *owner, Prompts &prompts, const QString &name, const Design &design, const QString &faceLabel)
{
    exportSignature(owner, prompts, TypedSignature{name, design}, designFileStem(name, faceLabel));
}

// Copying asks nothing and has no failure to show (an image that cannot be encoded leaves that format
// empty, as for a tile); `prompts` is part of the studio's interface for the day it has to ask.
void copySignature(Prompts & /*prompts*/, const SignatureArt &art)
{
    const ExportOptions options = loadExportOptions(*programSettings(), ExportTarget::Design);
    QGuiApplication::clipboard()->setMimeData(
        pictureMimeData(artImage(art, options), artImage(art, opaqueOptions(options))));
}

void copyDesign(Prompts &prompts, const QString &name, const Design &design)
{
    copySignature(prompts, TypedSignature{name, design});
}

namespace {

class WindowStudioActions final : public StudioActions
{
public:
    explicit WindowStudioActions(MainWindow &window)
        : m_window(window)
    {}

    void applyToTile(int tile, const Design &design) override { applyDesignToTile(m_window, tile, design); }
    void exportDesign(QWidget *owner, const QString &name, const Design &design, const QString &faceLabel) override
    {
        sig::exportDesign(owner, m_window.prompts(), name, design, faceLabel);
    }
    void copyDesign(const QString &name, const Design &design) override
    {
        sig::copyDesign(m_window.prompts(), name, design);
    }
    void exportDrawing(QWidget *owner, const Drawing &drawing, const QString &fileStem) override
    {
        exportSignature(owner, m_window.prompts(), drawing, fileStem);
    }
    void copyDrawing(const Drawing &drawing) override { copySignature(m_window.prompts(), drawing); }

private:
    MainWindow &m_window;
};

} // namespace

std::unique_ptr<StudioActions> windowStudioActions(MainWindow &window)
{
    return std::make_unique<WindowStudioActions>(window);
}

} // namespace sig
