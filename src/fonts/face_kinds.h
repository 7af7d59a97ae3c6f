#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace sig {

// The signature faces that come with the program, each with its script, its kind and its licence: the
// one catalogue that the studio's gallery, the font dialog, the tiles and the command line share.

enum class FaceScript { Chinese, Latin };

// Chinese faces by their hand (草书 cursive, 行书 running, 楷书 regular, 艺术 artistic, 篆隶 seal and
// clerical), Latin faces as formal script or informal handwriting; a face installed on the system,
// which the catalogue does not know, is Other.
enum class FaceKind { Cao, Xing, Kai, Art, Zhuanli, Script, Handwriting, Other };

// Every kind, in the order the catalogue lists them.
std::span<const FaceKind> faceKinds();
// The window's word for a kind ("草书"; "其他" for Other).
QString kindLabel(FaceKind kind);
// The command line's word for a kind ("cao", "script", "other").
QString kindWord(FaceKind kind);
// The kind the command line's word names, case aside.
std::optional<FaceKind> kindFromWord(const QString &word);
// The script a kind belongs to; Other belongs to none.
std::optional<FaceScript> scriptOf(FaceKind kind);

// The heading under which the installed faces follow the bundled ones.
QString otherFacesHeading();

struct CatalogueFace
{
    const char *family;
    const char *file; // in the bundled font folder; its licence is OFL-<file's stem before "-">.txt
    FaceScript script;
    FaceKind kind;
    const char *licence; // SPDX short name
};

// Every bundled signature face: the Chinese faces, then the Latin ones; within each, the tiles'
// stand-ins first, in the order of the tiles.
std::span<const CatalogueFace> catalogueFaces();
// The entry of a bundled family, case aside; null when the family is not one.
const CatalogueFace *catalogueFace(const QString &family);
// The name of the licence file of a bundled face ("OFL-GreatVibes.txt").
QString licenceFileOf(const CatalogueFace &face);

} // namespace sig
