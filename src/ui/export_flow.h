#pragma once

#include "export/export_options.h"
#include "ui/common_dlg.h"
#include "ui/settings.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QImage;
class QMimeData;
class QWidget;

namespace sig {

class Prompts;

// The steps every export of the window takes after its choices are made (a tile, the sheet, a
// design): where the file goes, the atomic write and its warning, and the clipboard's formats.

// The save dialog for `format`, named `baseName` plus the format's suffix in the last export folder
// (or the first save folder when there is none or it has gone).
SaveDialogRequest exportSaveRequest(QWidget *owner, QSettings &settings, const QString &title, ExportFormat format,
                                    const QString &baseName);

struct ExportDestination
{
    QString path;
    ExportFormat format;
};

// Where the file goes, and in which format: a name whose extension names a format this export offers
// (a bitmap only when `bitmapOffered`) is written in that format, so that a file's extension always
// tells what it holds. Any other name is offered again with the chosen format's extension added: the
// dialog shows the name the file will have, and asks before that name replaces a file. Nothing on cancel.
std::optional<ExportDestination> askExportDestination(Prompts &prompts, SaveDialogRequest where, bool bitmapOffered,
                                                      ExportFormat chosen);

// The confirmed choices (in the format of the name given) and folder, remembered for `target`.
void rememberExport(QSettings &settings, ExportTarget target, const ExportOptions &written, const QString &path);

// Writes the file through the atomic write; a failure keeps the old file and shows the warning.
void writeExportFile(Prompts &prompts, const QString &path, const QByteArray &bytes);

// The clipboard's formats of a picture: the PNG of `withAlpha`, and BMP, JPEG and PPM of `opaque`
// (those formats have no alpha). The caller hands it to the clipboard, which takes it.
QMimeData *pictureMimeData(const QImage &withAlpha, const QImage &opaque);

} // namespace sig
