#include "ui/font_dialog.h"

#include "fonts/face_catalogue.h"
#include "fonts/font_file.h"
#include "fonts/font_record.h"
#include "fonts/gallery.h"
#include "ui/prompts.h"
#include "ui/tile_faces.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace sig {

namespace {

const int kFamilyRole = Qt::UserRole;

// The name as the dialog's first line shows it: at most `width` pixels, cut short with "…", since
// the line is as wide as its text and would make the dialog as wide as a long name. Only the start of
// a long name is measured (no character is narrower than a pixel, bar marks that take no room).
QString shownName(const QString &name, const QFontMetrics &metrics, int width)
{
    QString start = name.left(width);
    if (start.size() == name.size())
        return metrics.elidedText(name, Qt::ElideRight, width);
    if (start.back().isHighSurrogate())
        start.chop(1);
    return metrics.elidedText(start + QChar(0x2026), Qt::ElideRight, width);
}

// The listed family (as the list spells it) equal to `family`, or empty.
QString listedAs(const QStringList &listed, const QString &family)
{
    for (const QString &one : listed)
        if (one.compare(family, Qt::CaseInsensitive) == 0)
            return one;
    return {};
}

// The family a tile asking for `face` is drawn in, when it is listed: the face itself, or the stand-in
// the font system draws a missing face in.
QString drawnFamily(const QString &face, const QStringList &listed)
{
    if (const QString itself = listedAs(listed, face); !itself.isEmpty())
        return itself;
    const std::optional<QString> standIn = installedFamilyFor(face);
    return standIn ? listedAs(listed, *standIn) : QString();
}

QStringList familiesOf(const QList<GalleryFace> &faces)
{
    QStringList families;
    for (const GalleryFace &face : faces)
        families.append(face.family);
    return families;
}

} // namespace

FontDialog::FontDialog(const FaceRequest &request, Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_request(request)
    , m_prompts(&prompts)
{
    setWindowTitle(QStringLiteral("字体"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(this);
    heading->setText(
        request.name.isEmpty()
            ? QStringLiteral("已安装的字体：")
            : QStringLiteral("能写出“%1”的字体：").arg(shownName(request.name, heading->fontMetrics(), 360)));
    layout->addWidget(heading);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(QStringLiteral("按字体名筛选"));
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    layout->addWidget(m_filter);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("faces"));
    m_list->setMinimumSize(460, 360);
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("选择"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QPushButton *fromFile = buttons->addButton(QStringLiteral("从文件添加…"), QDialogButtonBox::ActionRole);
    fromFile->setObjectName(QStringLiteral("addFile"));
    QPushButton *restore = buttons->addButton(QStringLiteral("恢复默认"), QDialogButtonBox::ResetRole);
    restore->setObjectName(QStringLiteral("restoreDefault"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &FontDialog::chooseSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(fromFile, &QPushButton::clicked, this, &FontDialog::addFromFile);
    connect(restore, &QPushButton::clicked, this, &FontDialog::restoreDefault);
    connect(m_list, &QListWidget::itemActivated, this, &FontDialog::chooseSelected);
    connect(m_filter, &QLineEdit::textChanged, this, &FontDialog::applyFilter);
    fillList();
    m_filter->setFocus();
}

void FontDialog::fillList()
{
    // The catalogue's faces first, each with its kind, then the installed families.
    const QList<GalleryFace> faces = galleryFaces(m_request.name);
    m_currentFamily = drawnFamily(m_request.currentFace, familiesOf(faces));
    for (const GalleryFace &face : faces)
        addRow(face.family,
               face.bundled ? QStringList{QStringLiteral("随程序附带"), kindLabel(face.kind)} : QStringList());
    if (QListWidgetItem *current = rowOf(m_currentFamily)) {
        m_list->setCurrentItem(current);
        m_list->scrollToItem(current);
    }
    // As wide as its widest row, so that a row's notes are not cut off, but never wider than the
    // dialog may grow for a long name: a name of thousands of characters scrolls instead.
    const int rows = m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() +
                     m_list->verticalScrollBar()->sizeHint().width() + 8;
    m_list->setMinimumWidth(std::clamp(rows, 460, 600));
}

void FontDialog::addRow(const QString &family, const QStringList &notes)
{
    QStringList said = notes;
    if (family == m_currentFamily)
        said.append(QStringLiteral("当前"));
    const QString sample = m_request.name.isEmpty() ? QString() : m_request.name + QStringLiteral("    ");
    const QString note = said.isEmpty() ? QString() : QStringLiteral("（%1）").arg(said.join(QStringLiteral("，")));
    auto *item = new QListWidgetItem(sample + family + note, m_list);
    item->setData(kFamilyRole, family);
    QFont face(family);
    face.setPixelSize(24);
    item->setFont(face);
}

QListWidgetItem *FontDialog::rowOf(const QString &family) const
{
    for (int row = 0; !family.isEmpty() && row < m_list->count(); ++row)
        if (m_list->item(row)->data(kFamilyRole).toString() == family)
            return m_list->item(row);
    return nullptr;
}

QStringList FontDialog::listedFamilies() const
{
    QStringList families;
    for (int row = 0; row < m_list->count(); ++row)
        if (!m_list->item(row)->isHidden())
            families.append(m_list->item(row)->data(kFamilyRole).toString());
    return families;
}

QString FontDialog::selectedFamily() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item != nullptr && !item->isHidden() ? item->data(kFamilyRole).toString() : QString();
}

void FontDialog::applyFilter(const QString &text)
{
    QListWidgetItem *firstShown = nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const bool shown = item->data(kFamilyRole).toString().contains(text.trimmed(), Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && firstShown == nullptr)
            firstShown = item;
    }
    // A row the filter hid gives way to the tile's own face where it shows, else to the first row the
    // filter leaves; with no filter, to no row at all, as when the dialog opened.
    if (m_list->currentItem() == nullptr || m_list->currentItem()->isHidden()) {
        QListWidgetItem *current = rowOf(m_currentFamily);
        if (current != nullptr && !current->isHidden())
            m_list->setCurrentItem(current);
        else
            m_list->setCurrentItem(text.trimmed().isEmpty() ? nullptr : firstShown);
    }
}

// Up, Down and the page keys in the filter box move through the list, so typing and choosing need
// no change of focus.
bool FontDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QApplication::sendEvent(m_list, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FontDialog::chooseSelected()
{
    const QString family = selectedFamily();
    if (family.isEmpty() || result() == QDialog::Accepted)
        return;
    // The family the tile is drawn in already: the tile stays as it is. Choosing it would turn a requested
    // face into its stand-in alone, without the faces that fill the stand-in's gaps.
    if (family == m_currentFamily) {
        reject();
        return;
    }
    m_choice = FaceChoice{family, fontFileHolding(family), false};
    accept();
}

void FontDialog::addFromFile()
{
    const QString path = m_prompts->askFontFile(this);
    if (path.isEmpty())
        return;
    const AddedFont added = addFontFile(path, m_request.name, fontDataFolder());
    if (!added.error.isEmpty()) {
        m_prompts->showFontMessage(QStringLiteral("添加字体"), added.error);
        return;
    }
    m_choice = FaceChoice{added.family, added.path, false};
    accept();
}

void FontDialog::restoreDefault()
{
    m_choice = FaceChoice{{}, {}, true};
    accept();
}

} // namespace sig
