/*
 * Builds the seal page: a preview that scales the seal to its room, and a column of controls
 * beside it. Every control change and every name change ends in refresh, which turns the controls
 * into a Seal, asks sealCarving for the characters and the problem, shows the problem and enables
 * or disables export and copy. A name change on a hidden page only sets m_stale, and showEvent
 * then does the deferred work. Export and copy rebuild the seal from the controls but reuse the
 * characters from the last refresh, and do nothing while a problem is set.
 */
#include "ui/seal_page.h"

#include "fonts/gallery.h"
#include "render/seal_shape.h"
#include "ui/export_flow.h"
#include "ui/prompts.h"
#include "ui/settings.h"
#include "ui/studio_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace sig {

namespace {

// Top of the seed spin box; reseed draws within 0 to this value inclusive, so a drawn seed always
// fits the box.
constexpr int kMaxShownSeed = 99999999;

// The combo box starts at `current` without emitting anything, because no connection exists yet
// when createChoices runs.
QComboBox *choices(QWidget *parent, const QString &objectName, const QStringList &labels, int current)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(labels);
    box->setCurrentIndex(current);
    return box;
}

// The number a size field holds ("20", "20 毫米"); nothing for anything else.
std::optional<double> millimetres(QString text)
{
    text.remove(QStringLiteral("毫米")).remove(QStringLiteral("mm"));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Paints the picture over an opaque white canvas of the same size. It copies the resolution, so a
// paste keeps the physical size that sealImage gave the picture.
QImage onWhite(const QImage &image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

} // namespace

QString sealProblemInChinese(const SealProblem &problem)
{
    // Each problem kind returns its own sentence; None breaks out to the empty string, and so does
    // any value outside the listed kinds.
    switch (problem.kind) {
    case SealProblemKind::None: break;
    case SealProblemKind::NoChinese: return QStringLiteral("印章刻的是中文姓名：姓名里没有汉字。");
    case SealProblemKind::NotChinese:
        return QStringLiteral("印章只刻汉字，不能刻“%1”。").arg(problem.characters);
    case SealProblemKind::TooMany: return QStringLiteral("印章最多刻姓名的 %1 个字。").arg(kMaxSealName);
    case SealProblemKind::MissingInFace:
        return QStringLiteral("印章字体“%1”没有“%2”，请换一种字体。").arg(problem.face, problem.characters);
    }
    return {};
}

SealView::SealView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sealView"));
    setMinimumSize(160, 160);
}

// With no characters, the path and size are cleared, so paintEvent draws only the paper. fromRgb
// ignores alpha, so the preview ink is always opaque.
void SealView::showSeal(const QStringList &characters, const Seal &seal)
{
    if (characters.isEmpty()) {
        m_ink = {};
        m_size = {};
    } else {
        const SealPicture picture = sealPicture(characters, seal);
        m_ink = picture.ink;
        m_size = picture.size;
    }
    m_colour = QColor::fromRgb(clampedSeal(seal).colour);
    update();
}

QSize SealView::sizeHint() const
{
    return {320, 320};
}

void SealView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white); // paper
    // An empty size means no seal to draw.
    if (m_size.isEmpty())
        return;
    // As large as the room allows, less a margin of paper, centred.
    const double room = std::min(width(), height()) * 0.9;
    // For example, a 400×300 widget gives room = 270. A 200×100 seal then scales by 1.35 to
    // 270×135, and the translation centres it at (65, 82.5).
    const double scale = room / std::max(m_size.width(), m_size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((width() - m_size.width() * scale) / 2.0, (height() - m_size.height() * scale) / 2.0);
    painter.scale(scale, scale);
    painter.fillPath(m_ink, m_colour);
}

