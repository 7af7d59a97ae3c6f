#include "ui/studio_window.h"

#include "fonts/face_kinds.h"
#include "fonts/gallery.h"

#include "export/signature_store.h"
#include "fonts/font_file.h"
#include "fonts/font_record.h"
#include "ui/drawing_page.h"
#include "ui/my_signatures_page.h"
#include "ui/seal_page.h"
#include "ui/practice_page.h"
#include "ui/settings.h"
#include "ui/studio_actions.h"
#include "ui/studio_controls.h"
#include "ui/studio_gallery.h"
#include "ui/studio_view.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace sig {

namespace {

const QString kGeometryKey = QStringLiteral("studio/geometry");
constexpr QSize kFirstSize(1000, 660);

} // namespace

StudioWindow::StudioWindow(Prompts &prompts, QWidget *parent, std::unique_ptr<SignatureStore> store)
    : QWidget(parent, Qt::Window)
    , m_prompts(&prompts)
    , m_store(store ? std::move(store) : std::make_unique<SignatureStore>(defaultSignaturesFolder()))
{
    setObjectName(QStringLiteral("studio"));
    setWindowTitle(QStringLiteral("签名设计室"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("姓名"), this));
    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(QStringLiteral("studioName"));
    QFont large = m_nameField->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    m_nameField->setFont(large);
    top->addWidget(m_nameField, 1);
    layout->addLayout(top);
    // The pages share the name at the top; the first, the faces, is the typed design.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("studioPages"));
    m_pages->setDocumentMode(true);
    // Tab goes from the name straight to the page; Ctrl+Tab and Ctrl+PgDown change pages.
    m_pages->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto *facesPage = new QWidget(m_pages);
    auto *body = new QHBoxLayout(facesPage);
    body->addWidget(buildGallerySide(), 3);
    body->addWidget(buildDesignSide(), 2);
    m_pages->addTab(facesPage, QStringLiteral("字体"));
    layout->addWidget(m_pages, 1);
    m_drawingPage = new DrawingPage(*this);
    addPage(m_drawingPage, QStringLiteral("手写"));
    addPage(new SealPage(*this), QStringLiteral("印章"));
    auto *practice = new PracticePage(*this);
    addPage(practice, QStringLiteral("练习帖"));
    m_mySignatures = new MySignaturesPage(*this, *m_store);
    addPage(m_mySignatures, QStringLiteral("我的签名"));
    // The practice sheet may take the hand-drawn signature as its model, while there is one.
    connect(m_drawingPage, &DrawingPage::drawingChanged, practice, [this, practice] {
        const Drawing drawing = m_drawingPage->drawing();
        practice->setDrawing(drawing.strokes.empty() ? std::nullopt : std::optional<Drawing>(drawing));
    });
    // A saved drawing opens on the 手写 page; that page's drawings are saved among "我的签名".
    connect(m_mySignatures, &MySignaturesPage::openDrawingRequested, this, [this](const Drawing &drawing) {
        m_drawingPage->openDrawing(drawing);
        m_pages->setCurrentWidget(m_drawingPage);
    });
    connect(m_drawingPage, &DrawingPage::saveRequested, m_mySignatures, &MySignaturesPage::saveDrawing);

    connect(m_nameField, &QLineEdit::textChanged, this, &StudioWindow::nameEdited);
    connect(m_gallery, &StudioGallery::faceChosen, this, &StudioWindow::chooseFace);
    connect(m_controls, &DesignControls::changed, this, &StudioWindow::controlsChanged);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    setActions(nullptr);

    // Where the person left it last time; a first start takes a size that shows three columns of cards.
    if (!programSettings()->value(kGeometryKey).isValid() ||
        !restoreGeometry(programSettings()->value(kGeometryKey).toByteArray()))
        resize(kFirstSize);
}

QWidget *StudioWindow::buildGallerySide()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    m_kindRow = new QHBoxLayout;
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    m_kindRow->addStretch(1);
    m_faceFilter = new QLineEdit(side);
    m_faceFilter->setObjectName(QStringLiteral("faceFilter"));
    m_faceFilter->setPlaceholderText(QStringLiteral("按字体名筛选"));
    m_faceFilter->setClearButtonEnabled(true);
    m_faceFilter->setMinimumWidth(m_faceFilter->fontMetrics().horizontalAdvance(m_faceFilter->placeholderText()) + 48);
    m_kindRow->addWidget(m_faceFilter);
    column->addLayout(m_kindRow);
    m_gallery = new StudioGallery(m_layouts, side);
    m_gallery->setObjectName(QStringLiteral("gallery"));
    column->addWidget(m_gallery, 1);
    connect(m_faceFilter, &QLineEdit::textChanged, m_gallery, &StudioGallery::setNameFilter);
    connect(m_kinds, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *button) { m_gallery->setKindFilter(button->text()); });
    return side;
}

