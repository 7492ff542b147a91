#pragma once
// The resource icons, by where they come from; and the cut gem shared by the mine's
// sapphire and the gem currency.
#include <cstdint>
#include <vector>

#include "Sprites.h"

namespace spritegen {

std::vector<SpriteJob> MineSprites();
std::vector<SpriteJob> FarmSprites();
std::vector<SpriteJob> CurrencySprites();
Canvas CutGemIcon(uint32_t light, uint32_t mid, uint32_t dark);

}  // namespace spritegen
