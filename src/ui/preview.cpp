#include "ui/preview.h"

#include "fonts/face_catalogue.h"
#include "model/tile_catalogue.h"
#include "render/tile_renderer.h"
#include "ui/draw_panel.h"
#include "ui/main_window.h"
#include "ui/tile_designs.h"

namespace sig {

namespace {

// On a dense screen the tile also gets a picture drawn at the screen's pixel ratio, so that its edges
// are as sharp as the controls'. The raster that is saved and copied stays the one at ratio 1.
void showSharperTile(DrawPanel &panel, const TileJob &job, bool inverted)
{
    const double ratio = panel.devicePixelRatioF();
    if (ratio <= 1.0)
        return;
    QImage sharper = renderTileRaster(job, inverted, ratio, panel.dpi());
    sharper.setDevicePixelRatio(ratio);
    panel.showSharper(std::move(sharper));
}

// A line naming the characters of the name that no installed font can draw, which the tile shows as
// boxes; empty when there are none.
QString missingCharactersNote(const TileJob &job)
{
    const QList<char32_t> missing = undrawableCharacters(job);
    if (missing.isEmpty())
        return {};
    QStringList codes;
    for (const char32_t c : missing)
        codes.append(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    return QStringLiteral("\n缺字：%1（已安装的字体都写不出，画作方框）").arg(codes.join(QStringLiteral("、")));
}

// The face that drew the tile, and the tile's design when it has one.
QString faceNote(const DrawPanel &panel, const TileJob &job)
{
    if (!job.design)
        return faceDescription(job.face, panel.drawingFont());
    return designDescription(*job.design, faceDescription(job.design->face, panel.drawingFont()));
}

// The tile as the job says, its tooltip naming the face that drew it (and its design) and any
// character it could not draw.
void drawTile(DrawPanel &panel, const TileJob &job, bool inverted)
{
    renderTile(panel.surface(), job, inverted);
    panel.setToolTip(faceNote(panel, job) + missingCharactersNote(job));
    showSharperTile(panel, job, inverted);
}

TileDrawing drawingOf(const DrawPanel &panel, const TileJob &job, bool inverted)
{
    return TileDrawing{job, inverted, panel.devicePixelRatioF(), panel.dpi()};
}

// The pixels would be the same: a long name takes seconds to draw for nothing.
void drawUnlessShown(DrawnTiles &drawn, DrawPanel &panel, const TileJob &job, bool inverted)
{
    const TileDrawing drawing = drawingOf(panel, job, inverted);
    if (drawn.shows(panel, drawing))
        return;
    drawTile(panel, job, inverted);
    drawn.remember(panel, drawing);
}

} // namespace

bool DrawnTiles::shows(const DrawPanel &panel, const TileDrawing &drawing) const
{
    const auto found = m_shown.constFind(&panel);
    return found != m_shown.constEnd() && found->rasterKey == panel.raster().cacheKey() &&
           found->drawing == drawing;
}

void DrawnTiles::remember(const DrawPanel &panel, const TileDrawing &drawing)
{
    m_shown.insert(&panel, Shown{drawing, panel.raster().cacheKey()});
}

void redrawTile(MainWindow &window, int k)
{
    const TileSet &tiles = window.tiles();
    if (DrawPanel *panel = window.panelAt(tiles.TilePanels().item(k))) {
        const TileJob job = tiles.previewJob(k);
        drawTile(*panel, job, tiles.lastPreview().inverted);
        window.drawnTiles().remember(*panel, drawingOf(*panel, job, tiles.lastPreview().inverted));
    }
}

void RenderPreview(MainWindow &window)
{
    TileSet &tiles = window.tiles();
    const QString chinese = fieldText(window.chineseField());
    QString english;
    const qint32 count = tiles.TilePanels().count();
    for (qint32 k = 1; k <= count; ++k) {
        DrawPanel *panel = window.panelAt(tiles.TilePanels().item(k));
        if (panel == nullptr)
            continue; // not a panel of this window
        const bool white = isTicked(window.invertBox());
        if (tileScript(k) == TileScript::Latin)
            english = fieldText(window.englishField()); // read from the fifth tile on, as it is then
        drawUnlessShown(window.drawnTiles(), *panel, tiles.job(k, chinese, english), white);
    }
    tiles.setLastPreview({chinese, english, isTicked(window.invertBox())});
}

} // namespace sig