QWidget *StudioWindow::buildDesignSide()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    m_view = new StudioView(side);
    m_view->setObjectName(QStringLiteral("design"));
    column->addWidget(m_view, 1);
    m_controls = new DesignControls(*m_prompts, side);
    column->addWidget(m_controls);
    auto *buttons = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("用于此格"), side);
    m_apply->setObjectName(QStringLiteral("applyToTile"));
    m_export = new QPushButton(QStringLiteral("导出…"), side);
    m_export->setObjectName(QStringLiteral("exportDesign"));
    m_copy = new QPushButton(QStringLiteral("复制"), side);
    m_copy->setObjectName(QStringLiteral("copyDesign"));
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_export);
    buttons->addWidget(m_copy);
    column->addLayout(buttons);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_actions != nullptr)
            m_actions->applyToTile(m_tile, m_design);
    });
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (m_actions != nullptr)
            m_actions->exportDesign(this, name(), m_design, faceLabel());
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (m_actions != nullptr)
            m_actions->copyDesign(name(), m_design);
    });
    return side;
}

void StudioWindow::setActions(StudioActions *actions)
{
    m_actions = actions;
    for (QPushButton *button : {m_apply, m_export, m_copy})
        button->setEnabled(actions != nullptr);
    Q_EMIT actionsChanged();
}

// Defined here, where the store is a whole type. The pages, children, are deleted after the store;
// none of them reads it on the way out.
StudioWindow::~StudioWindow() = default;

void StudioWindow::openOn(const StudioRequest &request)
{
    m_tile = request.tile;
    setWindowTitle(QStringLiteral("签名设计室 — %1").arg(request.caption));
    takeSignature(request.name, request.design);
    m_mySignatures->forgetOpened(); // the tile's design, not the opened signature's, is shown now
    show();
    raise();
    activateWindow();
    m_nameField->setFocus(Qt::ActiveWindowFocusReason);
}

void StudioWindow::openSignature(const TypedSignature &signature)
{
    // A face from a file the program keeps is registered before anything draws in it (once a run).
    if (!signature.design.faceFile.isEmpty())
        loadFontFile(signature.design.faceFile);
    takeSignature(signature.name, signature.design);
    m_pages->setCurrentIndex(0);
}

void StudioWindow::takeSignature(const QString &name, const Design &design)
{
    m_design = clampedDesign(design);
    m_controls->setDesign(m_design);
    m_nameField->setText(name);
    nameEdited(); // also when the text is the same: the design may have changed
    // The face is selected, or the stand-in the tiles draw it in when it is not installed.
    const std::optional<QString> drawn = installedFamilyFor(m_design.face);
    m_gallery->selectFamily(m_gallery->shownFamilies().contains(m_design.face) ? m_design.face
                                                                                : drawn.value_or(QString()));
}

QString StudioWindow::name() const
{
    return m_nameField->text();
}

void StudioWindow::nameEdited()
{
    offerKindFilters();
    m_gallery->setName(name());
    redrawDesign();
}

// The kinds of the name's script; the filter chosen stays while the script does.
void StudioWindow::offerKindFilters()
{
    const QStringList labels = kindFilters(name());
    if (labels == m_kindLabels)
        return;
    m_kindLabels = labels;
    for (QAbstractButton *button : m_kinds->buttons()) {
        m_kinds->removeButton(button);
        delete button;
    }
    for (int i = 0; i < labels.size(); ++i) {
        // Tool buttons, as narrow as their labels: six kinds and the filter fit the gallery's width.
        auto *button = new QToolButton(this);
        button->setText(labels[i]);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setObjectName(QStringLiteral("kind%1").arg(i));
        m_kinds->addButton(button);
        m_kindRow->insertWidget(i, button);
    }
    if (QAbstractButton *all = kindButton(allKindsLabel()))
        all->setChecked(true);
    m_gallery->setKindFilter(allKindsLabel());
}

QAbstractButton *StudioWindow::kindButton(const QString &label) const
{
    for (QAbstractButton *button : m_kinds->buttons())
        if (button->text() == label)
            return button;
    return nullptr;
}

void StudioWindow::chooseFace(const StudioFace &face)
{
    m_design.face = face.family;
    m_design.faceFile = face.file;
    m_controls->setDesign(m_design);
    redrawDesign();
}

void StudioWindow::controlsChanged()
{
    m_design = m_controls->design();
    redrawDesign();
}

void StudioWindow::redrawDesign()
{
    m_view->setContent(m_layouts.layout(name(), m_design.face), m_design);
    Q_EMIT signatureChanged();
}

void StudioWindow::addPage(QWidget *page, const QString &title)
{
    page->setParent(m_pages);
    m_pages->addTab(page, title);
}

QString StudioWindow::faceLabel() const
{
    return faceLabelOf(m_design.face);
}

QString faceLabelOf(const QString &face)
{
    const std::optional<FaceKind> kind = faceKindOf(face);
    return kind ? kindLabel(*kind) : face;
}

void StudioWindow::hideEvent(QHideEvent *event)
{
    programSettings()->setValue(kGeometryKey, saveGeometry());
    QWidget::hideEvent(event);
}

} // namespace sig
