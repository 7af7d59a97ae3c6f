#include "ui/studio_controls.h"

#include "ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <array>
#include <cmath>

namespace sig {

namespace {

struct NamedColour
{
    const char16_t *label;
    quint32 argb;
};

// The inks of the export dialog: black, the blue-black of fountain-pen ink, and seal red.
constexpr std::array<NamedColour, 3> kInks = {{{u"黑", 0xFF000000u}, {u"蓝黑", 0xFF1F3A93u}, {u"红", 0xFFC0272Du}}};
constexpr std::array<NamedColour, 2> kBackgrounds = {{{u"透明", 0x00000000u}, {u"白", 0xFFFFFFFFu}}};
// The slider moves the weight in tenths of a point.
constexpr int kWeightSteps = 10;

QIcon swatch(quint32 argb)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromRgba(argb));
    return QIcon(pixmap);
}

template <std::size_t N>
QComboBox *colourBox(const std::array<NamedColour, N> &colours, const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (const NamedColour &colour : colours)
        box->addItem(swatch(colour.argb), QString::fromUtf16(colour.label), QVariant::fromValue(colour.argb));
    box->addItem(QStringLiteral("自定义…"));
    return box;
}

// Selects the preset of `argb`, or shows it on the last item ("自定义") when no preset has it.
void showColour(QComboBox *box, quint32 argb)
{
    const int custom = box->count() - 1;
    for (int i = 0; i < custom; ++i) {
        if (box->itemData(i).value<quint32>() == argb) {
            box->setItemText(custom, QStringLiteral("自定义…"));
            box->setItemIcon(custom, QIcon());
            box->setCurrentIndex(i);
            return;
        }
    }
    box->setItemText(custom, QStringLiteral("自定义 %1").arg(QColor::fromRgba(argb).name(QColor::HexRgb)));
    box->setItemIcon(custom, swatch(argb));
    box->setCurrentIndex(custom);
}

QDoubleSpinBox *numberBox(double low, double high, double step, const QString &suffix, const QString &name,
                          QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setDecimals(1);
    box->setSuffix(suffix);
    box->setKeyboardTracking(true); // every keystroke redraws, as everywhere in the studio
    return box;
}

} // namespace

DesignControls::DesignControls(Prompts &prompts, QWidget *parent)
    : QWidget(parent)
    , m_prompts(&prompts)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    createWidgets();
    layOut(*grid);
    addResets(*grid);
    connectWidgets();
    showDesign();
}

void DesignControls::createWidgets()
{
    m_fit = new QCheckBox(QStringLiteral("适合宽度"), this);
    m_fit->setObjectName(QStringLiteral("fitWidth"));
    m_points = numberBox(kMinPoints, kMaxPoints, 1.0, QStringLiteral(" 磅"), QStringLiteral("points"), this);
    m_spacing = numberBox(kMinSpacing, kMaxSpacing, 0.5, QStringLiteral(" 磅"), QStringLiteral("spacing"), this);
    m_slant = numberBox(kMinSlant, kMaxSlant, 1.0, QStringLiteral(" °"), QStringLiteral("slant"), this);
    m_weight = new QSlider(Qt::Horizontal, this);
    m_weight->setObjectName(QStringLiteral("weight"));
    m_weight->setRange(int(kMinWeight * kWeightSteps), int(kMaxWeight * kWeightSteps));
    m_ink = colourBox(kInks, QStringLiteral("ink"), this);
    m_background = colourBox(kBackgrounds, QStringLiteral("background"), this);
}

// One row a part: its name, its widgets, and (in the third column) its reset.
void DesignControls::layOut(QGridLayout &grid)
{
    auto *size = new QHBoxLayout;
    size->addWidget(m_fit);
    size->addWidget(m_points, 1);
    auto *weight = new QHBoxLayout;
    weight->addWidget(new QLabel(QStringLiteral("更细"), this));
    weight->addWidget(m_weight, 1);
    weight->addWidget(new QLabel(QStringLiteral("更粗"), this));
    const std::array<std::pair<const char16_t *, QLayout *>, 6> rows = {{
        {u"字号", size},
        {u"字距", nullptr},
        {u"倾斜", nullptr},
        {u"笔画", weight},
        {u"墨色", nullptr},
        {u"背景", nullptr},
    }};
    const std::array<QWidget *, 6> single = {nullptr, m_spacing, m_slant, nullptr, m_ink, m_background};
    for (int row = 0; row < int(rows.size()); ++row) {
        grid.addWidget(new QLabel(QString::fromUtf16(rows[std::size_t(row)].first), this), row, 0);
        if (QLayout *layout = rows[std::size_t(row)].second)
            grid.addLayout(layout, row, 1);
        else
            grid.addWidget(single[std::size_t(row)], row, 1);
    }
    grid.setColumnStretch(1, 1);
}

