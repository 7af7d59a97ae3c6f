#pragma once

#include "export/seal_export.h"
#include "model/seal.h"

#include <QColor>
#include <QPainterPath>

#include <QStringList>
#include <QWidget>

#include <optional>
#include <random>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace sig {

class StudioWindow;

// The seal drawn large, scaled to its room; the ink of sealPicture as the exports write it.
class SealView : public QWidget
{
    Q_OBJECT
public:
    explicit SealView(QWidget *parent = nullptr);
    void showSeal(const QStringList &characters, const Seal &seal);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPainterPath m_ink;
    QSize m_size;
    QColor m_colour;
};

// The studio's page "印章": a red name seal of the studio's name, live as the name and the choices
// change: shape, 朱文/白文, suffix, border, face (the faces of the gallery that draw the name; tile 1's
// by default), colour, 做旧 with its seed ("换一个" picks another), size and resolution; "导出…" writes
// PNG, SVG or PDF through the atomic write, "复制" puts the PNG on the clipboard. A name that makes no
// seal is said in Chinese, and nothing can be taken out.
class SealPage : public QWidget
{
    Q_OBJECT
public:
    explicit SealPage(StudioWindow &studio);

    // The seal the choices make, and its characters (empty, with `problem()` set, when none).
    Seal seal() const;
    const QStringList &characters() const { return m_characters; }
    QString problem() const;

    SealView *view() const { return m_view; }
    QComboBox *shapeBox() const { return m_shape; }
    QComboBox *styleBox() const { return m_style; }
    QComboBox *suffixBox() const { return m_suffix; }
    QSpinBox *borderBox() const { return m_border; }
    QComboBox *faceBox() const { return m_face; }
    QPushButton *colourButton() const { return m_colourButton; }
    QCheckBox *wornBox() const { return m_worn; }
    QSpinBox *seedBox() const { return m_seed; }
    QPushButton *reseedButton() const { return m_reseed; }
    QComboBox *sizeBox() const { return m_size; }
    QComboBox *dpiBox() const { return m_dpi; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *copyButton() const { return m_copy; }
    QLabel *messageLabel() const { return m_message; }

protected:
    // A hidden page follows the name only when it is shown again: each keystroke redraws what is seen.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildControls();
    void createChoices(QWidget *side);
    void connectControls();
    void nameChanged();
    void fillFaces();
    void refresh();
    void chooseColour();
    void reseed();
    void exportSeal();
    void copySeal();
    std::optional<double> sizeMm() const;

    StudioWindow &m_studio;
    quint32 m_colour = Seal{}.colour;
    std::mt19937 m_seeds; // "换一个": a new seed each press, not a wear of its own
    QStringList m_characters;
    QString m_problem;
    bool m_stale = false;
    SealView *m_view = nullptr;
    QComboBox *m_shape = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_suffix = nullptr;
    QSpinBox *m_border = nullptr;
    QComboBox *m_face = nullptr;
    QPushButton *m_colourButton = nullptr;
    QCheckBox *m_worn = nullptr;
    QSpinBox *m_seed = nullptr;
    QPushButton *m_reseed = nullptr;
    QComboBox *m_size = nullptr;
    QComboBox *m_dpi = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_copy = nullptr;
    QLabel *m_message = nullptr;
};

// Why a name makes no seal, in Chinese; empty when it makes one.
QString sealProblemInChinese(const SealProblem &problem);

} // namespace sig
