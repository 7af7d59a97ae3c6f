#pragma once

#include "export/signature_store.h"
#include "model/design.h"
#include "model/signature.h"
#include "ui/studio_faces.h"
#include "ui/studio_layouts.h"

#include <QWidget>

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace sig {

class DesignControls;
class DrawingPage;
class MySignaturesPage;
class Prompts;
class StudioActions;
class StudioGallery;
class StudioView;

// What the studio opens on: a tile, the name it shows now, and the design to start from (the tile's
// own design, or one in the tile's face).
struct StudioRequest
{
    int tile = 0;
    QString caption;
    QString name;
    Design design;
};

// The studio (签名设计室): the name at the top, the gallery of the faces that draw it, the design
// large with its controls, and "用于此格", "导出…", "复制". Every keystroke in the name redraws; the
// studio's name never writes back to the main window. A window of its own, not modal, resizable, its
// size and place remembered in the settings; Esc closes it. The buttons act through the StudioActions
// it is given, and stay disabled while it has none.
class StudioWindow : public QWidget
{
    Q_OBJECT
public:
    // Colours are asked for through `prompts`, which must outlive the studio. The saved signatures
    // ("我的签名") are kept in `store`; none: the program's folder (defaultSignaturesFolder).
    StudioWindow(Prompts &prompts, QWidget *parent = nullptr, std::unique_ptr<SignatureStore> store = nullptr);
    ~StudioWindow() override;

    // Shows (or raises) the studio on the request's tile.
    void openOn(const StudioRequest &request);
    void setActions(StudioActions *actions);
    // A saved typed signature opened ("我的签名" → 打开): the name field takes its name, the design its
    // design, and the 字体 page is shown. The tile the studio was opened on stays its tile.
    void openSignature(const TypedSignature &signature);

    int tile() const { return m_tile; }
    QString name() const;
    const Design &design() const { return m_design; }
    const LayoutCache &layouts() const { return m_layouts; }
    StudioActions *actions() const { return m_actions; }
    Prompts &prompts() const { return *m_prompts; }

    // The studio's pages ("字体" first); a page of its own (手写, 我的签名, …) is added once, after
    // the faces. Pages read the name and the design from the studio, and follow signatureChanged.
    QTabWidget *pages() const { return m_pages; }
    void addPage(QWidget *page, const QString &title);

    // The page "我的签名" (saved signatures).
    MySignaturesPage *mySignatures() const { return m_mySignatures; }
    DrawingPage *drawingPage() const { return m_drawingPage; }
    QLineEdit *nameField() const { return m_nameField; }
    QLineEdit *faceFilter() const { return m_faceFilter; }
    StudioGallery *gallery() const { return m_gallery; }
    DesignControls *controls() const { return m_controls; }
    StudioView *view() const { return m_view; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *copyButton() const { return m_copy; }
    // The kind filter button labelled `label`, or nullptr when the name's script offers none such.
    QAbstractButton *kindButton(const QString &label) const;

Q_SIGNALS:
    // The name or the typed design changed (every keystroke, face or control).
    void signatureChanged();
    // The actions were given or taken away (setActions).
    void actionsChanged();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildGallerySide();
    QWidget *buildDesignSide();
    void takeSignature(const QString &name, const Design &design);
    void nameEdited();
    void offerKindFilters();
    void chooseFace(const StudioFace &face);
    void controlsChanged();
    void redrawDesign();
    QString faceLabel() const;

    Prompts *m_prompts;
    std::unique_ptr<SignatureStore> m_store;
    StudioActions *m_actions = nullptr;
    LayoutCache m_layouts;
    int m_tile = 0;
    Design m_design;
    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_faceFilter = nullptr;
    QTabWidget *m_pages = nullptr;
    MySignaturesPage *m_mySignatures = nullptr;
    DrawingPage *m_drawingPage = nullptr;
    QHBoxLayout *m_kindRow = nullptr;
    QButtonGroup *m_kinds = nullptr;
    QStringList m_kindLabels;
    StudioGallery *m_gallery = nullptr;
    DesignControls *m_controls = nullptr;
    StudioView *m_view = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_copy = nullptr;
};

// The face as a file name shows it: its kind where the gallery knows one ("行书"), else its family.
QString faceLabelOf(const QString &face);

} // namespace sig
