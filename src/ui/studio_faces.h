#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sig {

// One card of the studio's gallery: a face that draws every character of the name.
struct StudioFace
{
    QString family;
    QString file;      // the program's copy of a font file the user added; empty otherwise
    QString kindLabel; // the kind filter it shows under ("草书", "花体" …); empty: only under "全部"
    bool bundled = false;
    friend bool operator==(const StudioFace &, const StudioFace &) = default;
};

// The faces whose own glyphs draw every character of `name`: the faces that come with the program
// first, in their order, then the other installed ones in the font system's order. The one place the
// gallery learns its faces from, so that a fuller face catalogue replaces only this function.
QList<StudioFace> studioFaces(const QString &name);

// The filter for every kind.
QString allKindsLabel();
// The kind filters the gallery offers for `name`: the calligraphic kinds for a name with Chinese
// characters, the Latin ones otherwise; "全部" last.
QStringList kindFilters(const QString &name);

} // namespace sig
