#include "fonts/gallery.h"

#include "fonts/face_catalogue.h"
#include "fonts/font_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace sig {

namespace {

struct CoveringFace
{
    QRawFont font; // invalid when the family is drawn in another family's glyphs
    QString file;
};

// What the gallery found about each face. One per process, like the font registrations it mirrors:
// the font system is the process's.
struct GalleryState
{
    QMutex guard;
    bool registered = false;
    QHash<QString, CoveringFace> byFamily;
    QHash<QString, QString> installedFiles; // family → the file fontconfig draws it from
};

GalleryState &galleryState()
{
    static GalleryState state;
    return state;
}

// The family's own glyphs, without the fallback fonts the font system would merge in; invalid when
// asking for it gives another family.
QRawFont ownGlyphs(const QString &family)
{
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return {};
    return QRawFont::fromFont(font);
}

const CoveringFace &covering(GalleryState &state, const QString &family, const QString &file)
{
    auto known = state.byFamily.constFind(family);
    if (known == state.byFamily.constEnd())
        known = state.byFamily.insert(family, {ownGlyphs(family), file.isEmpty() ? installedFontFile(family) : file});
    return *known;
}

QString bundledPath(const CatalogueFace &face, const QStringList &files)
{
    const QString name = QString::fromLatin1(face.file);
    for (const QString &file : files)
        if (QFileInfo(file).fileName() == name)
            return QDir::cleanPath(file); // the installed folder is found as "bin/../share/…"
    return {};
}

QList<GalleryFace> presentBundledFaces()
{
    const QStringList files = bundledFontFiles();
    QList<GalleryFace> faces;
    for (const CatalogueFace &face : catalogueFaces()) {
        const QString path = bundledPath(face, files);
        if (!path.isEmpty())
            faces.append({QString::fromLatin1(face.family), path, face.kind, QString::fromLatin1(face.licence), true});
    }
    return faces;
}

bool hasScript(const QList<uint> &characters, QChar::Script script)
{
    return std::any_of(characters.begin(), characters.end(), [script](uint c) { return QChar::script(c) == script; });
}

// A romanised name wants its Latin faces first; a Chinese name, or white space, keeps catalogue order.
bool latinFirst(const QString &name)
{
    const QList<uint> characters = name.toUcs4();
    return hasScript(characters, QChar::Script_Latin) && !hasScript(characters, QChar::Script_Han);
}

QList<GalleryFace> coveringBundled(GalleryState &state, const QString &name)
{
    QList<GalleryFace> faces;
    for (const GalleryFace &face : presentBundledFaces())
        if (coversText(covering(state, face.family, face.file).font, name))
            faces.append(face);
    if (latinFirst(name))
        std::stable_partition(faces.begin(), faces.end(),
                              [](const GalleryFace &face) { return scriptOf(face.kind) == FaceScript::Latin; });
    return faces;
}

// The families whose character maps hold every character of `name` (white space aside), as
// fontconfig's cache records them: no font file is opened, which for the hundreds of fonts a desktop
// has is the difference between a gallery that opens at once and one that waits and holds every font
// in memory.
QSet<QString> fontconfigFamiliesCovering(const QString &name)
{
    FcCharSet *characters = FcCharSetCreate();
    for (const uint c : name.toUcs4())
        if (!QChar::isSpace(c))
            FcCharSetAddChar(characters, c);
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QSet<QString> families;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8 *family = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
            families.insert(QString::fromUtf8(reinterpret_cast<const char *>(family)).toCaseFolded());
    }
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(characters);
    return families;
}

QString fontconfigFile(const QString &family);

QString installedFile(GalleryState &state, const QString &family)
{
    auto known = state.installedFiles.constFind(family);
    if (known == state.installedFiles.constEnd())
        known = state.installedFiles.insert(family, fontconfigFile(family));
    return *known;
}

