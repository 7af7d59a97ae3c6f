/*
 * Builds the hand-drawing page: a DrawingPad that takes all spare height, a row of tools (pen
 * width slider, ink list, trace box) and a row of buttons. Changes to the pad's drawing and to the
 * studio's actions both run updateButtons, which enables each button from the pad's history and
 * strokes and then passes the page's own drawingChanged on. Changes to the studio's signature and
 * to the trace box both run followTrace, so the faint trace keeps up with the name and design
 * while the box is checked. The ink list holds the presets with their ARGB as item data, then one
 * last item that both asks for and shows any other colour; chooseInk and showInk find it as
 * count() - 1.
 */
#include "ui/drawing_page.h"

#include "model/signature.h"
#include "ui/drawing_pad.h"
#include "ui/prompts.h"
#include "ui/studio_actions.h"
#include "ui/studio_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace sig {

namespace {

struct NamedInk
{
    const char16_t *label;
    quint32 argb;
};

// Black, the blue of fountain-pen ink, and red; the last item asks for any colour.
constexpr std::array<NamedInk, 3> kInks = {{{u"黑", 0xFF000000u}, {u"蓝墨水", 0xFF1F3A93u}, {u"红", 0xFFC0272Du}}};
const QString kOtherInk = QStringLiteral("其他颜色…");

// A plain 16×16 square of the colour, used for the presets and for the last item while it shows a
// custom ink.
QIcon swatch(quint32 argb)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromRgba(argb));
    return QIcon(pixmap);
}

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    return made;
}

} // namespace

DrawingPage::DrawingPage(StudioWindow &studio)
    : QWidget(studio.pages())
    , m_studio(&studio)
{
    setObjectName(QStringLiteral("drawingPage"));
    auto *column = new QVBoxLayout(this);
    m_pad = new DrawingPad(this);
    m_pad->setObjectName(QStringLiteral("drawingPad"));
    m_pad->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Stretch 1 with the Expanding policy gives the pad every pixel the row below leaves.
    column->addWidget(m_pad, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(buildTools());
    row->addStretch(1);
    row->addWidget(buildButtons());
    column->addLayout(row);
    addShortcuts();
    connect(m_pad, &DrawingPad::drawingChanged, this, &DrawingPage::updateButtons);
    connect(m_studio, &StudioWindow::actionsChanged, this, &DrawingPage::updateButtons);
    connect(m_studio, &StudioWindow::signatureChanged, this, &DrawingPage::followTrace);
    // Called once by hand so the buttons match the pad before any signal arrives.
    updateButtons();
}

QWidget *DrawingPage::buildTools()
{
    auto *tools = new QWidget(this);
    auto *row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("笔宽"), tools));
    m_width = new QSlider(Qt::Horizontal, tools);
    m_width->setObjectName(QStringLiteral("penWidth"));
    // The slider works in whole units, so the pad only ever receives whole widths from it.
    m_width->setRange(int(kMinPenWidth), int(kMaxPenWidth));
    m_width->setValue(int(kDefaultPenWidth));
    m_width->setMinimumWidth(120);
    row->addWidget(m_width);
    m_widthValue = new QLabel(tools);
    // Room for "30" whatever the value, so the row does not move as the slider does.
    m_widthValue->setMinimumWidth(m_widthValue->fontMetrics().horizontalAdvance(QStringLiteral("30")) + 4);
    m_widthValue->setNum(int(kDefaultPenWidth));
    row->addWidget(m_widthValue);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("墨色"), tools));
    m_ink = new QComboBox(tools);
    m_ink->setObjectName(QStringLiteral("drawingInk"));
    for (const NamedInk &ink : kInks)
        m_ink->addItem(swatch(ink.argb), QString::fromUtf16(ink.label), QVariant::fromValue(ink.argb));
    // Added last and without data; chooseInk tells it from the presets by its index alone.
    m_ink->addItem(kOtherInk);
    row->addWidget(m_ink);
    row->addSpacing(12);
    m_trace = new QCheckBox(QStringLiteral("描摹"), tools);
    m_trace->setObjectName(QStringLiteral("trace"));
    m_trace->setToolTip(QStringLiteral("在纸上淡淡地显示上方的姓名与字体，照着写；不会出现在导出的图片里"));
    row->addWidget(m_trace);
    connect(m_width, &QSlider::valueChanged, this, [this](int value) {
        m_widthValue->setNum(value);
        m_pad->setPenWidth(value);
    });
    // activated fires only on the user's choice, so showInk's setCurrentIndex does not run
    // chooseInk again.
    connect(m_ink, &QComboBox::activated, this, &DrawingPage::chooseInk);
    connect(m_trace, &QCheckBox::toggled, this, &DrawingPage::followTrace);
    return tools;
}

