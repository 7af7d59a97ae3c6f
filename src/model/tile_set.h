#pragma once

#include "model/control_ref.h"
#include "model/tile_job.h"
#include "model/tile_list.h"

#include <QHash>

#include <optional>

namespace sig {

// What the tiles were last drawn from. Exports and copies draw from these, so that they show what
// the tiles show even when the fields have been edited since.
struct PreviewInputs
{
    QString chinese;
    QString english;
    bool inverted = true;
    friend bool operator==(const PreviewInputs &, const PreviewInputs &) = default;
};

// A face the user chose for a tile: a family, and the font file the program keeps it in (empty for an
// installed family). An empty family is the tile's requested face.
struct TileFaceChoice
{
    QString family;
    QString file;
    friend bool operator==(const TileFaceChoice &, const TileFaceChoice &) = default;
};

// The tiles of one window (or of one command-line run): the three parallel lists, item i of each
// belonging to tile i, and each tile's face choice, shrink-to-fit and the last preview's inputs.
// Owned by whoever starts the program and handed to the window, which edits it; every item read is
// checked against the list's count and a bad index ends the program through the report.
class TileSet
{
public:
    explicit TileSet(FatalReport &report);

    TileList<ControlRef> &TilePanels() { return m_panels; }
    const TileList<ControlRef> &TilePanels() const { return m_panels; }
    TileList<TileText> &TileFonts() { return m_fonts; }
    const TileList<TileText> &TileFonts() const { return m_fonts; }
    TileList<TileText> &TileCaptions() { return m_captions; }
    const TileList<TileText> &TileCaptions() const { return m_captions; }

    // TileFonts and TileCaptions replaced by private copies of the constant tables, in their order.
    void copyDefaultLists();

    // The tile's face becomes `choice.family` (its item of TileFonts), or its requested face again
    // when the family is empty. `tile` is 1-based and checked like an item read.
    void chooseFace(int tile, const TileFaceChoice &choice);
    TileFaceChoice chosenFace(int tile) const;

    bool shrinksToFit(int tile) const;
    void setShrinksToFit(int tile, bool on);

    // The tile's own design (see TileJob::design), or none to draw it as it always has. `tile` is
    // 1-based and checked like an item read.
    void setDesign(int tile, const std::optional<Design> &design);
    std::optional<Design> design(int tile) const;

    const PreviewInputs &lastPreview() const { return m_lastPreview; }
    void setLastPreview(const PreviewInputs &inputs) { m_lastPreview = inputs; }

    // Tile k as it is drawn from these names: caption, face and shrinking from the lists.
    TileJob job(int k, const QString &chinese, const QString &english) const;
    // Tile k as the last preview drew it.
    TileJob previewJob(int k) const;

    FatalReport &report() const { return *m_report; }

private:
    FatalReport *m_report;
    TileList<ControlRef> m_panels;
    TileList<TileText> m_captions;
    TileList<TileText> m_fonts;
    QHash<int, TileFaceChoice> m_faces;
    QHash<int, bool> m_shrink;
    QHash<int, Design> m_designs;
    PreviewInputs m_lastPreview;
};

// A private copy of a constant text; nullptr gives an item without text. A copy that cannot be
// allocated ends the program through the report.
TileText copyText(const char16_t *text, FatalReport &report);

} // namespace sig
