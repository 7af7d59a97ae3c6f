#pragma once

#include "export/signature_store.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace sig {

class StudioWindow;

// Why a listed file cannot be used, in the window's words ("文件不完整"); empty for a readable one.
QString unreadableReason(const StoreEntry &entry);

// The studio's page "我的签名": the signatures saved in the store, newest first, each with a small
// picture, its title and the date (an unreadable file greyed, with the reason). "打开" takes a typed one
// into the studio's 字体 page, and a drawn one out through openDrawingRequested; "导出…" and "复制" go
// through the studio's actions; "删除" asks first; "保存当前设计…" keeps the studio's name and design
// under a title asked for; "保存修改" writes the studio's design over the typed one opened last (until
// the studio is opened on a tile again, which puts that tile's design in its place). Every
// question goes through the studio's Prompts. The list is read when the page is shown and after each
// action, never before: opening the studio reads nothing from the folder.
class MySignaturesPage : public QWidget
{
    Q_OBJECT
public:
    // `studio` and `store` must outlive the page.
    MySignaturesPage(StudioWindow &studio, SignatureStore &store, QWidget *parent = nullptr);

    // Reads the folder again; the selection stays on the same file where it still is.
    void refresh();
    // The studio shows a design that is not the opened signature's any more: "保存修改" has nothing to
    // write over until a typed signature is opened again.
    void forgetOpened();
    const std::vector<StoreEntry> &entries() const { return m_entries; }
    QListWidget *list() const { return m_list; }
    // Shown instead of the list while nothing is saved: how to save a first signature.
    QLabel *emptyNote() const { return m_emptyNote; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *saveChangesButton() const { return m_saveChanges; }

public Q_SLOTS:
    // The 手写 page's "保存": asks a title, then keeps the drawing as a new saved signature.
    void saveDrawing(const Drawing &drawing);

Q_SIGNALS:
    // "打开" on a drawn signature: the 手写 page is to show it.
    void openDrawingRequested(const Drawing &drawing);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildButtons();
    void fillList(const QString &selectFile);
    const StoreEntry *selected() const;
    void updateButtons();
    void openSelected();
    void exportSelected();
    void copySelected();
    void deleteSelected();
    void saveCurrentDesign();
    void saveChanges();
    void saveArt(const QString &initialTitle, const SignatureArt &art);
    void warn(const QString &text);
    void reportWrite(const StoreResult &result);

    StudioWindow *m_studio;
    SignatureStore *m_store;
    std::vector<StoreEntry> m_entries;
    QString m_openedFile; // the typed signature opened last, which "保存修改" writes over
    QString m_openedTitle;
    QListWidget *m_list = nullptr;
    QLabel *m_emptyNote = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_saveChanges = nullptr;
};

} // namespace sig
