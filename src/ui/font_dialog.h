#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace sig {

class Prompts;

// Which tile's face is chosen, and for what name.
struct FaceRequest
{
    QWidget *owner = nullptr;
    int tile = 0;
    QString name;        // what the tile shows: only faces that draw all of it are offered
    QString currentFace; // the tile's item of TileFonts
};

// The face chosen: an installed family, a family from a font file the program now keeps, or the
// tile's requested face back.
struct FaceChoice
{
    QString family;
    QString file;
    bool restoreDefault = false;
    friend bool operator==(const FaceChoice &, const FaceChoice &) = default;
};

// Lists the installed families that draw every character of the name, each row showing the name in
// that face, with a filter box; Up and Down move through the list from the filter box, Enter
// chooses. The faces that come with the program lead the list in the catalogue's order (galleryFaces),
// marked as such with their kind; the others follow in the font system's order. The dialog opens on
// the family the tile is drawn in (its chosen face, or the stand-in of its requested one), marked as
// the current one, and choosing that row changes nothing, so that Enter alone never changes the tile;
// when that family is not listed, no row is selected.
// "从文件添加…" takes a font file into the program's font folder and chooses it; "恢复默认" gives the
// tile its requested face back. The list is built when the dialog is made.
class FontDialog : public QDialog
{
    Q_OBJECT
public:
    // Asks for font files and tells why one cannot be added through `prompts`, which must outlive it.
    FontDialog(const FaceRequest &request, Prompts &prompts, QWidget *parent = nullptr);

    const std::optional<FaceChoice> &choice() const { return m_choice; }
    QStringList listedFamilies() const;
    // The family of the selected row, or empty.
    QString selectedFamily() const;

    void addFromFile();
    void restoreDefault();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void addRow(const QString &family, const QStringList &notes);
    QListWidgetItem *rowOf(const QString &family) const;
    void applyFilter(const QString &text);
    void chooseSelected();

    FaceRequest m_request;
    QString m_currentFamily; // the listed family the tile is drawn in, or empty
    QLineEdit *m_filter = nullptr;
    QListWidget *m_list = nullptr;
    Prompts *m_prompts;
    std::optional<FaceChoice> m_choice;
};

} // namespace sig
