#include "ui/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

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

void DialogPrompts::showUnopenedAddress(const QString &address)
{
    unopenedAddressBox(address, QApplication::activeWindow())->exec();
}

// The buttons in Chinese whatever Qt's translations say, like the rest of the window.
std::optional<QString> DialogPrompts::askText(QWidget *owner, const QString &title, const QString &label,
                                              const QString &initial)
{
    QInputDialog dialog(owner);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // Wide enough for a title of a few words (the dialog's own width shows hardly ten characters).
    dialog.resize(std::max(dialog.sizeHint().width(), 400), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool DialogPrompts::askYesNo(QWidget *owner, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// The address stays selectable text, and a button puts it on the clipboard, so that it can be pasted
// into a browser started by hand.
std::unique_ptr<QMessageBox> unopenedAddressBox(const QString &address, QWidget *parent)
{
    const QString text =
        QStringLiteral("没有能打开网页的浏览器。请把下面的地址复制到浏览器里打开：\n\n%1").arg(address);
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("无法打开网页"), text,
                                             QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton *copy = box->addButton(QStringLiteral("复制地址"), QMessageBox::ActionRole);
    QPushButton *close = box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box->setDefaultButton(close);
    box->setEscapeButton(close);
    QObject::connect(copy, &QPushButton::clicked, box.get(),
                     [address] { QGuiApplication::clipboard()->setText(address); });
    return box;
}

} // namespace sig