// Seeded from random_device, so "换一个" draws a different series in each run.
SealPage::SealPage(StudioWindow &studio)
    : m_studio(studio)
    , m_seeds(std::random_device{}())
{
    setObjectName(QStringLiteral("sealPage"));
    auto *layout = new QHBoxLayout(this);
    m_view = new SealView(this);
    layout->addWidget(m_view, 3);
    // The controls must exist before fillFaces and refresh, which read m_face, m_message and the
    // buttons.
    layout->addWidget(buildControls(), 2);
    connect(&m_studio, &StudioWindow::signatureChanged, this, &SealPage::nameChanged);
    fillFaces();
    refresh();
}

QWidget *SealPage::buildControls()
{
    auto *side = new QWidget(this);
    createChoices(side);
    auto *column = new QVBoxLayout(side);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("形状"), m_shape);
    form->addRow(QStringLiteral("刻法"), m_style);
    form->addRow(QStringLiteral("后缀"), m_suffix);
    form->addRow(QStringLiteral("边框"), m_border);
    form->addRow(QStringLiteral("字体"), m_face);
    form->addRow(QStringLiteral("印色"), m_colourButton);
    form->addRow(QStringLiteral("大小（毫米）"), m_size);
    form->addRow(QStringLiteral("分辨率（dpi）"), m_dpi);
    auto *wear = new QHBoxLayout;
    wear->addWidget(m_worn);
    wear->addWidget(m_seed, 1);
    wear->addWidget(m_reseed);
    form->addRow(wear);
    column->addLayout(form);
    m_message = new QLabel(side);
    m_message->setObjectName(QStringLiteral("sealMessage"));
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    m_export = new QPushButton(QStringLiteral("导出…"), side);
    m_export->setObjectName(QStringLiteral("sealExport"));
    m_copy = new QPushButton(QStringLiteral("复制"), side);
    m_copy->setObjectName(QStringLiteral("sealCopy"));
    buttons->addWidget(m_export);
    buttons->addWidget(m_copy);
    column->addLayout(buttons);
    // Connecting comes last: the starting values set in createChoices emit before any connection,
    // so refresh never runs while m_message or the buttons are still null.
    connectControls();
    return side;
}

void SealPage::createChoices(QWidget *side)
{
    // seal() casts the current index of each of these three boxes straight into SealShape,
    // SealStyle and SealSuffix, so the labels must keep the enums' order.
    m_shape = choices(side, QStringLiteral("sealShape"), {QStringLiteral("方印"), QStringLiteral("圆印"), QStringLiteral("椭圆印")}, 0);
    m_style = choices(side, QStringLiteral("sealStyle"), {QStringLiteral("朱文（红字）"), QStringLiteral("白文（白字）")}, 0);
    m_suffix = choices(side, QStringLiteral("sealSuffix"), {QStringLiteral("无"), QStringLiteral("印"), QStringLiteral("之印")}, 0);
    m_border = new QSpinBox(side);
    m_border->setObjectName(QStringLiteral("sealBorder"));
    // The border is shown in hundredths: seal() divides the value by 100.
    m_border->setRange(int(kMinSealBorder * 100), int(kMaxSealBorder * 100));
    // lround rather than truncation: 0.29 × 100 is 28.999… in floating point, which int() would
    // cut to 28.
    m_border->setValue(int(std::lround(Seal{}.border * 100)));
    m_border->setSuffix(QStringLiteral(" %"));
    m_face = new QComboBox(side);
    m_face->setObjectName(QStringLiteral("sealFace"));
    m_colourButton = new QPushButton(QStringLiteral("颜色…"), side);
    m_colourButton->setObjectName(QStringLiteral("sealColour"));
    QStringList sizes, dpis;
    for (const double mm : kSealSizesMm)
        sizes.append(QString::number(mm));
    for (const double dpi : kSealDpis)
        dpis.append(QString::number(dpi));
    // The labels are QString::number of each preset, which prints 20.0 as "20"; that is what
    // indexOf looks for.
    m_size = choices(side, QStringLiteral("sealSize"), sizes, int(sizes.indexOf(QStringLiteral("20"))));
    m_size->setEditable(true); // any size from 5 to 100 mm
    m_dpi = choices(side, QStringLiteral("sealDpi"), dpis, int(dpis.indexOf(QStringLiteral("300"))));
    m_worn = new QCheckBox(QStringLiteral("做旧"), side);
    m_worn->setObjectName(QStringLiteral("sealWorn"));
    m_seed = new QSpinBox(side);
    m_seed->setObjectName(QStringLiteral("sealSeed"));
    m_seed->setRange(0, kMaxShownSeed);
    m_seed->setValue(1);
    m_reseed = new QPushButton(QStringLiteral("换一个"), side);
    m_reseed->setObjectName(QStringLiteral("sealReseed"));
}

