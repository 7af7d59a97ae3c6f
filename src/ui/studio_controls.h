#pragma once

#include "model/design.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QSlider;
class QToolButton;

namespace sig {

class Prompts;

// The controls of a design: size ("适合宽度" or points), letter spacing, slant, stroke weight, ink and
// background, each with a "↺" button that gives it its default back. The face is not among them: the
// design's face and file pass through unchanged. Every change the person makes emits changed(); a
// design shown with setDesign emits nothing.
class DesignControls : public QWidget
{
    Q_OBJECT
public:
    // Custom colours are asked for through `prompts`, which must outlive the controls.
    DesignControls(Prompts &prompts, QWidget *parent = nullptr);

    void setDesign(const Design &design);
    const Design &design() const { return m_design; }

    QCheckBox *fitBox() const { return m_fit; }
    QDoubleSpinBox *pointsBox() const { return m_points; }
    QDoubleSpinBox *spacingBox() const { return m_spacing; }
    QDoubleSpinBox *slantBox() const { return m_slant; }
    QSlider *weightSlider() const { return m_weight; }
    QComboBox *inkBox() const { return m_ink; }
    QComboBox *backgroundBox() const { return m_background; }

    // The point size offered when "适合宽度" is first unticked.
    static constexpr double kDefaultPoints = 48.0;

Q_SIGNALS:
    void changed();

private:
    void createWidgets();
    void layOut(QGridLayout &grid);
    void addResets(QGridLayout &grid);
    void connectWidgets();
    QToolButton *addReset(QGridLayout &grid, int row, const QString &name, std::function<void(Design &)> part);
    void resetPart(const std::function<void(Design &)> &part);
    void showDesign();
    void readWidgets();
    void chooseColour(QComboBox *box, quint32 &value);

    Prompts *m_prompts;
    Design m_design;
    bool m_showing = false;
    QCheckBox *m_fit = nullptr;
    QDoubleSpinBox *m_points = nullptr;
    QDoubleSpinBox *m_spacing = nullptr;
    QDoubleSpinBox *m_slant = nullptr;
    QSlider *m_weight = nullptr;
    QComboBox *m_ink = nullptr;
    QComboBox *m_background = nullptr;
};

} // namespace sig
