#pragma once

#include "model/drawing.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace sig {

class DrawingPad;
class StudioWindow;

// The studio's page "手写": a signature drawn by hand on the pad, as large as the studio allows, with
// the pen's width (笔宽), the ink (墨色), the studio's typed name traced faintly behind it (描摹), and
// 撤销, 重做, 清除, 导出…, 复制. Ctrl+Z undoes a stroke and Ctrl+Shift+Z or Ctrl+Y redoes it while the
// focus is on the page (drawing on the pad gives it the focus); in the name field above, those keys
// stay the field's own. Export and copy go through the studio's actions and are disabled while there
// is nothing drawn or no actions.
class DrawingPage : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingPage(StudioWindow &studio);

    Drawing drawing() const;
    // Shows `drawing` (made usable first) with nothing to undo; its ink becomes the ink chosen.
    void openDrawing(const Drawing &drawing);

    DrawingPad *pad() const { return m_pad; }
    QSlider *penWidth() const { return m_width; }
    QComboBox *ink() const { return m_ink; }
    QCheckBox *trace() const { return m_trace; }
    QPushButton *undoButton() const { return m_undo; }
    QPushButton *redoButton() const { return m_redo; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *saveButton() const { return m_save; }
    // The export's first file name: the studio's name and "-手写", or "手写签名" without a name.
    QString fileStem() const;

Q_SIGNALS:
    // "保存到我的签名…": the studio keeps `drawing` among the saved signatures.
    void saveRequested(const Drawing &drawing);
    // A stroke was drawn, undone, redone or cleared, or another drawing opened.
    void drawingChanged();

private:
    QWidget *buildTools();
    QWidget *buildButtons();
    void addShortcuts();
    void chooseInk();
    void showInk(quint32 argb);
    void followTrace();
    void updateButtons();

    StudioWindow *m_studio;
    DrawingPad *m_pad = nullptr;
    QSlider *m_width = nullptr;
    QLabel *m_widthValue = nullptr;
    QComboBox *m_ink = nullptr;
    QCheckBox *m_trace = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_redo = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace sig
