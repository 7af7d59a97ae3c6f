#pragma once

#include "fonts/face_kinds.h"

#include <QList>
#include <QString>

#include <optional>

namespace sig {

// One face of the gallery: a bundled signature face of the catalogue, or an installed family.
struct GalleryFace
{
    QString family;
    QString file; // the bundled file, or the installed family's file (empty when none is known)
    FaceKind kind = FaceKind::Other;
    QString licence; // "OFL-1.1" for every bundled face; empty for an installed one
    bool bundled = false;
    friend bool operator==(const GalleryFace &, const GalleryFace &) = default;
};

// Every bundled face whose file is present, in catalogue order.
QList<GalleryFace> bundledGalleryFaces();

// The faces whose own glyphs draw every character of `name` (white space aside; the rule of
// coversText): the bundled ones in catalogue order, the Latin faces first when the name has Latin
// letters and no Han character, then every installed family that does and is not bundled (kind Other), in the font
// system's order. A name of white space alone is drawn by every face. The coverage of each face is
// found once (its character map, opened once) and kept, so asking again for every keystroke is cheap;
// call it on the thread that shows the faces.
QList<GalleryFace> galleryFaces(const QString &name);

// The faces of `faces` of one kind, in their order.
QList<GalleryFace> facesOfKind(const QList<GalleryFace> &faces, FaceKind kind);
// The kinds present in `faces`, in the order of faceKinds(): what a filter by kind offers.
QList<FaceKind> kindsIn(const QList<GalleryFace> &faces);

// The kind of a face: a bundled face's own; for a face the tiles ask for (方正黄草简体), the kind of the
// bundled face that stands in for it; none for any other face.
std::optional<FaceKind> faceKindOf(const QString &face);

// Registers with the font system, once a run, the bundled files that start-up left out (it registers
// only the tiles' own faces, to start quickly); a family installed already is left to its installed
// file. Every function above calls it first. Returns how many files this call registered.
int registerCatalogueFaces();
// Forgets the coverage found so far, for when the installed fonts have changed (and for measuring the
// first call); the registrations stay.
void forgetGalleryCoverage();

// The file an installed family is drawn from: the font file the program registered it from, else the
// one fontconfig lists for it (its regular style where it has one); empty when neither knows it.
QString installedFontFile(const QString &family);

} // namespace sig
