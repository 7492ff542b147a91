#pragma once
// The wave level's arithmetic: levels start at 1 and stop at the largest stored number.
#include <cstdint>

namespace game {

// The level after a won wave: one more than `level`, a level below 1 counting as 1, and never
// past 2 147 483 647 (a stored number's cap), so a victory never writes a negative level.
int32_t LevelAfterVictory(int32_t level);

}  // namespace game
