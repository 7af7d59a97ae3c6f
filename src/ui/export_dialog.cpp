#include "ui/export_dialog.h"

#include "export/design_export.h"
#include "export/image_export.h"
#include "ui/prompts.h"
#include "ui/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace sig {

namespace {

constexpr QSize kPreviewArea(380, 216);

// A light chequerboard under the picture, so that a transparent background shows as such. A picture
// larger than the area is reduced by averaging its pixels; it is made true-colour first, as Qt reduces
// an indexed picture with alpha (a transparent export) by picking pixels, which leaves the edges jagged.
QPixmap onChequerboard(const QImage &picture, QSize area)
{
    const QImage fitted = picture.width() > area.width() || picture.height() > area.height()
                              ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    .scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : picture;
    QPixmap shown(fitted.size());
    QPainter painter(&shown);
    for (int y = 0; y < shown.height(); y += 8)
        for (int x = 0; x < shown.width(); x += 8)
            painter.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 == 0 ? QColor(0xDD, 0xDD, 0xDD) : QColor(Qt::white));
    painter.drawImage(0, 0, fitted);
    return shown;
}

enum InkRow { InkPreview, InkBlack, InkBlue, InkRed, InkOther };

// A small square of the colour, beside the name of an ink.
QIcon swatch(const QColor &colour)
{
    QPixmap square(16, 16);
    square.fill(colour);
    QPainter painter(&square);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(square.rect().adjusted(0, 0, -1, -1));
    return QIcon(square);
}

bool hasAlpha(ExportFormat format)
{
    return format != ExportFormat::Bmp;
}

enum SizeModeRow { SizeByScale, SizeForPrint };

// A number of millimetres or dots per inch as the dialog shows it: no decimals where there are none.
QString shownNumber(double value)
{
    return QString::number(value, 'g', 6);
}

QString dialogTitle(const ExportRequest &request)
{
    if (request.design)
        return std::holds_alternative<Drawing>(*request.design) ? QStringLiteral("导出手写签名") : QStringLiteral("导出设计");
    return request.wholeSheet ? QStringLiteral("导出整张") : QStringLiteral("导出图片");
}

} // namespace

