/*
 * Steps a level up, testing the cap first because signed overflow is undefined.
 */
#include "game/core/LevelRules.h"

#include <algorithm>
#include <limits>

namespace game {

int32_t LevelAfterVictory(int32_t level) {
    level = std::max(level, 1);
    return level == std::numeric_limits<int32_t>::max() ? level : level + 1;
}

}  // namespace game
