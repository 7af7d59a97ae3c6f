/*
 * Carries out the tile menu's commands: copying one tile to the clipboard, exporting one tile or
 * every tile, and changing a tile's face or shrink to fit, then redrawing it. An export starts
 * from the options remembered in the settings. It asks for choices and then for a destination, and
 * writes the options back only when both are given.
 */
#include "ui/tile_actions.h"

#include "export/image_export.h"
#include "ui/export_flow.h"
#include "ui/main_window.h"
#include "ui/preview.h"
#include "ui/prompts.h"
#include "ui/settings.h"
#include "ui/tile_designs.h"
#include "ui/tile_faces.h"

#include <QClipboard>
#include <QGuiApplication>

namespace sig {

namespace {

QList<TileJob> allTiles(const TileSet &tiles)
{
    QList<TileJob> jobs;
    // Tiles are numbered from 1, so the loop runs from 1 up to and including the count of tile
    // panels.
    for (qint32 k = 1; k <= tiles.TilePanels().count(); ++k)
        jobs.append(tiles.previewJob(k));
    return jobs;
}

void exportJobs(MainWindow &window, const QList<TileJob> &jobs, bool wholeSheet, const QString &baseName)
{
    Prompts &prompts = window.prompts();
    const std::unique_ptr<QSettings> settings = programSettings();
    const ExportTarget target = wholeSheet ? ExportTarget::Sheet : ExportTarget::Tile;
    ExportRequest request{&window, jobs, window.tiles().lastPreview().inverted, wholeSheet,
                          loadExportOptions(*settings, target)};
    if (!wholeSheet && request.initial.format == ExportFormat::Bmp) // a tile has no bitmap export
        request.initial.format = ExportFormat::Png;
    const std::optional<ExportOptions> chosen = prompts.askExportChoices(request);
    if (!chosen)
        return;
    const QString title = wholeSheet ? QStringLiteral("导出整张") : QStringLiteral("导出图片");
    const std::optional<ExportDestination> destination = askExportDestination(
        prompts, exportSaveRequest(&window, *settings, title, chosen->format, baseName), wholeSheet, chosen->format);
    if (!destination)
        return; // either dialog cancelled: nothing is remembered
    ExportOptions written = *chosen;
    // The destination may settle on another format than the one first chosen, for example from the
    // file name's extension. The remembered and written options therefore take the destination's
    // format.
    written.format = destination->format;
    rememberExport(*settings, target, written, destination->path);
    writeExportFile(prompts, destination->path, exportBytes(jobs, request.inverted, written));
}

} // namespace

void copyTileImage(MainWindow &window, int tile)
{
    const TileSet &tiles = window.tiles();
    const std::unique_ptr<QSettings> settings = programSettings();
    const QList<TileJob> jobs{tiles.previewJob(tile)};
    const ExportOptions options = loadExportOptions(*settings, ExportTarget::Tile);
    const bool inverted = tiles.lastPreview().inverted;
    // The clipboard gets two renderings: one with the remembered options as they are, and one with
    // opaqueOptions applied to them.
    QGuiApplication::clipboard()->setMimeData(
        pictureMimeData(exportImage(jobs, inverted, options), exportImage(jobs, inverted, opaqueOptions(options))));
}

void exportTileImage(MainWindow &window, int tile)
{
    const TileJob job = window.tiles().previewJob(tile);
    exportJobs(window, {job}, false, QStringLiteral("签名-%1-%2").arg(tile).arg(job.caption));
}

void exportWholeSheet(MainWindow &window)
{
    exportJobs(window, allTiles(window.tiles()), true, QStringLiteral("签名"));
}

void chooseTileFace(MainWindow &window, int tile)
{
    const TileJob job = window.tiles().previewJob(tile);
    // A designed tile draws in its design's face, so that face, not the tile's plain face, is
    // offered as the current choice.
    const QString current = job.design ? job.design->face : job.face;
    const std::optional<FaceChoice> choice = window.prompts().askTileFace({&window, tile, job.name, current});
    if (!choice)
        return;
    if (std::optional<Design> design = window.tiles().design(tile)) {
        // A designed tile's face is its design's: the new face keeps the size, spacing, slant and weight
        // the user gave the design, and "恢复默认" gives the design the tile's own face. The design's
        // shaping is the user's work, which a face choice should not undo; "取消设计" removes it.
        design->face = choice->restoreDefault ? QString() : choice->family;
        design->faceFile = choice->restoreDefault ? QString() : choice->file;
        // setTileDesign also saves the design to the settings, in the clamped form the tile keeps.
        setTileDesign(window.tiles(), tile, design);
    } else if (choice->restoreDefault)
        restoreTileFace(window.tiles(), tile);
    else
        setTileFace(window.tiles(), tile, choice->family, choice->file);
    // All three branches end here, so the tile is redrawn however its face was changed.
    redrawTile(window, tile);
}

void setTileShrinking(MainWindow &window, int tile, bool on)
{
    setTileShrinksToFit(window.tiles(), tile, on);
    redrawTile(window, tile);
}

} // namespace sig