ExportDialog::ExportDialog(const ExportRequest &request, Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_request(request)
    , m_prompts(prompts)
{
    setWindowTitle(dialogTitle(request));
    buildControls();
    showOptions(request.initial);
    refreshPreview();
}

void ExportDialog::buildControls()
{
    m_format = new QComboBox(this);
    m_format->addItem(QStringLiteral("PNG 图片"), int(ExportFormat::Png));
    m_format->addItem(QStringLiteral("SVG 矢量图"), int(ExportFormat::Svg));
    m_format->addItem(QStringLiteral("PDF 文档"), int(ExportFormat::Pdf));
    if (m_request.wholeSheet)
        m_format->addItem(QStringLiteral("BMP 位图"), int(ExportFormat::Bmp));
    m_scale = new QComboBox(this);
    for (int scale : kExportScales)
        m_scale->addItem(QStringLiteral("×%1").arg(scale), scale);
    m_background = new QComboBox(this);
    m_background->addItem(QStringLiteral("透明"), int(ExportBackground::Transparent));
    m_background->addItem(QStringLiteral("白"), int(ExportBackground::White));
    m_background->addItem(QStringLiteral("黑"), int(ExportBackground::Black));
    // A design has no preview colours: its own background and ink take that row.
    QString asShown = QStringLiteral("同预览");
    if (m_request.design)
        asShown = std::holds_alternative<Drawing>(*m_request.design) ? QStringLiteral("同手写") : QStringLiteral("同设计");
    m_background->addItem(asShown, int(ExportBackground::AsPreview));
    m_ink = new QComboBox(this);
    m_ink->addItem(asShown);
    m_ink->addItem(swatch(Qt::black), QStringLiteral("黑"), QColor(Qt::black));
    m_ink->addItem(swatch(kBlueInk), QStringLiteral("蓝墨水"), kBlueInk);
    m_ink->addItem(swatch(kRedInk), QStringLiteral("红"), kRedInk);
    m_ink->addItem(QStringLiteral("其他颜色…"));
    m_trim = new QCheckBox(QStringLiteral("裁去空白"), this);
    m_noCaption = new QCheckBox(QStringLiteral("不含标题"), this);
    m_preview = new QLabel(this);
    m_preview->setMinimumSize(kPreviewArea);
    m_preview->setAlignment(Qt::AlignCenter);
    m_size = new QLabel(this);
    // Names for tests and accessibility tools.
    m_format->setObjectName(QStringLiteral("format"));
    m_scale->setObjectName(QStringLiteral("scale"));
    m_background->setObjectName(QStringLiteral("background"));
    m_ink->setObjectName(QStringLiteral("ink"));
    m_trim->setObjectName(QStringLiteral("trim"));
    m_noCaption->setObjectName(QStringLiteral("noCaption"));
    m_preview->setObjectName(QStringLiteral("preview"));
    m_size->setObjectName(QStringLiteral("size"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("格式"), m_format);
    if (m_request.design)
        buildPrintControls(*form);
    form->addRow(QStringLiteral("倍数"), m_scale);
    form->addRow(QStringLiteral("背景"), m_background);
    form->addRow(QStringLiteral("墨色"), m_ink);
    form->addRow(m_trim);
    form->addRow(m_noCaption);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("导出…"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_preview);
    layout->addWidget(m_size);
    layout->addWidget(buttons);

    // The format first decides which backgrounds are offered; then the preview is drawn once.
    connect(m_format, &QComboBox::currentIndexChanged, this, &ExportDialog::offerBackgrounds);
    for (QComboBox *box : {m_format, m_scale, m_background})
        connect(box, &QComboBox::currentIndexChanged, this, &ExportDialog::refreshPreview);
    connect(m_background, &QComboBox::activated, this,
            [this](int row) { m_wantedBackground = ExportBackground(m_background->itemData(row).toInt()); });
    connect(m_ink, &QComboBox::activated, this, &ExportDialog::inkActivated);
    for (QCheckBox *box : {m_trim, m_noCaption})
        connect(box, &QCheckBox::toggled, this, &ExportDialog::refreshPreview);
    m_noCaption->setVisible(!m_request.design); // a design has no caption
}

void ExportDialog::buildPrintControls(QFormLayout &form)
{
    m_sizeMode = new QComboBox(this);
    m_sizeMode->insertItem(SizeByScale, QStringLiteral("按比例"));
    m_sizeMode->insertItem(SizeForPrint, QStringLiteral("按打印尺寸"));
    m_printPreset = new QComboBox(this);
    for (const double width : kPrintWidthPresetsMm)
        m_printPreset->addItem(QStringLiteral("%1 毫米").arg(shownNumber(width)), width);
    m_printWidth = new QDoubleSpinBox(this);
    m_printWidth->setRange(kMinPrintMm, kMaxPrintMm);
    m_printWidth->setDecimals(1);
    m_printWidth->setSuffix(QStringLiteral(" 毫米"));
    m_printDpi = new QComboBox(this);
    for (const double dpi : kPrintDpis)
        m_printDpi->addItem(QStringLiteral("%1 dpi").arg(shownNumber(dpi)), dpi);
    m_sizeMode->setObjectName(QStringLiteral("sizeMode"));
    m_printPreset->setObjectName(QStringLiteral("printPreset"));
    m_printWidth->setObjectName(QStringLiteral("printWidth"));
    m_printDpi->setObjectName(QStringLiteral("printDpi"));

    auto *width = new QHBoxLayout;
    width->addWidget(m_printPreset);
    width->addWidget(m_printWidth, 1);
    form.addRow(QStringLiteral("尺寸"), m_sizeMode);
    form.addRow(QStringLiteral("宽度"), width);
    form.addRow(QStringLiteral("分辨率"), m_printDpi);

    connect(m_sizeMode, &QComboBox::currentIndexChanged, this, &ExportDialog::enableSizeRows);
    connect(m_printPreset, &QComboBox::activated, this,
            [this](int row) { m_printWidth->setValue(m_printPreset->itemData(row).toDouble()); });
    // The preset shown is the width typed, when it is one of them; else none.
    connect(m_printWidth, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        const QSignalBlocker quiet(m_printPreset);
        m_printPreset->setCurrentIndex(m_printPreset->findData(mm));
    });
    for (QComboBox *box : {m_sizeMode, m_printDpi})
        connect(box, &QComboBox::currentIndexChanged, this, &ExportDialog::refreshPreview);
    connect(m_printWidth, &QDoubleSpinBox::valueChanged, this, &ExportDialog::refreshPreview);
}

void ExportDialog::showPrintSize(const std::optional<PrintSize> &print)
{
    if (m_sizeMode == nullptr)
        return;
    const PrintSize shown = print.value_or(PrintSize{});
    m_printWidth->setValue(shown.widthMm);
    m_printDpi->setCurrentIndex(std::max(0, m_printDpi->findData(shown.dpi)));
    m_sizeMode->setCurrentIndex(print ? SizeForPrint : SizeByScale);
    enableSizeRows();
}

// The scale, or the print size: only the rows of the one in use can be changed.
void ExportDialog::enableSizeRows()
{
    const bool forPrint = m_sizeMode != nullptr && m_sizeMode->currentIndex() == SizeForPrint;
    m_scale->setEnabled(!forPrint);
    if (m_sizeMode != nullptr) {
        for (QWidget *row : std::initializer_list<QWidget *>{m_printPreset, m_printWidth, m_printDpi})
            row->setEnabled(forPrint);
    }
}

void ExportDialog::showOptions(const ExportOptions &options)
{
    m_wantedBackground = options.background;
    m_format->setCurrentIndex(std::max(0, m_format->findData(int(options.format))));
    offerBackgrounds();
    m_scale->setCurrentIndex(std::max(0, m_scale->findData(options.scale)));
    if (!options.ink) {
        m_ink->setCurrentIndex(InkPreview);
    } else {
        const int known = m_ink->findData(*options.ink);
        if (known < 0)
            showCustomInk(*options.ink);
        m_ink->setCurrentIndex(known >= 0 ? known : int(InkOther));
    }
    m_inkRow = m_ink->currentIndex();
    m_trim->setChecked(options.trim);
    m_noCaption->setChecked(!options.withCaption);
    showPrintSize(options.print);
}

void ExportDialog::offerBackgrounds()
{
    // A bitmap has no alpha: "透明" is not offered for it, and white stands in for it while a bitmap
    // is chosen; a format with alpha gets the background chosen before back.
    const bool alpha = hasAlpha(ExportFormat(m_format->currentData().toInt()));
    const int transparent = m_background->findData(int(ExportBackground::Transparent));
    if (auto *model = qobject_cast<QStandardItemModel *>(m_background->model()))
        model->item(transparent)->setEnabled(alpha);
    const ExportBackground shown =
        !alpha && m_wantedBackground == ExportBackground::Transparent ? ExportBackground::White : m_wantedBackground;
    const QSignalBlocker quiet(m_background); // the format's change redraws the preview
    m_background->setCurrentIndex(std::max(0, m_background->findData(int(shown))));
}

void ExportDialog::inkActivated(int row)
{
    if (row == InkOther) {
        const QVariant custom = m_ink->itemData(InkOther);
        const QVariant current = m_ink->itemData(m_inkRow);
        const QColor start = custom.isValid()    ? custom.value<QColor>()
                             : current.isValid() ? current.value<QColor>()
                                                 : QColor(Qt::black);
        const std::optional<QColor> chosen = m_prompts.askInkColour(this, start);
        if (!chosen) {
            m_ink->setCurrentIndex(m_inkRow); // cancelled: the ink chosen before stays
            return;
        }
        showCustomInk(*chosen);
    }
    m_inkRow = row;
    refreshPreview();
}

void ExportDialog::showCustomInk(const QColor &ink)
{
    m_ink->setItemData(InkOther, ink);
    m_ink->setItemText(InkOther, QStringLiteral("其他颜色（%1）…").arg(ink.name(QColor::HexRgb).toUpper()));
    m_ink->setItemIcon(InkOther, swatch(ink));
}

ExportOptions ExportDialog::options() const
{
    ExportOptions options;
    options.format = ExportFormat(m_format->currentData().toInt());
    options.scale = m_scale->currentData().toInt();
    options.background = ExportBackground(m_background->currentData().toInt());
    const QVariant ink = m_ink->currentData();
    if (m_ink->currentIndex() == InkPreview || !ink.isValid())
        options.ink.reset();
    else
        options.ink = ink.value<QColor>();
    options.trim = m_trim->isChecked();
    options.withCaption = !m_noCaption->isChecked();
    if (m_request.design) {
        options.withCaption = false;
        if (m_sizeMode->currentIndex() == SizeForPrint)
            options.print = PrintSize{m_printWidth->value(), m_printDpi->currentData().toDouble()};
    }
    return options;
}

void ExportDialog::refreshPreview()
{
    const ExportOptions chosen = options();
    if (m_request.design) {
        refreshDesignPreview(chosen);
        return;
    }
    ExportOptions shown = chosen;
    shown.scale = std::min(chosen.scale, 2); // the preview area is smaller than twice the tile
    m_previewImage = exportImage(m_request.jobs, m_request.inverted, shown);
    m_preview->setPixmap(onChequerboard(m_previewImage, kPreviewArea));
    // The size of the file, not of the preview: a trimmed picture's margins are found at its own scale.
    const QSize pixels = shown.scale == chosen.scale ? m_previewImage.size() : pictureSize(chosen);
    QString text = QStringLiteral("%1 × %2 像素").arg(pixels.width()).arg(pixels.height());
    if (chosen.format != ExportFormat::Bmp) // the bitmap records no resolution
        text += QStringLiteral("，%1 dpi").arg(96 * chosen.scale);
    m_size->setText(text);
}

void ExportDialog::refreshDesignPreview(const ExportOptions &chosen)
{
    // Drawn at no more than twice the design's box, whatever the file's size.
    ExportOptions shown = chosen;
    shown.print.reset();
    shown.scale = chosen.print ? 2 : std::min(chosen.scale, 2);
    m_previewImage = artImage(*m_request.design, shown);
    m_preview->setPixmap(onChequerboard(m_previewImage, kPreviewArea));
    // The file's own size: the shape alone, without drawing its pixels.
    const QSize pixels = artExportPicture(*m_request.design, chosen).size;
    QString text = QStringLiteral("%1 × %2 像素").arg(pixels.width()).arg(pixels.height());
    if (chosen.print)
        text += QStringLiteral("，宽 %1 毫米，%2 dpi").arg(shownNumber(chosen.print->widthMm), shownNumber(chosen.print->dpi));
    else
        text += QStringLiteral("，%1 dpi").arg(96 * chosen.scale);
    m_size->setText(text);
}

QSize ExportDialog::pictureSize(const ExportOptions &options)
{
    // Trimming a large picture draws all its ink: done again only when what decides the size changes.
    const SizeKey key{options.scale, options.trim, options.withCaption};
    if (m_sizeKey != key) {
        m_pictureSize = exportPixelSize(m_request.jobs, options);
        m_sizeKey = key;
    }
    return m_pictureSize;
}

} // namespace sig
