#pragma once

#include "model/tile_set.h"
#include "ui/control_table.h"
#include "ui/preview.h"
#include "ui/studio_actions.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace sig {

class CommonDlg;
class DrawPanel;
class HyperLinker;
class Prompts;

class StudioWindow;

// The program's one window: a fixed-size frame holding the sixteen controls of the control table, built
// hidden in table order. Esc closes it; Enter and F1 do nothing. It edits the tile set it is given and
// asks the person everything through the prompts it is given; both outlive it.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    MainWindow(TileSet &tiles, Prompts &prompts, QWidget *parent = nullptr);

    TileSet &tiles() const { return *m_tiles; }
    Prompts &prompts() const { return *m_prompts; }

    // The controls, each by what it is for.
    QLineEdit *chineseField() const { return m_chineseField; } // 编辑框1
    QLineEdit *englishField() const { return m_englishField; } // 编辑框2
    QCheckBox *invertBox() const { return m_invertBox; }       // 选择框1
    QPushButton *previewButton() const { return m_previewButton; } // 按钮1
    QPushButton *saveButton() const { return m_saveButton; }       // 按钮2
    DrawPanel *sheetPanel() const { return m_sheetPanel; }         // 保存图片, hidden
    CommonDlg *saveDialog() const { return m_saveDialog; }         // 通用对话框1
    HyperLinker *forumLink() const { return m_forumLink; }         // 超级链接框1
    // 画板1 … 画板6 by tile number (1-based); nullptr outside 1 … 6.
    DrawPanel *tilePanel(int k) const;

    // The control a reference of this window names; nullptr for another window's or an unknown one.
    QObject *control(ControlRef ref) const;
    DrawPanel *panelAt(ControlRef ref) const;

    // What the tiles show now; the preview reads and writes it.
    DrawnTiles &drawnTiles() { return m_drawnTiles; }

    // Opens the studio on tile `tile` (1-based) with the name its field holds now, its face and its
    // design; the one studio, made on first use and owned by the window, is raised on the new tile.
    void openStudio(int tile);
    StudioWindow *studio() const { return m_studio; }
    // What the studio's buttons do; without any (nullptr) they are disabled. Must outlive the window.
    void setStudioActions(StudioActions *actions);

    // Shows the controls whose visible flag is set, without activating anything.
    void showConfiguredControls();
    // Shows and activates the window with the focus on its first tab stop.
    void showAndActivate();

protected:
    void showEvent(QShowEvent *event) override;
    // The first paint also sends for the icon (see giveIcon).
    void paintEvent(QPaintEvent *event) override;
    // A right-click on a tile opens that tile's menu; the keyboard's menu key (or Shift+F10) on any
    // control that has no menu of its own opens the menu of all six tiles.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // A double-click on a tile opens the studio on it.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QObject *createControl(const ControlSpec &row);
    void keepTyped(std::u16string_view name, QObject *created);
    void bindEvents();
    void setupKeys();
    void fitOuterSize();
    int tileAt(QPoint position) const;
    void openMenuFromKeyboard();
    void placeOnScreen();
    void giveIcon();

    TileSet *m_tiles;
    Prompts *m_prompts;
    std::vector<QObject *> m_controls; // in table order: a control's identifier is its position + 1
    QLineEdit *m_chineseField = nullptr;
    QLineEdit *m_englishField = nullptr;
    QCheckBox *m_invertBox = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    DrawPanel *m_sheetPanel = nullptr;
    CommonDlg *m_saveDialog = nullptr;
    HyperLinker *m_forumLink = nullptr;
    std::array<DrawPanel *, 6> m_tilePanels{};
    DrawnTiles m_drawnTiles;
    StudioWindow *m_studio = nullptr;
    std::unique_ptr<StudioActions> m_ownActions; // the real ones, until a test gives others
    StudioActions *m_studioActions = nullptr;
    bool m_iconAsked = false;
};

// Runs while the window is built and still hidden: every control exists, nothing is shown yet.
using CreatedHandler = std::function<void(MainWindow &window)>;

// Builds the main window hidden, runs `onCreated` while it is still hidden, then shows it.
std::unique_ptr<MainWindow> loadMainWindow(TileSet &tiles, Prompts &prompts, const CreatedHandler &onCreated);

// The text a field holds now, and whether the check box shows its tick.
QString fieldText(const QLineEdit *field);
bool isTicked(const QCheckBox *box);

} // namespace sig
