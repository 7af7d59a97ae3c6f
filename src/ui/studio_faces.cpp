#include "ui/studio_faces.h"

#include "fonts/face_kinds.h"
#include "fonts/font_file.h"
#include "fonts/gallery.h"

namespace sig {

namespace {

bool hasHan(const QString &name)
{
    const QList<uint> characters = name.toUcs4();
    for (const uint ucs4 : characters)
        if (QChar::script(ucs4) == QChar::Script_Han)
            return true;
    return false;
}

} // namespace

QList<StudioFace> studioFaces(const QString &name)
{
    QList<StudioFace> faces;
    for (const GalleryFace &face : galleryFaces(name)) {
        // A face the user added is kept by its file, so that a design in it finds it at the next start.
        const QString userFile = face.bundled ? QString() : fontFileHolding(face.family);
        faces.append({face.family, userFile, face.bundled ? kindLabel(face.kind) : QString(), face.bundled});
    }
    return faces;
}

QString allKindsLabel()
{
    return QStringLiteral("全部");
}

QStringList kindFilters(const QString &name)
{
    QStringList filters;
    const bool latin = !hasHan(name) && !name.trimmed().isEmpty();
    for (FaceKind kind : faceKinds()) {
        const std::optional<FaceScript> script = scriptOf(kind);
        if (script && (*script == FaceScript::Latin) == latin)
            filters.append(kindLabel(kind));
    }
    filters.append(allKindsLabel());
    return filters;
}

} // namespace sig
