#include "ui/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace sig {

std::optional<QString> DialogPrompts::askSavePath(const SaveDialogRequest &request)
{
    return showSaveDialog(request);
}

std::optional<ExportOptions> DialogPrompts::askExportChoices(const ExportRequest &request)
{
    ExportDialog dialog(request, *this, request.owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

std::optional<FaceChoice> DialogPrompts::askTileFace(const FaceRequest &request)
{
    FontDialog dialog(request, *this, request.owner);
    return dialog.exec() == QDialog::Accepted ? dialog.choice() : std::nullopt;
}

QString DialogPrompts::askFontFile(QWidget *owner)
{
    return QFileDialog::getOpenFileName(owner, QStringLiteral("添加字体文件"), QString(),
                                        QStringLiteral("字体文件 (*.ttf *.otf *.ttc *.woff *.woff2);;所有文件 (*)"));
}

void DialogPrompts::showFontMessage(const QString &title, const QString &text)
{
    QMessageBox::warning(QApplication::activeWindow(), title, text);
}

void DialogPrompts::showSaveWarning(const QString &title, const QString &text)
{
    QMessageBox::warning(QApplication::activeWindow(), title, text);
}

void DialogPrompts::openUrl(const QUrl &url, QObject *context, OpenDone done)
{
    openInDesktopBrowser(url, context, std::move(done));
}

std::optional<QColor> DialogPrompts::askInkColour(QWidget *owner, const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, owner, QStringLiteral("墨色"));
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

} // namespace sig
