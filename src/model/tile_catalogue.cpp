#include "model/tile_catalogue.h"

namespace sig {

namespace {

const char16_t kEnglishCaption[] = u"英文签";

} // namespace

const std::array<const char16_t *, 6> DefaultTileFonts = {
    u"方正小篆体", u"方正黄草简体", u"方正硬笔行书简体", u"叶根友签名体", u"华文行楷", u"华文隶书",
};
const std::array<const char16_t *, 6> DefaultTileCaptions = {
    u"篆体签", u"草书签", u"行书签", u"艺术签", kEnglishCaption, kEnglishCaption,
};

TileScript tileScript(int k)
{
    return k > 4 ? TileScript::Latin : TileScript::Chinese;
}

} // namespace sig
