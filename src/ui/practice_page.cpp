#include "ui/practice_page.h"

#include "export/practice_pdf.h"
#include "render/signature_art.h"
#include "ui/export_flow.h"
#include "ui/prompts.h"
#include "ui/settings.h"
#include "ui/studio_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace sig {

namespace {

QString paperLabel(SheetPaper paper)
{
    switch (paper) {
    case SheetPaper::A4: return QStringLiteral("A4");
    case SheetPaper::A5: return QStringLiteral("A5");
    case SheetPaper::Letter: return QStringLiteral("Letter（信纸）");
    }
    return {};
}

QSpinBox *countBox(QWidget *parent, int low, int high, int value, const QString &suffix)
{
    auto *box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setValue(value);
    box->setSuffix(suffix);
    return box;
}

} // namespace

PracticePage::PracticePage(StudioWindow &studio)
    : QWidget(nullptr)
    , m_studio(&studio)
{
    setObjectName(QStringLiteral("practicePage"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildChoices(), 0);
    layout->addWidget(buildPreview(), 1);
    connect(&studio, &StudioWindow::signatureChanged, this, &PracticePage::redraw);
    redraw();
}

QWidget *PracticePage::buildChoices()
{
    auto *side = new QWidget(this);
    auto *form = new QFormLayout(side);
    form->addRow(QStringLiteral("模板："), buildTemplateChoice(side));
    addSheetBoxes(side, form);
    m_problemLabel = new QLabel(side);
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setStyleSheet(QStringLiteral("color: #B00020"));
    form->addRow(m_problemLabel);
    m_save = new QPushButton(QStringLiteral("保存 PDF…"), side);
    form->addRow(m_save);

    for (QRadioButton *button : {m_typed, m_drawn})
        connect(button, &QRadioButton::toggled, this, &PracticePage::redraw);
    for (QComboBox *box : {m_paper, m_guides})
        connect(box, &QComboBox::currentIndexChanged, this, &PracticePage::redraw);
    for (QSpinBox *box : {m_rows, m_copies, m_pageCount})
        connect(box, &QSpinBox::valueChanged, this, &PracticePage::redraw);
    connect(m_cell, &QDoubleSpinBox::valueChanged, this, &PracticePage::redraw);
    connect(m_date, &QDateEdit::dateChanged, this, &PracticePage::redraw);
    connect(m_save, &QPushButton::clicked, this, &PracticePage::save);
    return side;
}

// "字体设计 / 手写签名": the drawn choice stays disabled until a drawing is given.
QLayout *PracticePage::buildTemplateChoice(QWidget *side)
{
    m_typed = new QRadioButton(QStringLiteral("字体设计"), side);
    m_drawn = new QRadioButton(QStringLiteral("手写签名"), side);
    m_typed->setChecked(true);
    m_drawn->setEnabled(false);
    m_drawn->setToolTip(QStringLiteral("先在“手写”页写下签名"));
    auto *choice = new QButtonGroup(side);
    choice->addButton(m_typed);
    choice->addButton(m_drawn);
    auto *row = new QHBoxLayout;
    row->addWidget(m_typed);
    row->addWidget(m_drawn);
    return row;
}

// The sheet's numbers, each box held to the range the sheet takes, at the sheet's defaults.
void PracticePage::addSheetBoxes(QWidget *side, QFormLayout *form)
{
    const PracticeSheet defaults;
    m_paper = new QComboBox(side);
    for (const SheetPaper paper : {SheetPaper::A4, SheetPaper::A5, SheetPaper::Letter})
        m_paper->addItem(paperLabel(paper), int(paper));
    form->addRow(QStringLiteral("纸张："), m_paper);
    m_rows = countBox(side, kMinSheetRows, kMaxSheetRows, defaults.rows, QStringLiteral(" 行"));
    form->addRow(QStringLiteral("每页行数："), m_rows);
    m_copies = countBox(side, kMinSheetCopies, kMaxSheetCopies, defaults.copies, QStringLiteral(" 遍"));
    form->addRow(QStringLiteral("描红遍数："), m_copies);
    m_pageCount = countBox(side, kMinSheetPages, kMaxSheetPages, defaults.pages, QStringLiteral(" 页"));
    form->addRow(QStringLiteral("页数："), m_pageCount);
    m_cell = new QDoubleSpinBox(side);
    m_cell->setRange(kMinSheetCellMm, kMaxSheetCellMm);
    m_cell->setDecimals(0);
    m_cell->setValue(defaults.cellMm);
    m_cell->setSuffix(QStringLiteral(" 毫米"));
    form->addRow(QStringLiteral("格高："), m_cell);
    m_guides = new QComboBox(side);
    m_guides->addItem(QStringLiteral("自动（中文田字格，拼音四线格）"), int(SheetGuides::Auto));
    m_guides->addItem(QStringLiteral("米字格"), int(SheetGuides::Mi));
    m_guides->addItem(QStringLiteral("田字格"), int(SheetGuides::Tian));
    m_guides->addItem(QStringLiteral("四线格"), int(SheetGuides::Lines));
    m_guides->addItem(QStringLiteral("无"), int(SheetGuides::None));
    form->addRow(QStringLiteral("辅助线："), m_guides);
    m_date = new QDateEdit(QDate::currentDate(), side);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("日期："), m_date);
}

