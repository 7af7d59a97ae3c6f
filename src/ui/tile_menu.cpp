#include "ui/tile_menu.h"

#include "ui/design_actions.h"
#include "ui/main_window.h"
#include "ui/tile_actions.h"

#include <QMenu>
#include <QPointer>

namespace sig {

namespace {

QMenu *newMenu(QWidget *owner)
{
    auto *menu = new QMenu(owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

// The entries act on the window only while it stands: a dialog one of them opens may outlive it.
void addTileEntries(QMenu &menu, int tile, MainWindow &window)
{
    QPointer<MainWindow> guarded(&window);
    QAction *copy = menu.addAction(QStringLiteral("复制图片"), &menu, [tile, guarded] {
        if (guarded)
            copyTileImage(*guarded, tile);
    });
    copy->setObjectName(QStringLiteral("copyTile"));
    QAction *save = menu.addAction(QStringLiteral("导出图片…"), &menu, [tile, guarded] {
        if (guarded)
            exportTileImage(*guarded, tile);
    });
    save->setObjectName(QStringLiteral("exportTile"));
    menu.addSeparator();
    QAction *face = menu.addAction(QStringLiteral("字体…"), &menu, [tile, guarded] {
        if (guarded)
            chooseTileFace(*guarded, tile);
    });
    face->setObjectName(QStringLiteral("tileFace"));
    QAction *shrink = menu.addAction(QStringLiteral("自动缩小"));
    shrink->setObjectName(QStringLiteral("shrinkToFit"));
    shrink->setCheckable(true);
    shrink->setChecked(window.tiles().shrinksToFit(tile));
    QObject::connect(shrink, &QAction::toggled, &menu, [tile, guarded](bool on) {
        if (guarded)
            setTileShrinking(*guarded, tile, on);
    });
}

void addStudioEntry(QMenu &menu, int tile, MainWindow &window)
{
    QPointer<MainWindow> guarded(&window);
    QAction *design = menu.addAction(QStringLiteral("设计…"), &menu, [tile, guarded] {
        if (guarded)
            guarded->openStudio(tile);
    });
    design->setObjectName(QStringLiteral("designTile"));
    if (window.tiles().design(tile)) {
        QAction *undesign = menu.addAction(QStringLiteral("取消设计"), &menu, [tile, guarded] {
            if (guarded)
                removeTileDesign(*guarded, tile);
        });
        undesign->setObjectName(QStringLiteral("removeDesign"));
    }
}

void addSheetEntry(QMenu &menu, MainWindow &window)
{
    QPointer<MainWindow> guarded(&window);
    QAction *sheet = menu.addAction(QStringLiteral("导出整张…"), &menu, [guarded] {
        if (guarded)
            exportWholeSheet(*guarded);
    });
    sheet->setObjectName(QStringLiteral("exportSheet"));
}

} // namespace

QMenu *tileMenu(int tile, MainWindow &window)
{
    QMenu *menu = newMenu(&window);
    addTileEntries(*menu, tile, window);
    menu->addSeparator();
    addSheetEntry(*menu, window);
    menu->addSeparator();
    addStudioEntry(*menu, tile, window);
    return menu;
}

QMenu *windowTileMenu(MainWindow &window)
{
    QMenu *menu = newMenu(&window);
    const TileList<TileText> &captions = window.tiles().TileCaptions();
    for (qint32 k = 1; k <= captions.count(); ++k) {
        QMenu *sub = menu->addMenu(QStringLiteral("&%1 %2").arg(k).arg(captions.item(k)));
        sub->setObjectName(QStringLiteral("tile%1").arg(k));
        addTileEntries(*sub, k, window);
        sub->addSeparator();
        addStudioEntry(*sub, k, window);
    }
    menu->addSeparator();
    addSheetEntry(*menu, window);
    return menu;
}

} // namespace sig
