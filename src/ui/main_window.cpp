#include "ui/main_window.h"

#include "model/tile_catalogue.h"
#include "ui/common_dlg.h"
#include "ui/controls.h"
#include "ui/design_actions.h"
#include "ui/draw_panel.h"
#include "ui/hyper_linker.h"
#include "ui/preview.h"
#include "ui/prompts.h"
#include "ui/sheet_save.h"
#include "ui/studio_actions.h"
#include "ui/studio_window.h"
#include "ui/tile_menu.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QMenu>

#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QShortcut>

// Resources compiled into a static library must be initialised by name, outside any namespace.
static void initProgramResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace sig {

namespace {

// The community forum behind the link at the bottom of the window.
const QString kForumAddress = QStringLiteral("https://bbs.yanxilan.net/");

// A picture of the program's icon, read by the built-in PNG reader alone. Left to detect the format,
// the image reader asks the MIME database and loads every image-format plug-in (and the SVG and JPEG
// libraries they need) before it decodes anything, which takes longer than the decoding.
QPixmap iconPicture(const QString &resource)
{
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The sizes a title bar and a task switcher show; the large ones stay with the installed desktop icons.
QIcon programIcon()
{
    QIcon icon;
    icon.addPixmap(iconPicture(QStringLiteral(":/DEFAULT_ICON_16")));
    icon.addPixmap(iconPicture(QStringLiteral(":/DEFAULT_ICON")));
    icon.addPixmap(iconPicture(QStringLiteral(":/DEFAULT_ICON_48")));
    return icon;
}

} // namespace

MainWindow::MainWindow(TileSet &tiles, Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_tiles(&tiles)
    , m_prompts(&prompts)
{
    setWindowTitle(QString::fromUtf16(kMainWindowTitle));
    initProgramResources();
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedSize(kMainWindowOuterSize); // the frame is taken off once the desktop has added it
    placeOnScreen();
    for (const ControlSpec &row : kMainWindowControls) {
        QObject *created = createControl(row);
        created->setObjectName(QString::fromUtf16(row.name));
        keepTyped(row.name, created);
        m_controls.push_back(created);
    }
    bindEvents();
    setupKeys();
    m_ownActions = windowStudioActions(*this);
    m_studioActions = m_ownActions.get();
}

QObject *MainWindow::createControl(const ControlSpec &row)
{
    switch (row.kind) {
    case ControlKind::EditBox: return new EditBox(row, this);
    case ControlKind::Button: return new Button(row, this);
    case ControlKind::CheckBox: return new CheckBox(row, this);
    case ControlKind::Label: return new Label(row, this);
    case ControlKind::DrawPanel: {
        // The six tiles start white; the hidden sheet panel on the button face.
        const Color back = row.visible ? kWhite : kSpecialColor;
        auto *panel = new DrawPanel(row.geometry, back, this);
        return panel;
    }
    case ControlKind::HyperLinker: {
        Prompts *prompts = m_prompts;
        const UrlOpener opener = [prompts](const QUrl &url, QObject *context, OpenDone done) {
            prompts->openUrl(url, context, std::move(done));
        };
        return new HyperLinker(row.geometry, controlText(row), kForumAddress, opener, this);
    }
    case ControlKind::CommonDlg: return new CommonDlg(*m_prompts, this);
    }
    Q_UNREACHABLE();
}

// The table names the controls; the rest of the program reaches them through these members.
void MainWindow::keepTyped(std::u16string_view name, QObject *created)
{
    for (std::size_t i = 0; i < kTilePanelNames.size(); ++i)
        if (name == kTilePanelNames[i])
            m_tilePanels[i] = qobject_cast<DrawPanel *>(created);
    if (name == u"编辑框1")
        m_chineseField = qobject_cast<QLineEdit *>(created);
    else if (name == u"编辑框2")
        m_englishField = qobject_cast<QLineEdit *>(created);
    else if (name == u"选择框1")
        m_invertBox = qobject_cast<QCheckBox *>(created);
    else if (name == u"按钮1")
        m_previewButton = qobject_cast<QPushButton *>(created);
    else if (name == u"按钮2")
        m_saveButton = qobject_cast<QPushButton *>(created);
    else if (name == u"保存图片")
        m_sheetPanel = qobject_cast<DrawPanel *>(created);
    else if (name == u"通用对话框1")
        m_saveDialog = qobject_cast<CommonDlg *>(created);
    else if (name == u"超级链接框1")
        m_forumLink = qobject_cast<HyperLinker *>(created);
}

void MainWindow::bindEvents()
{
    connect(m_previewButton, &QPushButton::clicked, this, [this] { RenderPreview(*this); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { SaveSheet(*this); });
    // Queued: the box waits for a click, which must not happen inside the launcher's own callback.
    connect(
        m_forumLink, &HyperLinker::openingFailed, this,
        [this](const QString &address) { m_prompts->showUnopenedAddress(address); }, Qt::QueuedConnection);
    qobject_cast<EditBox *>(m_englishField)->offerRomanisedName([this] { return fieldText(m_chineseField); });
}

void MainWindow::setupKeys()
{
    // Tab follows the order of creation among the tab stops and wraps at both ends.
    QWidget *previous = nullptr;
    for (std::size_t i = 0; i < kMainWindowControls.size(); ++i) {
        auto *w = qobject_cast<QWidget *>(m_controls[i]);
        if (w == nullptr || !kMainWindowControls[i].tabStop)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }

    // Esc closes the window whichever control has the focus, exactly as the close button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, &MainWindow::openMenuFromKeyboard);
}

int MainWindow::tileAt(QPoint position) const
{
    const TileList<ControlRef> &panels = m_tiles->TilePanels();
    for (qint32 k = 1; k <= panels.count(); ++k) {
        const QWidget *tile = panelAt(panels.item(k));
        if (tile != nullptr && tile->isVisible() && tile->geometry().contains(position))
            return k;
    }
    return 0;
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    const int tile = event->reason() == QContextMenuEvent::Mouse ? tileAt(event->pos()) : 0;
    if (event->reason() == QContextMenuEvent::Mouse && tile == 0)
        return;
    QMenu *menu = tile > 0 ? tileMenu(tile, *this) : windowTileMenu(*this);
    menu->popup(event->globalPos());
    event->accept();
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int tile = event->button() == Qt::LeftButton ? tileAt(event->position().toPoint()) : 0;
    if (tile == 0) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    openStudio(tile);
}

// Shift+F10 opens the menu of the focused control: a field's own edit menu, else the tiles' menu.
void MainWindow::openMenuFromKeyboard()
{
    QWidget *focused = focusWidget();
    if (focused == nullptr)
        focused = this;
    const QPoint centre = focused->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, focused->mapToGlobal(centre));
    QCoreApplication::sendEvent(focused, &event);
}

void MainWindow::openStudio(int tile)
{
    if (tile < 1 || tile > m_tiles->TileFonts().count())
        return;
    StudioRequest request;
    request.tile = tile;
    request.caption = m_tiles->TileCaptions().item(tile);
    request.name = fieldText(tileScript(tile) == TileScript::Chinese ? m_chineseField : m_englishField);
    request.design = m_tiles->design(tile).value_or(Design{});
    if (request.design.face.isEmpty())
        request.design.face = m_tiles->TileFonts().item(tile);
    if (m_studio == nullptr) {
        m_studio = new StudioWindow(*m_prompts, this);
        m_studio->setActions(m_studioActions);
    }
    m_studio->openOn(request);
}

void MainWindow::setStudioActions(StudioActions *actions)
{
    m_studioActions = actions;
    if (m_studio != nullptr)
        m_studio->setActions(actions);
}

DrawPanel *MainWindow::tilePanel(int k) const
{
    return k >= 1 && k <= int(m_tilePanels.size()) ? m_tilePanels[std::size_t(k - 1)] : nullptr;
}

QObject *MainWindow::control(ControlRef ref) const
{
    if (ref.window != kMainWindowId || ref.control < 1 || ref.control > m_controls.size())
        return nullptr;
    return m_controls[ref.control - 1];
}

DrawPanel *MainWindow::panelAt(ControlRef ref) const
{
    return qobject_cast<DrawPanel *>(control(ref));
}

void MainWindow::showConfiguredControls()
{
    for (std::size_t i = 0; i < kMainWindowControls.size(); ++i) {
        if (auto *w = qobject_cast<QWidget *>(m_controls[i]))
            w->setVisible(kMainWindowControls[i].visible);
    }
}

void MainWindow::showAndActivate()
{
    show();
    activateWindow();
    m_chineseField->setFocus(Qt::ActiveWindowFocusReason);
}

// The icon is decoded (three small PNG files, about 0.7 ms) only once the first frame is painted:
// nothing shows it before the window is mapped, and the desktop takes a later icon as well.
void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_iconAsked)
        return;
    m_iconAsked = true;
    QMetaObject::invokeMethod(this, &MainWindow::giveIcon, Qt::QueuedConnection);
}

void MainWindow::giveIcon()
{
    setWindowIcon(programIcon());
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitOuterSize();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fitOuterSize();
}

// The window is 423 x 443 with its frame. The frame's thickness is known only once the desktop has
// framed the window, so the client area shrinks to fit then, and the window is centred again.
void MainWindow::fitOuterSize()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client = kMainWindowOuterSize - frame;
    if (client == size() || client.width() < 408 || client.height() < 408)
        return;
    setFixedSize(client);
    placeOnScreen();
}

// Centred on the primary screen with its frame, and never above or left of the usable area.
void MainWindow::placeOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(placedTopLeft(screen->geometry(), screen->availableGeometry(), kMainWindowOuterSize));
}

std::unique_ptr<MainWindow> loadMainWindow(TileSet &tiles, Prompts &prompts, const CreatedHandler &onCreated)
{
    auto window = std::make_unique<MainWindow>(tiles, prompts);
    window->showConfiguredControls();
    if (onCreated)
        onCreated(*window);
    window->showAndActivate();
    return window;
}

QString fieldText(const QLineEdit *field)
{
    return field != nullptr ? field->text() : QString();
}

bool isTicked(const QCheckBox *box)
{
    return box != nullptr && box->checkState() == Qt::Checked;
}

} // namespace sig