void SealPage::connectControls()
{
    for (QComboBox *box : {m_shape, m_style, m_suffix, m_face, m_dpi})
        connect(box, &QComboBox::currentIndexChanged, this, &SealPage::refresh);
    // The size box is editable, so typing changes its text without changing its index. Listening
    // to the text keeps the preview and the range message live as the user types.
    connect(m_size, &QComboBox::currentTextChanged, this, &SealPage::refresh);
    connect(m_border, &QSpinBox::valueChanged, this, &SealPage::refresh);
    connect(m_seed, &QSpinBox::valueChanged, this, &SealPage::refresh);
    connect(m_worn, &QCheckBox::toggled, this, &SealPage::refresh);
    connect(m_colourButton, &QPushButton::clicked, this, &SealPage::chooseColour);
    connect(m_reseed, &QPushButton::clicked, this, &SealPage::reseed);
    connect(m_export, &QPushButton::clicked, this, &SealPage::exportSeal);
    connect(m_copy, &QPushButton::clicked, this, &SealPage::copySeal);
}

void SealPage::nameChanged()
{
    if (!isVisible()) {
        // Cleared in showEvent, which then refills the faces and redraws.
        m_stale = true;
        return;
    }
    fillFaces();
    refresh();
}

void SealPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale) {
        m_stale = false;
        fillFaces();
        refresh();
    }
}

// The faces that draw every character the seal would carve, tile 1's first; the choice kept while
// the new name still has it.
void SealPage::fillFaces()
{
    // The face list is rebuilt from the current name. The signal blocker keeps each clear and
    // addItem from calling refresh on a half-built list; callers refresh once afterwards.
    const QString kept = m_face->currentData().toString();
    const QSignalBlocker quiet(m_face);
    m_face->clear();
    // Empty data is the default face: seal() passes it on as an empty face.
    m_face->addItem(QStringLiteral("篆体签（默认）"), QString());
    const SealText text = sealText(m_studio.name());
    if (text.error == SealTextError::None) {
        // The gallery is asked with the ZhiYin suffix's characters, so each face listed also draws
        // whichever suffix is then picked.
        for (const GalleryFace &face : galleryFaces(sealCharacters(text.characters, SealSuffix::ZhiYin).join(QString())))
            m_face->addItem(face.family, face.family);
    }
    // findData gives -1 when the kept face no longer draws the new name, so the choice falls back
    // to the default at index 0.
    m_face->setCurrentIndex(std::max(0, m_face->findData(kept)));
}

std::optional<double> SealPage::sizeMm() const
{
    const std::optional<double> mm = millimetres(m_size->currentText());
    // Text that is no number, or a number outside kMinSealMm to kMaxSealMm, gives nothing; refresh
    // turns that into the range message.
    if (!mm || *mm < kMinSealMm || *mm > kMaxSealMm)
        return std::nullopt;
    return mm;
}

