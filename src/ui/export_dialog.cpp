#include "ui/export_dialog.h"

#include "export/image_export.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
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

} // namespace

ExportDialog::ExportDialog(const ExportRequest &request, Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_request(request)
    , m_prompts(prompts)
{
    setWindowTitle(request.wholeSheet ? QStringLiteral("导出整张") : QStringLiteral("导出图片"));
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
    m_background->addItem(QStringLiteral("同预览"), int(ExportBackground::AsPreview));
    m_ink = new QComboBox(this);
    m_ink->addItem(QStringLiteral("同预览"));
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
    return options;
}

void ExportDialog::refreshPreview()
{
    const ExportOptions chosen = options();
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