void DesignControls::addResets(QGridLayout &grid)
{
    const Design defaults;
    addReset(grid, 0, QStringLiteral("resetSize"), [this, defaults](Design &d) {
        d.points = defaults.points;
        m_showing = true; // the box offers its first size again, for when "适合宽度" is unticked
        m_points->setValue(kDefaultPoints);
        m_showing = false;
    });
    addReset(grid, 1, QStringLiteral("resetSpacing"), [defaults](Design &d) { d.spacing = defaults.spacing; });
    addReset(grid, 2, QStringLiteral("resetSlant"), [defaults](Design &d) { d.slant = defaults.slant; });
    addReset(grid, 3, QStringLiteral("resetWeight"), [defaults](Design &d) { d.weight = defaults.weight; });
    addReset(grid, 4, QStringLiteral("resetInk"), [defaults](Design &d) { d.ink = defaults.ink; });
    addReset(grid, 5, QStringLiteral("resetBackground"),
             [defaults](Design &d) { d.background = defaults.background; });
}

void DesignControls::connectWidgets()
{
    connect(m_fit, &QCheckBox::toggled, this, &DesignControls::readWidgets);
    connect(m_points, &QDoubleSpinBox::valueChanged, this, &DesignControls::readWidgets);
    connect(m_spacing, &QDoubleSpinBox::valueChanged, this, &DesignControls::readWidgets);
    connect(m_slant, &QDoubleSpinBox::valueChanged, this, &DesignControls::readWidgets);
    connect(m_weight, &QSlider::valueChanged, this, &DesignControls::readWidgets);
    connect(m_ink, &QComboBox::activated, this, [this] { chooseColour(m_ink, m_design.ink); });
    connect(m_background, &QComboBox::activated, this, [this] { chooseColour(m_background, m_design.background); });
}

QToolButton *DesignControls::addReset(QGridLayout &grid, int row, const QString &name,
                                      std::function<void(Design &)> part)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(QStringLiteral("↺"));
    button->setToolTip(QStringLiteral("恢复默认"));
    button->setAutoRaise(true);
    grid.addWidget(button, row, 2);
    connect(button, &QToolButton::clicked, this, [this, part = std::move(part)] { resetPart(part); });
    return button;
}

void DesignControls::setDesign(const Design &design)
{
    m_design = clampedDesign(design);
    showDesign();
}

// The widgets show m_design; nothing they signal meanwhile counts as the person's change.
void DesignControls::showDesign()
{
    m_showing = true;
    m_fit->setChecked(!m_design.points);
    if (m_design.points)
        m_points->setValue(*m_design.points);
    else if (m_points->value() < kMinPoints + 0.5)
        m_points->setValue(kDefaultPoints);
    m_points->setEnabled(m_design.points.has_value());
    m_spacing->setValue(m_design.spacing);
    m_slant->setValue(m_design.slant);
    m_weight->setValue(int(std::lround(m_design.weight * kWeightSteps)));
    showColour(m_ink, m_design.ink);
    showColour(m_background, m_design.background);
    m_showing = false;
}

void DesignControls::readWidgets()
{
    if (m_showing)
        return;
    m_design.points = m_fit->isChecked() ? std::nullopt : std::optional<double>(m_points->value());
    m_points->setEnabled(!m_fit->isChecked());
    m_design.spacing = m_spacing->value();
    m_design.slant = m_slant->value();
    m_design.weight = m_weight->value() / double(kWeightSteps);
    Q_EMIT changed();
}

// A preset is taken as it is; "自定义…" asks for a colour, and a cancel leaves the colour as it was.
void DesignControls::chooseColour(QComboBox *box, quint32 &value)
{
    const int index = box->currentIndex();
    std::optional<quint32> chosen;
    if (index < box->count() - 1) {
        chosen = box->itemData(index).value<quint32>();
    } else if (const std::optional<QColor> asked = m_prompts->askInkColour(this, QColor::fromRgba(value))) {
        chosen = asked->rgba();
    }
    m_showing = true;
    showColour(box, chosen ? *chosen : value);
    m_showing = false;
    if (!chosen || *chosen == value)
        return;
    value = *chosen;
    Q_EMIT changed();
}

// Back to the default of one part of the design; the rest stays.
void DesignControls::resetPart(const std::function<void(Design &)> &part)
{
    part(m_design);
    showDesign();
    Q_EMIT changed();
}

} // namespace sig
