#pragma once

#include "export/pdf_writer.h"
#include "model/drawing.h"
#include "model/practice_sheet.h"
#include "model/signature.h"

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFormLayout;
class QLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace sig {

class StudioWindow;

// The studio's page "练习帖": a practice sheet of the signature (the studio's typed design, or a
// signature drawn by hand once one is given), its paper, rows, copies, pages, cell and guides, a
// preview of its pages drawn small, and "保存 PDF…" (the save dialog through the studio's Prompts,
// then the atomic write, which warns in Chinese when it fails). It follows the studio's name and
// design as they change; a sheet its paper cannot hold, or a name with nothing to draw, is said in
// words and not saved.
class PracticePage : public QWidget
{
    Q_OBJECT
public:
    explicit PracticePage(StudioWindow &studio);

    // The drawn signature the page may take as its model; none disables the choice.
    void setDrawing(std::optional<Drawing> drawing);

    // What the page would save now.
    SignatureArt art() const;
    PracticeSheet sheet() const;
    QString title() const;
    // Why the sheet cannot be saved, in Chinese; empty when it can.
    QString problem() const { return m_problem; }
    int shownPage() const { return m_shown; }
    const QList<VectorPicture> &pages() const { return m_pages; }

    QRadioButton *typedChoice() const { return m_typed; }
    QRadioButton *drawnChoice() const { return m_drawn; }
    QComboBox *paperBox() const { return m_paper; }
    QSpinBox *rowsBox() const { return m_rows; }
    QSpinBox *copiesBox() const { return m_copies; }
    QSpinBox *pagesBox() const { return m_pageCount; }
    QDoubleSpinBox *cellBox() const { return m_cell; }
    QComboBox *guidesBox() const { return m_guides; }
    QDateEdit *dateBox() const { return m_date; }
    QLabel *previewLabel() const { return m_preview; }
    QLabel *problemLabel() const { return m_problemLabel; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }

protected:
    // The preview is drawn again at its label's new size.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A hidden page draws nothing: it catches up when shown, so typing in the studio never pays for it.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildChoices();
    QLayout *buildTemplateChoice(QWidget *side);
    void addSheetBoxes(QWidget *side, QFormLayout *form);
    QWidget *buildPreview();
    void redraw();
    void showPage(int index);
    void save();
    QString problemText(const SheetGeometry &geometry) const;

    StudioWindow *m_studio;
    bool m_stale = false;
    std::optional<Drawing> m_drawing;
    QList<VectorPicture> m_pages;
    QString m_problem;
    int m_shown = 0;
    QRadioButton *m_typed = nullptr;
    QRadioButton *m_drawn = nullptr;
    QComboBox *m_paper = nullptr;
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_copies = nullptr;
    QSpinBox *m_pageCount = nullptr;
    QDoubleSpinBox *m_cell = nullptr;
    QComboBox *m_guides = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_problemLabel = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};

} // namespace sig
