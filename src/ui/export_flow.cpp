#include "ui/export_flow.h"

#include "export/file_writer.h"
#include "export/png_encoder.h"
#include "ui/prompts.h"
#include "ui/settings.h"
#include "ui/sheet_save.h"
#include "ui/write_failure_text.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>

namespace sig {

namespace {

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

SaveDialogRequest exportSaveRequest(QWidget *owner, QSettings &settings, const QString &title, ExportFormat format,
                                    const QString &baseName)
{
    SaveDialogRequest where;
    where.owner = owner;
    where.title = title;
    where.nameFilters = {filterFor(format)};
    where.selectedNameFilter = where.nameFilters.constFirst();
    where.defaultSuffix = suffixOf(format);
    QString folder = lastExportFolder(settings);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = CommonDlg::firstSaveFolder();
    where.initialPath = QDir(folder).filePath(baseName + QLatin1Char('.') + where.defaultSuffix);
    return where;
}

std::optional<ExportDestination> askExportDestination(Prompts &prompts, SaveDialogRequest where, bool bitmapOffered,
                                                      ExportFormat chosen)
{
    for (;;) {
        const std::optional<QString> path = prompts.askSavePath(where);
        if (!path || path->isEmpty())
            return std::nullopt;
        const std::optional<ExportFormat> named = formatForSuffix(QFileInfo(*path).suffix());
        if (named && (bitmapOffered || *named != ExportFormat::Bmp))
            return ExportDestination{*path, *named};
        const QString dot = path->endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
        where.initialPath = *path + dot + suffixOf(chosen);
    }
}

void rememberExport(QSettings &settings, ExportTarget target, const ExportOptions &written, const QString &path)
{
    saveExportOptions(settings, target, written);
    setLastExportFolder(settings, QFileInfo(path).absolutePath());
}

void writeExportFile(Prompts &prompts, const QString &path, const QByteArray &bytes)
{
    const WriteOutcome outcome = WriteToFile(path, bytes);
    if (!outcome.written)
        reportSaveFailure(prompts, path, describeWriteFailure(outcome));
}

QMimeData *pictureMimeData(const QImage &withAlpha, const QImage &opaque)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), encodePng(withAlpha));
    // Every format is given as bytes, none left for the clipboard to make from an image: Wayland's
    // clipboard would make even the PNG from it, and an image for the formats without alpha would have
    // to be flattened. Those get the picture on its background (white where it is transparent).
    for (const char *format : {"bmp", "jpeg", "ppm"})
        data->setData(QStringLiteral("image/") + QLatin1String(format), encodedAs(opaque, format));
    return data;
}

} // namespace sig
