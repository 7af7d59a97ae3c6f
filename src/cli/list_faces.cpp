#include "cli/list_faces.h"

#include "cli/cli_options.h"
#include "fonts/gallery.h"
#include "pinyin/pinyin.h"

#include <QStringList>

namespace sig {

namespace {

QString lineOf(const GalleryFace &face)
{
    const QString licence = face.bundled ? face.licence : QStringLiteral("unknown");
    return QStringList{face.family, kindWord(face.kind), face.file, licence}.join(QLatin1Char('\t')) +
           QLatin1Char('\n');
}

} // namespace

QString faceListText(const CliOptions &options)
{
    const QString english =
        options.englishAuto ? proposeRomanisedName(options.chinese, NameOrder::SurnameFirst) : options.english;
    QList<GalleryFace> faces;
    if (options.chinese.isEmpty() && english.isEmpty())
        faces = bundledGalleryFaces();
    for (const QString &name : {options.chinese, english}) {
        if (name.isEmpty())
            continue;
        for (const GalleryFace &face : galleryFaces(name))
            if (!faces.contains(face))
                faces.append(face);
    }
    QString text;
    for (const GalleryFace &face : faces)
        text += lineOf(face);
    return text;
}

} // namespace sig
