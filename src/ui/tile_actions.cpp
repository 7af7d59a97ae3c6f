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

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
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
    case ExportFormat::Pdf: return QStringLiteral("PDF 文档 (*.pdf)");
    }
    return {};
}

// A tile has no bitmap export; the sheet has every format.
bool exportOffers(ExportFormat format, bool wholeSheet)
{
    return wholeSheet || format != ExportFormat::Bmp;
}

SaveDialogRequest saveRequest(QWidget *owner, QSettings &settings, bool wholeSheet, ExportFormat format,
                              const QString &baseName)
{
    SaveDialogRequest where;
    where.owner = owner;
    where.title = wholeSheet ? QStringLiteral("导出整张") : QStringLiteral("导出图片");
    where.nameFilters = {filterFor(format)};
    where.selectedNameFilter = where.nameFilters.constFirst();
    where.defaultSuffix = suffixOf(format);
    QString folder = lastExportFolder(settings);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = CommonDlg::firstSaveFolder();
    where.initialPath = QDir(folder).filePath(baseName + QLatin1Char('.') + where.defaultSuffix);
    return where;
}

struct Destination
{
    QString path;
    ExportFormat format;
};

// Where the file goes, and in which format: a name whose extension names a format of this export is
// written in that format, so that a file's extension always tells what it holds. Any other name is
// offered again with the chosen format's extension added: the dialog shows the name the file will
// have, and asks before that name replaces a file. Nothing on cancel.
std::optional<Destination> askDestination(Prompts &prompts, SaveDialogRequest where, bool wholeSheet,
                                          ExportFormat chosen)
{
    for (;;) {
        const std::optional<QString> path = prompts.askSavePath(where);
        if (!path || path->isEmpty())
            return std::nullopt;
        const std::optional<ExportFormat> named = formatForSuffix(QFileInfo(*path).suffix());
        if (named && exportOffers(*named, wholeSheet))
            return Destination{*path, *named};
        const QString dot = path->endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
        where.initialPath = *path + dot + suffixOf(chosen);
    }
}

void exportJobs(MainWindow &window, const QList<TileJob> &jobs, bool wholeSheet, const QString &baseName)
{
    Prompts &prompts = window.prompts();
    const std::unique_ptr<QSettings> settings = programSettings();
    const ExportTarget target = wholeSheet ? ExportTarget::Sheet : ExportTarget::Tile;
    ExportRequest request{&window, jobs, window.tiles().lastPreview().inverted, wholeSheet,
                          loadExportOptions(*settings, target)};
    if (!exportOffers(request.initial.format, wholeSheet))
        request.initial.format = ExportFormat::Png;
    const std::optional<ExportOptions> chosen = prompts.askExportChoices(request);
    if (!chosen)
        return;
    const std::optional<Destination> destination = askDestination(
        prompts, saveRequest(&window, *settings, wholeSheet, chosen->format, baseName), wholeSheet, chosen->format);
    if (!destination)
        return; // either dialog cancelled: nothing is remembered
    ExportOptions written = *chosen;
    written.format = destination->format;
    saveExportOptions(*settings, target, written);
    setLastExportFolder(*settings, QFileInfo(destination->path).absolutePath());

    const QByteArray bytes = exportBytes(jobs, request.inverted, written);
    const WriteOutcome outcome = WriteToFile(destination->path, bytes);
    if (!outcome.written)
        reportSaveFailure(prompts, destination->path, describeWriteFailure(outcome));
}

// `image` in one of the toolkit's image formats; empty when it cannot be written.
QByteArray encodedAs(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !QImageWriter(&buffer, format).write(image))
        return {};
    return bytes;
}

} // namespace

void copyTileImage(MainWindow &window, int tile)
{
    const TileSet &tiles = window.tiles();
    const std::unique_ptr<QSettings> settings = programSettings();
    const QList<TileJob> jobs{tiles.previewJob(tile)};
    const ExportOptions options = loadExportOptions(*settings, ExportTarget::Tile);
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), encodePng(exportImage(jobs, tiles.lastPreview().inverted, options)));
    // Every format is given as bytes, none left for the clipboard to make from an image: Wayland's
    // clipboard would make even the PNG from it, and an image for the formats without alpha would have
    // to be flattened. Those get the picture on its background (white where it is transparent).
    const QImage opaque = exportImage(jobs, tiles.lastPreview().inverted, opaqueOptions(options));
    for (const char *format : {"bmp", "jpeg", "ppm"})
        data->setData(QStringLiteral("image/") + QLatin1String(format), encodedAs(opaque, format));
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
