#pragma once

#include "ui/common_dlg.h"
#include "ui/export_dialog.h"
#include "ui/font_dialog.h"
#include "ui/hyper_linker.h"

#include <memory>
#include <optional>

class QMessageBox;

namespace sig {

// Everything the window asks the person, or shows and waits for, goes through one of these. The
// program gives the window dialogs; a test gives answers.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // The save-file dialog: the confirmed full path, or nothing on cancel.
    virtual std::optional<QString> askSavePath(const SaveDialogRequest &request) = 0;
    // How a picture is exported: the confirmed choices, or nothing on cancel.
    virtual std::optional<ExportOptions> askExportChoices(const ExportRequest &request) = 0;
    // A tile's face: the choice, or nothing on cancel.
    virtual std::optional<FaceChoice> askTileFace(const FaceRequest &request) = 0;
    // A font file to add; empty on cancel.
    virtual QString askFontFile(QWidget *owner) = 0;
    // Why a font file cannot be added.
    virtual void showFontMessage(const QString &title, const QString &text) = 0;
    // Why a picture was not saved.
    virtual void showSaveWarning(const QString &title, const QString &text) = 0;
    // Opens a web address without waiting; `done` hears the outcome later unless `context` goes first.
    virtual void openUrl(const QUrl &url, QObject *context, OpenDone done) = 0;
    // A colour for the export's ink, starting at `initial`: the chosen colour, or nothing on cancel.
    virtual std::optional<QColor> askInkColour(QWidget *owner, const QColor &initial) = 0;
    // No browser could open `address`: says so, and shows the address for the user to copy.
    virtual void showUnopenedAddress(const QString &address) = 0;
    // A line of text (a saved signature's title), starting at `initial`: the text, or nothing on cancel.
    virtual std::optional<QString> askText(QWidget *owner, const QString &title, const QString &label,
                                           const QString &initial) = 0;
    // A yes-or-no question (deleting a saved signature); true for yes.
    virtual bool askYesNo(QWidget *owner, const QString &title, const QString &text) = 0;
};

// The real dialogs and the desktop's browser.
class DialogPrompts final : public Prompts
{
public:
    std::optional<QString> askSavePath(const SaveDialogRequest &request) override;
    std::optional<ExportOptions> askExportChoices(const ExportRequest &request) override;
    std::optional<FaceChoice> askTileFace(const FaceRequest &request) override;
    QString askFontFile(QWidget *owner) override;
    void showFontMessage(const QString &title, const QString &text) override;
    void showSaveWarning(const QString &title, const QString &text) override;
    void openUrl(const QUrl &url, QObject *context, OpenDone done) override;
    std::optional<QColor> askInkColour(QWidget *owner, const QColor &initial) override;
    void showUnopenedAddress(const QString &address) override;
    std::optional<QString> askText(QWidget *owner, const QString &title, const QString &label,
                                   const QString &initial) override;
    bool askYesNo(QWidget *owner, const QString &title, const QString &text) override;
};

// The box of showUnopenedAddress, not yet shown: in Chinese, the address as selectable text, and
// "复制地址", which puts it on the clipboard.
std::unique_ptr<QMessageBox> unopenedAddressBox(const QString &address, QWidget *parent);

} // namespace sig
