#include "ui/tile_actions.h"

#include "export/file_writer.h"
#include "export/image_export.h"
#include "ui/main_window.h"
#include "ui/preview.h"
#include "ui/prompts.h"
#include "ui/settings.h"
#include "ui/sheet_save.h"
#include "ui/tile_faces.h"
#include "ui/write_failure_text.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>

namespace sig {

namespace {

QList<TileJob> allTiles(const TileSet &tiles)
{
    QList<TileJob> jobs;
    for (qint32 k = 1; k <= tiles.TilePanels().count(); ++k)
        jobs.append(tiles.previewJob(k));
    return jobs;
}

QString filterFor(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Png: return QStringLiteral("PNG 图片 (*.png)");
    case ExportFormat::Svg: return QStringLiteral("SVG 矢量图 (*.svg)");
    case ExportFormat::Bmp: return QStringLiteral("位图文件 (*.bmp)");
    }
    return {};
}

void exportJobs(MainWindow &window, const QList<TileJob> &jobs, bool wholeSheet, const QString &baseName)
{
    QWidget *owner = &window;
    Prompts &prompts = window.prompts();
    const std::unique_ptr<QSettings> settings = programSettings();
    const ExportTarget target = wholeSheet ? ExportTarget::Sheet : ExportTarget::Tile;
    ExportRequest request{owner, jobs, window.tiles().lastPreview().inverted, wholeSheet,
                          loadExportOptions(*settings, target)};
    if (!wholeSheet && request.initial.format == ExportFormat::Bmp)
        request.initial.format = ExportFormat::Png;
    const std::optional<ExportOptions> chosen = prompts.askExportChoices(request);
    if (!chosen)
        return;
    saveExportOptions(*settings, target, *chosen);

    SaveDialogRequest where;
    where.owner = owner;
    where.title = wholeSheet ? QStringLiteral("导出整张") : QStringLiteral("导出图片");
    where.nameFilters = {filterFor(chosen->format)};
    where.selectedNameFilter = where.nameFilters.constFirst();
    where.defaultSuffix = suffixOf(chosen->format);
    QString folder = lastExportFolder(*settings);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = CommonDlg::firstSaveFolder();
    where.initialPath = QDir(folder).filePath(baseName + QLatin1Char('.') + where.defaultSuffix);
    const std::optional<QString> path = prompts.askSavePath(where);
    if (!path || path->isEmpty())
        return;
    setLastExportFolder(*settings, QFileInfo(*path).absolutePath());

    const QByteArray bytes = exportBytes(jobs, request.inverted, *chosen);
    const WriteOutcome outcome = WriteToFile(*path, bytes);
    if (!outcome.written)
        reportSaveFailure(prompts, *path, describeWriteFailure(outcome));
}

} // namespace

void copyTileImage(MainWindow &window, int tile)
{
    const TileSet &tiles = window.tiles();
    const std::unique_ptr<QSettings> settings = programSettings();
    const QImage image = exportImage({tiles.previewJob(tile)}, tiles.lastPreview().inverted,
                                     loadExportOptions(*settings, ExportTarget::Tile));
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), encodePng(image));
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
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
    const std::optional<FaceChoice> choice = window.prompts().askTileFace({&window, tile, job.name, job.face});
    if (!choice)
        return;
    if (choice->restoreDefault)
        restoreTileFace(window.tiles(), tile);
    else
        setTileFace(window.tiles(), tile, choice->family, choice->file);
    redrawTile(window, tile);
}

void setTileShrinking(MainWindow &window, int tile, bool on)
{
    setTileShrinksToFit(window.tiles(), tile, on);
    redrawTile(window, tile);
}

} // namespace sig