QWidget *DrawingPage::buildButtons()
{
    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    m_undo = button(QStringLiteral("撤销"), QStringLiteral("undoStroke"), buttons);
    m_redo = button(QStringLiteral("重做"), QStringLiteral("redoStroke"), buttons);
    m_clear = button(QStringLiteral("清除"), QStringLiteral("clearDrawing"), buttons);
    m_export = button(QStringLiteral("导出…"), QStringLiteral("exportDrawing"), buttons);
    m_copy = button(QStringLiteral("复制"), QStringLiteral("copyDrawing"), buttons);
    m_save = button(QStringLiteral("保存到我的签名…"), QStringLiteral("saveDrawing"), buttons);
    for (QPushButton *each : {m_undo, m_redo, m_clear})
        row->addWidget(each);
    row->addSpacing(12);
    row->addWidget(m_export);
    row->addWidget(m_copy);
    row->addWidget(m_save);
    m_undo->setToolTip(QStringLiteral("撤销一笔 (Ctrl+Z)"));
    m_redo->setToolTip(QStringLiteral("重做一笔 (Ctrl+Shift+Z)"));
    connect(m_undo, &QPushButton::clicked, m_pad, &DrawingPad::undo);
    connect(m_redo, &QPushButton::clicked, m_pad, &DrawingPad::redo);
    connect(m_clear, &QPushButton::clicked, m_pad, &DrawingPad::clear);
    connect(m_export, &QPushButton::clicked, this, [this] {
        // The button is also disabled without actions, but actions() is checked again as it may be
        // null.
        if (StudioActions *actions = m_studio->actions())
            actions->exportDrawing(m_studio, drawing(), fileStem());
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (StudioActions *actions = m_studio->actions())
            actions->copyDrawing(drawing());
    });
    // The page does not keep the drawing itself; the studio does on this signal.
    connect(m_save, &QPushButton::clicked, this, [this] { Q_EMIT saveRequested(drawing()); });
    return buttons;
}

// The page's own undo keys: they act while the focus is on the page (the pad, a button), so the name
// field keeps Ctrl+Z for its text.
void DrawingPage::addShortcuts()
{
    const std::array<std::pair<QKeySequence, void (DrawingPad::*)()>, 3> keys = {{
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &DrawingPad::undo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &DrawingPad::redo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &DrawingPad::redo},
    }};
    for (const auto &[key, action] : keys) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Each key calls the pad's slot directly, the same slot as the matching button.
        connect(shortcut, &QShortcut::activated, m_pad, action);
    }
}

Drawing DrawingPage::drawing() const
{
    return m_pad->drawing();
}

void DrawingPage::openDrawing(const Drawing &drawing)
{
    const Drawing usable = clampedDrawing(drawing);
    m_pad->setDrawing(usable);
    // After setDrawing, so the list shows the opened drawing's ink; an ink with no preset appears
    // on the last item.
    showInk(usable.ink);
}

QString DrawingPage::fileStem() const
{
    const QString name = m_studio->name().trimmed();
    // A name of "  A " becomes "A-手写"; a name of spaces only gives "手写签名".
    return name.isEmpty() ? QStringLiteral("手写签名") : name + QStringLiteral("-手写");
}

// A preset is taken as it is; "其他颜色…" asks, and a cancel leaves the ink as it was.
void DrawingPage::chooseInk()
{
    const quint32 current = m_pad->drawing().ink;
    const int index = m_ink->currentIndex();
    quint32 chosen = current;
    // Rows before the last are presets whose data is the ARGB; the last asks, starting from the
    // current ink, and a cancel leaves chosen equal to current.
    if (index < m_ink->count() - 1)
        chosen = m_ink->itemData(index).value<quint32>();
    else if (const std::optional<QColor> asked = m_studio->prompts().askInkColour(this, QColor::fromRgba(current)))
        chosen = asked->rgba();
    showInk(chosen);
    m_pad->setInk(chosen);
}

// Selects the preset of `argb`, or shows it on the last item when no preset has it.
void DrawingPage::showInk(quint32 argb)
{
    const int other = m_ink->count() - 1;
    // Only the presets are compared; the last item has no data of its own.
    for (int i = 0; i < other; ++i) {
        if (m_ink->itemData(i).value<quint32>() == argb) {
            // A preset match also puts back the asking label and blank icon a custom ink may have
            // left on the last item.
            m_ink->setItemText(other, kOtherInk);
            m_ink->setItemIcon(other, QIcon());
            m_ink->setCurrentIndex(i);
            return;
        }
    }
    // HexRgb drops the alpha: 0xFF336699 shows as "其他 #336699".
    m_ink->setItemText(other, QStringLiteral("其他 %1").arg(QColor::fromRgba(argb).name(QColor::HexRgb)));
    m_ink->setItemIcon(other, swatch(argb));
    m_ink->setCurrentIndex(other);
}

// The trace follows the studio's name and design while it is on.
void DrawingPage::followTrace()
{
    if (m_trace->isChecked())
        m_pad->setTrace(TypedSignature{m_studio->name(), m_studio->design()});
    else if (m_pad->hasTrace())
        m_pad->setTrace(std::nullopt);
}

void DrawingPage::updateButtons()
{
    // Clear and the export buttons follow the strokes, while undo and redo follow the history:
    // after clear nothing is drawn but undo stays enabled.
    const bool drawn = !m_pad->drawing().strokes.empty();
    const bool actions = m_studio->actions() != nullptr;
    m_undo->setEnabled(m_pad->canUndo());
    m_redo->setEnabled(m_pad->canRedo());
    m_clear->setEnabled(drawn);
    m_export->setEnabled(drawn && actions);
    m_copy->setEnabled(drawn && actions);
    m_save->setEnabled(drawn);
    // Emitted on every pad change and every change of the studio's actions alike.
    Q_EMIT drawingChanged();
}

} // namespace sig
