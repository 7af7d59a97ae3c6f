#include "ui/studio_faces.h"

#include "fonts/face_catalogue.h"
#include "fonts/font_file.h"

#include <array>

namespace sig {

namespace {

struct KindOf
{
    const char *family;
    const char16_t *kind;
};

// The kinds of the faces that come with the program. A face not named here is listed only under
// "全部".
constexpr std::array<KindOf, 7> kBundledKinds = {{
    {"ZCOOL XiaoWei", u"篆隶"},
    {"Liu Jian Mao Cao", u"草书"},
    {"Long Cang", u"行书"},
    {"Zhi Mang Xing", u"艺术"},
    {"Ma Shan Zheng", u"楷书"},
    {"Great Vibes", u"花体"},
    {"Dancing Script", u"手写体"},
}};

QString bundledKind(const QString &family)
{
    for (const KindOf &entry : kBundledKinds)
        if (family.compare(QLatin1StringView(entry.family), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(entry.kind);
    return {};
}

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
    const QStringList covering = familiesCovering(name);
    QList<StudioFace> faces;
    QStringList bundled;
    for (const BundledFace &face : bundledFaces()) {
        const QString family = QString::fromLatin1(face.family);
        for (const QString &listed : covering) {
            if (listed.compare(family, Qt::CaseInsensitive) == 0 && !bundled.contains(listed)) {
                bundled.append(listed);
                faces.append({listed, QString(), bundledKind(listed), true});
            }
        }
    }
    for (const QString &family : covering)
        if (!bundled.contains(family))
            faces.append({family, fontFileHolding(family), QString(), false});
    return faces;
}

QString allKindsLabel()
{
    return QStringLiteral("全部");
}

QStringList kindFilters(const QString &name)
{
    if (hasHan(name) || name.trimmed().isEmpty())
        return {QStringLiteral("草书"), QStringLiteral("行书"), QStringLiteral("楷书"), QStringLiteral("艺术"),
                QStringLiteral("篆隶"), allKindsLabel()};
    return {QStringLiteral("手写体"), QStringLiteral("花体"), allKindsLabel()};
}

} // namespace sig
