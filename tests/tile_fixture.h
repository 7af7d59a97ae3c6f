#pragma once

#include "app/fatal_error.h"
#include "app/globals.h"
#include "fake_prompts.h"
#include "ui/draw_panel.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <array>

using namespace sig;

// The real window as the program opens it, with the tile lists filled and the first preview drawn.
// Every question the window asks goes to `prompts`.
class TileWindowFixture
{
public:
    void open(const CreatedHandler &onCreated = &OnMainWindowCreated)
    {
        // Remembered choices come from a test folder, never from the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        tiles = InitGlobals(report);
        window = loadMainWindow(*tiles, prompts, onCreated);
    }
    // Closes a menu a test left open, then the window.
    void close()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        window.reset();
        FreeGlobals(tiles);
    }

    DrawPanel *tile(int k) const { return window->tilePanel(k); }
    QImage raster(int k) const { return tile(k)->raster().copy(); }
    QLineEdit *field(int which) const { return which == 1 ? window->chineseField() : window->englishField(); }
    QCheckBox *inverted() const { return window->invertBox(); }
    void clickPreview() const { QTest::mouseClick(window->previewButton(), Qt::LeftButton); }
    void clickSave() const { QTest::mouseClick(window->saveButton(), Qt::LeftButton); }
    // Right-clicks tile k as the mouse would; the menu that opened, or nullptr.
    QMenu *rightClickTile(int k) const
    {
        const QPoint inside(30, 40);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, tile(k)->mapToGlobal(inside));
        QApplication::sendEvent(tile(k), &event);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    FatalErrorBox report;
    FakePrompts prompts;
    std::unique_ptr<TileSet> tiles;
    std::unique_ptr<MainWindow> window;
};