Seal SealPage::seal() const
{
    Seal seal;
    seal.shape = SealShape(m_shape->currentIndex());
    seal.style = SealStyle(m_style->currentIndex());
    seal.suffix = SealSuffix(m_suffix->currentIndex());
    seal.border = m_border->value() / 100.0;
    seal.face = m_face->currentData().toString();
    seal.colour = m_colour;
    // An unusable size falls back to the default, so sealCarving still gets a whole seal; refresh
    // still blocks drawing with its own size message.
    seal.sizeMm = sizeMm().value_or(Seal{}.sizeMm);
    seal.dpi = m_dpi->currentText().toDouble();
    // Without 做旧, wearSeed keeps the Seal default. The spin box value is ignored but kept for when
    // the box is ticked again.
    if (m_worn->isChecked())
        seal.wearSeed = quint32(m_seed->value());
    return seal;
}

QString SealPage::problem() const
{
    return m_problem;
}

void SealPage::refresh()
{
    const Seal current = seal();
    const SealCarving carving = sealCarving(m_studio.name(), current);
    m_characters = carving.characters;
    m_problem = sealProblemInChinese(carving.problem);
    // The size message is added only when the carving has no problem, so a problem with the name
    // is shown first.
    if (m_problem.isEmpty() && !sizeMm())
        m_problem = QStringLiteral("印章大小须在 %1 到 %2 毫米之间。").arg(kMinSealMm).arg(kMaxSealMm);
    const bool drawable = m_problem.isEmpty();
    m_message->setText(m_problem);
    m_export->setEnabled(drawable);
    m_copy->setEnabled(drawable);
    m_seed->setEnabled(m_worn->isChecked());
    m_reseed->setEnabled(m_worn->isChecked());
    // An empty list makes the view show bare paper whenever anything blocks the seal.
    m_view->showSeal(drawable ? m_characters : QStringList(), current);
}

void SealPage::chooseColour()
{
    if (const std::optional<QColor> chosen = m_studio.prompts().askInkColour(this, QColor::fromRgb(m_colour))) {
        // Alpha is forced to full, so the stored ink is always opaque whatever the dialog
        // returned. On cancel nothing changes.
        m_colour = chosen->rgba() | 0xFF000000u;
        refresh();
    }
}

void SealPage::reseed()
{
    const int old = m_seed->value();
    int next = old;
    // Draws until the number differs from the current seed, so each press changes the value. That
    // change fires valueChanged, and through it refresh. The modulus keeps draws within 0 to
    // kMaxShownSeed.
    while (next == old)
        next = int(m_seeds() % (kMaxShownSeed + 1u));
    m_seed->setValue(next);
}

void SealPage::exportSeal()
{
    // Repeats the disabled button's rule for direct calls.
    if (!m_problem.isEmpty())
        return;
    const Seal current = seal();
    const std::unique_ptr<QSettings> settings = programSettings();
    // The settings object lives until the function returns, covering every use of *settings here.
    // The save request starts at PNG and a file name taken from the studio's name; its filters are
    // then replaced with the three seal formats.
    SaveDialogRequest where =
        exportSaveRequest(this, *settings, QStringLiteral("导出印章"), ExportFormat::Png, sealFileStem(m_studio.name()));
    where.nameFilters = {QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("SVG 矢量图 (*.svg)"),
                         QStringLiteral("PDF 文档 (*.pdf)")};
    where.selectedNameFilter = where.nameFilters.constFirst();
    const std::optional<ExportDestination> destination =
        askExportDestination(m_studio.prompts(), where, false, ExportFormat::Png);
    // No destination means the dialog was cancelled; nothing is written.
    if (!destination)
        return;
    // The same bytes as `--seal` writes for the same name and choices.
    writeExportFile(m_studio.prompts(), destination->path, sealBytes(m_characters, current, destination->format));
}

void SealPage::copySeal()
{
    if (!m_problem.isEmpty())
        return;
    // The clipboard gets the seal's own image together with the same image composed on white.
    const QImage image = sealImage(m_characters, seal());
    QGuiApplication::clipboard()->setMimeData(pictureMimeData(image, onWhite(image)));
}

} // namespace sig