QList<GalleryFace> coveringInstalled(GalleryState &state, const QString &name)
{
    QList<GalleryFace> faces;
    const QSet<QString> listed = fontconfigFamiliesCovering(name);
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (catalogueFace(family) != nullptr || QFontDatabase::isPrivateFamily(family))
            continue;
        // A file the user added is looked at in its own glyphs: it may not be in fontconfig's lists.
        const QString added = fontFileHolding(family);
        if (added.isEmpty() ? listed.contains(family.toCaseFolded())
                            : coversText(covering(state, family, added).font, name))
            faces.append({family, added.isEmpty() ? installedFile(state, family) : added, FaceKind::Other, {}, false});
    }
    return faces;
}

// The file fontconfig lists for a family: the regular style's, else the first.
QString fontconfigFile(const QString &family)
{
    const QByteArray name = family.toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_STYLE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QString first;
    QString regular;
    for (int i = 0; fonts != nullptr && i < fonts->nfont && regular.isEmpty(); ++i) {
        FcChar8 *file = nullptr;
        FcChar8 *style = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        const QString path = QString::fromUtf8(reinterpret_cast<const char *>(file));
        if (first.isEmpty())
            first = path;
        if (FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &style) == FcResultMatch &&
            qstrcmp(reinterpret_cast<const char *>(style), "Regular") == 0)
            regular = path;
    }
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return regular.isEmpty() ? first : regular;
}

} // namespace

int registerCatalogueFaces()
{
    ensureTileFaces(); // the tiles' files first, so that they are not registered twice
    GalleryState &state = galleryState();
    const QMutexLocker lock(&state.guard);
    if (state.registered)
        return 0;
    state.registered = true;
    // One look at the installed families for all files: each registration makes the font system read
    // its fonts anew the next time it is asked.
    const QStringList installed = QFontDatabase::families();
    int registered = 0;
    for (const GalleryFace &face : presentBundledFaces()) {
        if (installed.contains(face.family, Qt::CaseInsensitive))
            continue; // a tile's face, registered at start, or a copy installed on the system
        const int id = QFontDatabase::addApplicationFont(face.file);
        if (id < 0)
            continue;
        rememberFontFile(face.file, QFontDatabase::applicationFontFamilies(id));
        ++registered;
    }
    return registered;
}

QList<GalleryFace> bundledGalleryFaces()
{
    registerCatalogueFaces();
    return presentBundledFaces();
}

QList<GalleryFace> galleryFaces(const QString &name)
{
    registerCatalogueFaces();
    GalleryState &state = galleryState();
    const QMutexLocker lock(&state.guard);
    return coveringBundled(state, name) + coveringInstalled(state, name);
}

QList<GalleryFace> facesOfKind(const QList<GalleryFace> &faces, FaceKind kind)
{
    QList<GalleryFace> ofKind;
    std::copy_if(faces.begin(), faces.end(), std::back_inserter(ofKind),
                 [kind](const GalleryFace &face) { return face.kind == kind; });
    return ofKind;
}

QList<FaceKind> kindsIn(const QList<GalleryFace> &faces)
{
    QList<FaceKind> kinds;
    for (const FaceKind kind : faceKinds())
        if (std::any_of(faces.begin(), faces.end(), [kind](const GalleryFace &face) { return face.kind == kind; }))
            kinds.append(kind);
    return kinds;
}

void forgetGalleryCoverage()
{
    GalleryState &state = galleryState();
    const QMutexLocker lock(&state.guard);
    state.byFamily.clear();
    state.installedFiles.clear();
}

QString installedFontFile(const QString &family)
{
    const QString registered = fontFileHolding(family);
    return registered.isEmpty() ? fontconfigFile(family) : registered;
}

std::optional<FaceKind> faceKindOf(const QString &face)
{
    if (const CatalogueFace *own = catalogueFace(face))
        return own->kind;
    for (const FaceSubstitution &row : faceSubstitutions()) {
        if (face.compare(QString::fromUtf16(row.requested), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &substitute : row.substitutes)
            if (const CatalogueFace *standIn = catalogueFace(substitute))
                return standIn->kind;
    }
    return std::nullopt;
}

} // namespace sig
