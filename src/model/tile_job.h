#pragma once

#include "model/design.h"

#include <QString>

#include <optional>

namespace sig {

// What one tile shows: its caption, the face and size of its name, and the name. A value: everything
// that draws a tile (the window, every export, the command line) draws from one of these.
struct TileJob
{
    QString caption;
    QString face;
    QString name;
    bool english = false; // the romanised name, at 28 points instead of 36
    bool withCaption = true;
    // A name wider than the tile less a margin of 8 pixels is drawn at the largest point size that
    // fits; off, a wide name is cut at both edges.
    bool shrinkToFit = false;
    // The tile's own design: the name in its face and shaping, fitted to the tile, instead of the
    // fixed layout above. None: the tile draws exactly as it always has.
    std::optional<Design> design;
    friend bool operator==(const TileJob &, const TileJob &) = default;
};

// Tile k (1-based) of the six, showing the name of its script.
TileJob tileJob(int k, const QString &caption, const QString &face, const QString &chinese, const QString &english);

} // namespace sig
