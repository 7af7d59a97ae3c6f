/*
 * Lists the signatures in a SignatureStore, with a thumbnail for each readable file and a dashed
 * empty frame with the reason for each unreadable one. List rows line up with the cached m_entries
 * vector by index, so selected() turns the current row into an entry. Each action reads that
 * entry, then branches on whether its art is a TypedSignature or a Drawing: typed ones go into the
 * studio, drawn ones leave through a signal, and export and copy go through the studio's
 * StudioActions. Save, replace and delete go through the store, then fillList or refresh reads the
 * folder again. m_openedFile links "保存修改" to the typed file opened last, and updateButtons
 * re-evaluates the buttons after each change.
 */
#include "ui/my_signatures_page.h"

#include "render/signature_art.h"
#include "ui/prompts.h"
#include "ui/sheet_save.h"
#include "ui/studio_actions.h"
#include "ui/studio_window.h"
#include "ui/write_failure_text.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace sig {

namespace {

// Also set as the list's icon size, so every thumbnail and dashed frame takes the same room.
constexpr QSize kIconSize(120, 60);
// Each item keeps its entry's file name under this role, so fillList can find the earlier
// selection again after reading the folder anew.
constexpr int kFileRole = Qt::UserRole;

// LaterVersion, MissingField and WrongType put the entry's version or detail into the text; None
// and any value outside the switch give an empty string.
QString contentReason(const StoreEntry &entry)
{
    switch (entry.content) {
    case SignatureFileError::None: return {};
    case SignatureFileError::Empty: return QStringLiteral("文件是空的");
    case SignatureFileError::Truncated: return QStringLiteral("文件不完整");
    case SignatureFileError::NotJson: return QStringLiteral("文件已损坏");
    case SignatureFileError::NotOurs: return QStringLiteral("不是签名文件");
    case SignatureFileError::LaterVersion:
        return QStringLiteral("由更新版本的程序保存（格式版本 %1），请升级程序").arg(entry.version);
    case SignatureFileError::MissingField: return QStringLiteral("文件缺少内容（%1）").arg(entry.detail);
    case SignatureFileError::WrongType: return QStringLiteral("文件内容有误（%1）").arg(entry.detail);
    case SignatureFileError::TooLarge: return QStringLiteral("文件过大");
    }
    return {};
}

// The signature's picture, trimmed to its ink and scaled to fit the icon, on its own background.
QPixmap signatureIcon(const SignatureArt &art, qreal pixelRatio)
{
    // The size at scale 1 is the art's own extent; the max with 1.0 keeps empty art from dividing
    // by zero. Example: 240 x 60 art at pixel ratio 2 gives min(120/240, 60/60) × 2 = 1.0.
    const QSizeF full = artPicture(art, 1.0, true).size;
    const double scale = std::min(kIconSize.width() / std::max(full.width(), 1.0),
                                  kIconSize.height() / std::max(full.height(), 1.0)) * pixelRatio;
    const DesignPicture picture = artPicture(art, scale, true);
    // The painter's 1/ratio scale cancels the image's device pixel ratio, so drawing happens in
    // device pixels and matches a scale that already includes the ratio.
    QImage image(kIconSize * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(1.0 / pixelRatio, 1.0 / pixelRatio);
    const QSizeF room = QSizeF(kIconSize) * pixelRatio;
    // Centres the picture in the room. Example: a 240 x 120 room and a 240 x 60 picture give an
    // offset of (0, 30).
    painter.translate((room.width() - picture.size.width()) / 2.0, (room.height() - picture.size.height()) / 2.0);
    // The background fills only the picture's rectangle, so the icon stays transparent around it.
    painter.fillRect(QRect(QPoint(0, 0), picture.size), QColor::fromRgba(artBackground(art)));
    paintShape(painter, picture.shape, QColor::fromRgba(artInk(art)));
    painter.end();
    return QPixmap::fromImage(image);
}

// An unreadable file's place in the icon column: an empty frame, so that every title starts at the
// same place and every row has the same height.
QPixmap unreadableIcon(const QColor &grey, qreal pixelRatio)
{
    QPixmap pixmap(kIconSize * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(grey, 1.0, Qt::DashLine));
    // The frame is inset by 4.5 on each side, which makes it 111 x 51 inside the 120 x 60 icon.
    painter.drawRect(QRectF(QPointF(4.5, 4.5), QSizeF(kIconSize) - QSizeF(9, 9)));
    return pixmap;
}

// Export uses this as the suggested file name for a drawn signature.
QString fileStemOf(const StoreEntry &entry)
{
    return signatureFileStem(entry.title);
}

} // namespace

// EACCES and EPERM get a fixed permission message, other read errors get the system's text, and
// BadContent uses the content reasons above.
QString unreadableReason(const StoreEntry &entry)
{
    switch (entry.problem) {
    case EntryProblem::None: return {};
    case EntryProblem::CannotRead:
        return entry.systemError == EACCES || entry.systemError == EPERM ? QStringLiteral("没有读取权限")
                                                                         : qt_error_string(entry.systemError);
    case EntryProblem::NotRegularFile: return QStringLiteral("不是普通文件");
    case EntryProblem::TooLarge: return QStringLiteral("文件过大");
    case EntryProblem::BadContent: return contentReason(entry);
    }
    return {};
}

// The list is not read here; showEvent reads it. Only one of the list and the empty note is shown
// at a time, and each gets stretch 1 in the layout.
MySignaturesPage::MySignaturesPage(StudioWindow &studio, SignatureStore &store, QWidget *parent)
    : QWidget(parent)
    , m_studio(&studio)
    , m_store(&store)
{
    setObjectName(QStringLiteral("mySignatures"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("savedSignatures"));
    m_list->setIconSize(kIconSize);
    m_list->setSpacing(2);
    m_list->setUniformItemSizes(false);
    m_list->setWordWrap(true);
    layout->addWidget(m_list, 1);
    m_emptyNote = new QLabel(QStringLiteral("还没有保存的签名。\n\n点“保存当前设计…”保存“字体”页上的设计，\n"
                                            "或在“手写”页点“保存到我的签名…”保存手写的签名。"),
                             this);
    m_emptyNote->setObjectName(QStringLiteral("noSignatures"));
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setEnabled(false); // greyed, as a hint is
    m_emptyNote->hide();
    layout->addWidget(m_emptyNote, 1);
    layout->addWidget(buildButtons());
    // Changing the row, or the studio gaining or losing actions, re-evaluates the buttons; an
    // activated item opens.
    connect(m_list, &QListWidget::currentRowChanged, this, &MySignaturesPage::updateButtons);
    connect(m_list, &QListWidget::itemActivated, this, &MySignaturesPage::openSelected);
    connect(m_studio, &StudioWindow::actionsChanged, this, &MySignaturesPage::updateButtons);
    // Nothing is listed yet, so selected() is null and every button that needs a selection starts
    // disabled.
    updateButtons();
}

QWidget *MySignaturesPage::buildButtons()
{
    auto *row = new QWidget(this);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Makes the button inside the row, names it so it can be found, and connects its click to the
    // given member slot.
    const auto add = [&](const QString &text, const char *name, void (MySignaturesPage::*slot)()) {
        auto *button = new QPushButton(text, row);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_save = add(QStringLiteral("保存当前设计…"), "saveSignature", &MySignaturesPage::saveCurrentDesign);
    m_saveChanges = add(QStringLiteral("保存修改"), "saveChanges", &MySignaturesPage::saveChanges);
    // Keeps the two save buttons on the left, apart from the actions on the selected signature.
    buttons->addStretch(1);
    m_open = add(QStringLiteral("打开"), "openSignature", &MySignaturesPage::openSelected);
    m_export = add(QStringLiteral("导出…"), "exportSignature", &MySignaturesPage::exportSelected);
    m_copy = add(QStringLiteral("复制"), "copySignature", &MySignaturesPage::copySelected);
    m_delete = add(QStringLiteral("删除"), "deleteSignature", &MySignaturesPage::deleteSelected);
    return row;
}

void MySignaturesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Reading the folder on every show picks up files that changed while the page was hidden.
    refresh();
}

void MySignaturesPage::refresh()
{
    // The conditional yields a copy of the name, so it still holds after fillList replaces
    // m_entries, which `current` points into.
    const StoreEntry *current = selected();
    fillList(current != nullptr ? current->fileName : QString());
}

void MySignaturesPage::fillList(const QString &selectFile)
{
    m_entries = m_store->list();
    // Blocked so that clearing and reselecting emit no currentRowChanged while rows and m_entries
    // are out of step; updateButtons runs once at the end instead.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (const StoreEntry &entry : m_entries) {
        auto *item = new QListWidgetItem(m_list);
        item->setData(kFileRole, entry.fileName);
        item->setToolTip(QDir::toNativeSeparators(m_store->folder() + QLatin1Char('/') + entry.fileName));
        const QString date = entry.modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        // Readable entries show title and date; the others show title and reason in grey, with the
        // dashed frame.
        if (entry.readable()) {
            item->setText(entry.title + QLatin1Char('\n') + date);
            item->setIcon(signatureIcon(entry.signature->art, devicePixelRatioF()));
            continue;
        }
        item->setText(entry.title + QStringLiteral("\n无法读取：") + unreadableReason(entry));
        item->setForeground(grey);
        item->setIcon(unreadableIcon(grey, devicePixelRatioF()));
    }
    // If no row holds the requested file, the first row is chosen when there is one.
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(kFileRole).toString() == selectFile)
            m_list->setCurrentRow(row);
    if (m_list->currentRow() < 0 && m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_list->setVisible(!m_entries.empty());
    m_emptyNote->setVisible(m_entries.empty());
    updateButtons();
}

const StoreEntry *MySignaturesPage::selected() const
{
    const int row = m_list->currentRow();
    // Row i is entry i because fillList adds one item per entry in order; -1 or a stale row gives
    // nullptr.
    return row >= 0 && row < int(m_entries.size()) ? &m_entries[std::size_t(row)] : nullptr;
}

void MySignaturesPage::updateButtons()
{
    const StoreEntry *entry = selected();
    const bool readable = entry != nullptr && entry->readable();
    m_open->setEnabled(readable);
    // Export and copy also need the studio's actions. Delete needs only a selection, so unreadable
    // files can still be removed.
    m_export->setEnabled(readable && m_studio->actions() != nullptr);
    m_copy->setEnabled(readable && m_studio->actions() != nullptr);
    m_delete->setEnabled(entry != nullptr);
    // Depends on the file opened last, not on the current selection.
    m_saveChanges->setEnabled(!m_openedFile.isEmpty());
    m_saveChanges->setToolTip(m_openedFile.isEmpty()
                                  ? QStringLiteral("先打开一个用字体设计的签名")
                                  : QStringLiteral("把当前设计写回“%1”").arg(m_openedTitle));
}

void MySignaturesPage::forgetOpened()
{
    m_openedFile.clear();
    m_openedTitle.clear();
    updateButtons();
}

void MySignaturesPage::openSelected()
{
    const StoreEntry *entry = selected();
    if (entry == nullptr || !entry->readable())
        return;
    // Only the typed branch records the opened file; opening a drawing leaves the earlier typed
    // file as the one "保存修改" writes to.
    if (const auto *typed = std::get_if<TypedSignature>(&entry->signature->art)) {
        const QString file = entry->fileName;
        const QString title = entry->title;
        m_studio->openSignature(*typed);
        m_openedFile = file;
        m_openedTitle = title;
    } else {
        // Any art that is not a TypedSignature is taken as a Drawing.
        Q_EMIT openDrawingRequested(std::get<Drawing>(entry->signature->art));
    }
    updateButtons();
}

void MySignaturesPage::exportSelected()
{
    const StoreEntry *entry = selected();
    StudioActions *actions = m_studio->actions();
    if (entry == nullptr || !entry->readable() || actions == nullptr)
        return;
    // Typed signatures export with their name, design and face label; drawings export with the
    // file stem taken from the title.
    if (const auto *typed = std::get_if<TypedSignature>(&entry->signature->art))
        actions->exportDesign(this, typed->name, typed->design, faceLabelOf(typed->design.face));
    else
        actions->exportDrawing(this, std::get<Drawing>(entry->signature->art), fileStemOf(*entry));
    refresh();
}

void MySignaturesPage::copySelected()
{
    const StoreEntry *entry = selected();
    StudioActions *actions = m_studio->actions();
    if (entry == nullptr || !entry->readable() || actions == nullptr)
        return;
    if (const auto *typed = std::get_if<TypedSignature>(&entry->signature->art))
        actions->copyDesign(typed->name, typed->design);
    else
        actions->copyDrawing(std::get<Drawing>(entry->signature->art));
}

void MySignaturesPage::deleteSelected()
{
    const StoreEntry *entry = selected();
    if (entry == nullptr)
        return;
    // A readable entry is named by its title and an unreadable one by its file name.
    const QString question = entry->readable()
                                 ? QStringLiteral("删除签名“%1”？此操作无法撤销。").arg(entry->title)
                                 : QStringLiteral("删除无法读取的文件“%1”？此操作无法撤销。").arg(entry->fileName);
    if (!m_studio->prompts().askYesNo(this, QStringLiteral("删除签名"), question))
        return;
    // The opened file is checked against result.fileName whether or not the removal succeeded.
    const StoreResult result = m_store->remove(*entry);
    if (!result.done())
        warn(QStringLiteral("“%1”没有删除。\n\n原因：%2")
                 .arg(result.fileName, qt_error_string(result.outcome.systemError)));
    if (result.fileName == m_openedFile)
        forgetOpened();
    // `entry` is not used after this, because refresh replaces the vector it points into.
    refresh();
}

void MySignaturesPage::saveCurrentDesign()
{
    // The studio's current name is both the suggested title and the name kept in the signature.
    saveArt(m_studio->name(), TypedSignature{m_studio->name(), m_studio->design()});
}

void MySignaturesPage::saveDrawing(const Drawing &drawing)
{
    saveArt(QStringLiteral("手写签名"), drawing);
}

void MySignaturesPage::saveArt(const QString &initialTitle, const SignatureArt &art)
{
    const std::optional<QString> title =
        m_studio->prompts().askText(this, QStringLiteral("保存签名"), QStringLiteral("标题："), initialTitle);
    // A cancelled prompt writes nothing and leaves the list as it was.
    if (!title)
        return;
    const StoreResult result = m_store->save(*title, art);
    reportWrite(result);
    // After a successful save, the new file is the one selected.
    fillList(result.done() ? result.fileName : QString());
}

void MySignaturesPage::saveChanges()
{
    // Searches the cached entries, not the folder: if the file is gone since the last read, it
    // warns, forgets the file and reads the folder again.
    const auto opened = std::find_if(m_entries.begin(), m_entries.end(),
                                     [this](const StoreEntry &e) { return e.fileName == m_openedFile; });
    if (opened == m_entries.end()) {
        warn(QStringLiteral("打开的签名已不在“我的签名”中。"));
        forgetOpened();
        refresh();
        return;
    }
    // Replaces the same file with the studio's name and design, then reads the folder again with
    // that file still selected.
    reportWrite(m_store->replace(*opened, TypedSignature{m_studio->name(), m_studio->design()}));
    fillList(m_openedFile);
}

// A file that could not be written keeps what it had; the warning says why, as every save does.
void MySignaturesPage::reportWrite(const StoreResult &result)
{
    const QString path = QDir::toNativeSeparators(m_store->folder() + QLatin1Char('/') + result.fileName);
    // refusedUnreadable is checked first: the store would not write over a file it could not read.
    // Only after that does a failed write give its reason.
    if (result.refusedUnreadable)
        warn(QStringLiteral("“%1”已无法读取，没有写入，以免覆盖其中的内容。").arg(path));
    else if (!result.outcome.written)
        warn(QStringLiteral("签名没有保存到“%1”。\n\n原因：%2").arg(path, describeWriteFailure(result.outcome)));
}

void MySignaturesPage::warn(const QString &text)
{
    // Every warning on this page goes through the studio's prompts under the page's title.
    m_studio->prompts().showSaveWarning(QStringLiteral("我的签名"), text);
}

} // namespace sig