QWidget *PracticePage::buildPreview()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    m_preview = new QLabel(side);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(200, 260);
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_preview->installEventFilter(this);
    column->addWidget(m_preview, 1);
    auto *browse = new QHBoxLayout;
    m_previous = new QPushButton(QStringLiteral("上一页"), side);
    m_next = new QPushButton(QStringLiteral("下一页"), side);
    m_pageLabel = new QLabel(side);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    browse->addWidget(m_previous);
    browse->addWidget(m_pageLabel, 1);
    browse->addWidget(m_next);
    column->addLayout(browse);
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_shown - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_shown + 1); });
    return side;
}

void PracticePage::setDrawing(std::optional<Drawing> drawing)
{
    m_drawing = std::move(drawing);
    m_drawn->setEnabled(m_drawing.has_value());
    if (!m_drawing && m_drawn->isChecked())
        m_typed->setChecked(true); // redraws
    else
        redraw();
}

SignatureArt PracticePage::art() const
{
    if (m_drawing && m_drawn->isChecked())
        return *m_drawing;
    return TypedSignature{m_studio->name(), m_studio->design()};
}

PracticeSheet PracticePage::sheet() const
{
    PracticeSheet sheet;
    sheet.paper = SheetPaper(m_paper->currentData().toInt());
    sheet.rows = m_rows->value();
    sheet.copies = m_copies->value();
    sheet.pages = m_pageCount->value();
    sheet.cellMm = m_cell->value();
    sheet.guides = SheetGuides(m_guides->currentData().toInt());
    sheet.date = m_date->date();
    return sheet;
}

QString PracticePage::title() const
{
    const QString name = m_studio->name().trimmed();
    return name.isEmpty() ? QStringLiteral("手写签名") : name;
}

QString PracticePage::problemText(const SheetGeometry &geometry) const
{
    const PracticeSheet chosen = sheet();
    const QString paper = m_paper->currentText();
    switch (geometry.problem) {
    case SheetProblem::None: break;
    case SheetProblem::CellTooSmall: return QStringLiteral("格高至少 %1 毫米。").arg(geometry.limit);
    case SheetProblem::CellTooLarge:
        return QStringLiteral("格子比纸还大：%1 纸上格高最多 %2 毫米。").arg(paper).arg(geometry.limit);
    case SheetProblem::TooManyRows:
        return QStringLiteral("%1 纸上放不下 %2 行 %3 毫米高的格子，最多 %4 行。")
            .arg(paper)
            .arg(chosen.rows)
            .arg(chosen.cellMm)
            .arg(geometry.limit);
    case SheetProblem::TooManyCopies:
        return QStringLiteral("一行放不下 %1 遍描红：除范字外最多 %2 遍。").arg(chosen.copies).arg(geometry.limit);
    }
    if (!artHasInk(art()))
        return std::holds_alternative<Drawing>(art()) ? QStringLiteral("手写签名是空的，没有可以描的笔画。")
                                                      : QStringLiteral("姓名里没有可以写的字，请先输入姓名。");
    return {};
}

void PracticePage::redraw()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    const SignatureArt model = art();
    const QSizeF box = artBox(model);
    m_problem = problemText(practiceGeometry(sheet(), box.width() / box.height()));
    m_pages = m_problem.isEmpty() ? practicePages(model, sheet(), title()) : QList<VectorPicture>();
    m_problemLabel->setText(m_problem);
    m_save->setEnabled(!m_pages.isEmpty());
    showPage(std::clamp(m_shown, 0, std::max(0, int(m_pages.size()) - 1)));
}

void PracticePage::showPage(int index)
{
    const int count = int(m_pages.size());
    m_shown = std::clamp(index, 0, std::max(0, count - 1));
    m_previous->setEnabled(m_shown > 0);
    m_next->setEnabled(m_shown + 1 < count);
    m_pageLabel->setText(count == 0 ? QString() : QStringLiteral("第 %1 / %2 页").arg(m_shown + 1).arg(count));
    if (count == 0) {
        m_preview->setPixmap({});
        m_preview->setText(QStringLiteral("（无可预览的页）"));
        return;
    }
    // The page as large as the label holds it, drawn at the screen's pixel ratio.
    const VectorPicture &page = m_pages[m_shown];
    const QSize room = m_preview->size();
    const double ratio = devicePixelRatioF();
    const double fit = std::min(room.width() / page.view.width(), room.height() / page.view.height());
    QImage image = practicePageImage(page, std::max(1, int(page.view.width() * fit * ratio)));
    image.setDevicePixelRatio(ratio);
    m_preview->setPixmap(QPixmap::fromImage(image));
}

void PracticePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        redraw();
}

bool PracticePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_preview && event->type() == QEvent::Resize)
        showPage(m_shown);
    return QWidget::eventFilter(watched, event);
}

void PracticePage::save()
{
    const QByteArray bytes = practicePdf(art(), sheet(), title());
    if (bytes.isEmpty())
        return;
    const SaveDialogRequest where = exportSaveRequest(this, *programSettings(), QStringLiteral("保存练习帖"),
                                                      ExportFormat::Pdf, title() + QStringLiteral("-练习帖"));
    const std::optional<QString> path = m_studio->prompts().askSavePath(where);
    if (!path || path->isEmpty())
        return;
    writeExportFile(m_studio->prompts(), *path, bytes);
}

} // namespace sig
