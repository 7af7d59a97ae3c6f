#pragma once

#include <array>

namespace sig {

// The six tiles the window shows, in list order: what each asks for and what it shows.
inline constexpr int kTileCount = 6;

// The constant tables the working lists are copied from. Never written, never released; the fifth and
// sixth caption are one stored text referenced twice.
extern const std::array<const char16_t *, 6> DefaultTileFonts;
extern const std::array<const char16_t *, 6> DefaultTileCaptions;

// Which name a tile shows: the Chinese one, or the romanised one (drawn smaller).
enum class TileScript { Chinese, Latin };

// The script of tile k (1-based): tiles 1-4 show the Chinese name, 5 and 6 the romanised one.
TileScript tileScript(int k);

} // namespace sig
