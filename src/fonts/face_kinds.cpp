#include "fonts/face_kinds.h"

#include <array>

namespace sig {

namespace {

struct KindNames
{
    FaceKind kind;
    const char16_t *label;
    const char *word;
};

constexpr std::array<KindNames, 8> kKindNames = {{
    {FaceKind::Cao, u"草书", "cao"},
    {FaceKind::Xing, u"行书", "xing"},
    {FaceKind::Kai, u"楷书", "kai"},
    {FaceKind::Art, u"艺术", "art"},
    {FaceKind::Zhuanli, u"篆隶", "zhuanli"},
    {FaceKind::Script, u"英文花体", "script"},
    {FaceKind::Handwriting, u"英文手写", "handwriting"},
    {FaceKind::Other, u"其他", "other"},
}};

const KindNames &namesOf(FaceKind kind)
{
    for (const KindNames &names : kKindNames)
        if (names.kind == kind)
            return names;
    return kKindNames.back();
}

constexpr const char *kOfl = "OFL-1.1";

} // namespace

std::span<const FaceKind> faceKinds()
{
    static constexpr std::array<FaceKind, 8> kinds = {FaceKind::Cao,         FaceKind::Xing,    FaceKind::Kai,
                                                      FaceKind::Art,         FaceKind::Zhuanli, FaceKind::Script,
                                                      FaceKind::Handwriting, FaceKind::Other};
    return kinds;
}

QString kindLabel(FaceKind kind)
{
    return QString::fromUtf16(namesOf(kind).label);
}

QString kindWord(FaceKind kind)
{
    return QString::fromLatin1(namesOf(kind).word);
}

std::optional<FaceKind> kindFromWord(const QString &word)
{
    for (const KindNames &names : kKindNames)
        if (word.compare(QLatin1String(names.word), Qt::CaseInsensitive) == 0)
            return names.kind;
    return std::nullopt;
}

std::optional<FaceScript> scriptOf(FaceKind kind)
{
    switch (kind) {
    case FaceKind::Cao:
    case FaceKind::Xing:
    case FaceKind::Kai:
    case FaceKind::Art:
    case FaceKind::Zhuanli: return FaceScript::Chinese;
    case FaceKind::Script:
    case FaceKind::Handwriting: return FaceScript::Latin;
    case FaceKind::Other: break;
    }
    return std::nullopt;
}

QString otherFacesHeading()
{
    return QStringLiteral("其他已安装字体");
}

std::span<const CatalogueFace> catalogueFaces()
{
    // The kinds are by look: Long Cang is a hard-pen running hand, Zhi Mang Xing a brush running hand;
    // ZCOOL XiaoWei, with its engraved, antique strokes, is the nearest to seal script that is free.
    // Formal connected scripts are "script", informal pen hands "handwriting". Every file is named
    // after its family without spaces, which is how the command line finds a family's file unopened.
    using S = FaceScript;
    using K = FaceKind;
    static constexpr std::array<CatalogueFace, 24> faces = {{
        {"ZCOOL XiaoWei", "ZCOOLXiaoWei-Regular.ttf", S::Chinese, K::Zhuanli, kOfl},
        {"Liu Jian Mao Cao", "LiuJianMaoCao-Regular.ttf", S::Chinese, K::Cao, kOfl},
        {"Long Cang", "LongCang-Regular.ttf", S::Chinese, K::Xing, kOfl},
        {"Zhi Mang Xing", "ZhiMangXing-Regular.ttf", S::Chinese, K::Xing, kOfl},
        {"Ma Shan Zheng", "MaShanZheng-Regular.ttf", S::Chinese, K::Kai, kOfl},
        {"LXGW WenKai TC", "LXGWWenKaiTC-Regular.ttf", S::Chinese, K::Kai, kOfl},
        {"ZCOOL KuaiLe", "ZCOOLKuaiLe-Regular.ttf", S::Chinese, K::Art, kOfl},
        {"Great Vibes", "GreatVibes-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Dancing Script", "DancingScript-Regular.ttf", S::Latin, K::Handwriting, kOfl},
        {"Allura", "Allura-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Alex Brush", "AlexBrush-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Pinyon Script", "PinyonScript-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Parisienne", "Parisienne-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Sacramento", "Sacramento-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Herr Von Muellerhoff", "HerrVonMuellerhoff-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Mr De Haviland", "MrDeHaviland-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Corinthia", "Corinthia-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Ephesis", "Ephesis-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Birthstone", "Birthstone-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Italianno", "Italianno-Regular.ttf", S::Latin, K::Script, kOfl},
        {"Ms Madi", "MsMadi-Regular.ttf", S::Latin, K::Handwriting, kOfl},
        {"Cedarville Cursive", "CedarvilleCursive-Regular.ttf", S::Latin, K::Handwriting, kOfl},
        {"Marck Script", "MarckScript-Regular.ttf", S::Latin, K::Handwriting, kOfl},
        {"Caveat", "Caveat-Regular.ttf", S::Latin, K::Handwriting, kOfl},
    }};
    return faces;
}

const CatalogueFace *catalogueFace(const QString &family)
{
    for (const CatalogueFace &face : catalogueFaces())
        if (family.compare(QLatin1String(face.family), Qt::CaseInsensitive) == 0)
            return &face;
    return nullptr;
}

QString licenceFileOf(const CatalogueFace &face)
{
    return QStringLiteral("OFL-%1.txt").arg(QString::fromLatin1(face.file).section(QLatin1Char('-'), 0, 0));
}

} // namespace sig
