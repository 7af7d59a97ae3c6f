#include "app/globals.h"

#include "ui/control_table.h"
#include "ui/main_window.h"
#include "ui/preview_cache.h"
#include "ui/tile_designs.h"
#include "ui/tile_faces.h"

namespace sig {

std::unique_ptr<TileSet> InitGlobals(FatalReport &report)
{
    try {
        return std::make_unique<TileSet>(report);
    } catch (const std::bad_alloc &) {
        report.FatalRuntimeError(0, allocationFailureMessage(qint64(sizeof(TileSet))));
    }
}

void FreeGlobals(std::unique_ptr<TileSet> &tiles)
{
    tiles.reset();
}

void OnMainWindowCreated(MainWindow &window)
{
    TileSet &tiles = window.tiles();
    for (const std::u16string_view name : kTilePanelNames)
        tiles.TilePanels().append(mainWindowControl(name));
    tiles.copyDefaultLists();
    applyRememberedTileFaces(tiles); // the user's own faces, before anything is drawn
    applyRememberedTileDesigns(tiles);
    showFirstPreview(window); // kept from the last start when nothing that decides its pixels changed
}

} // namespace sig
