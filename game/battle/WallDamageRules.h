#pragma once
// How the wall shows what it has taken: its dark wood smoulders ember red as its hit points
// fall, it flashes bright for a moment when a blow lands, the more it is broken the more often
// splinters and sparks fly from it while the wave runs, and nearly broken it burns.
#include <cstdint>

#include <glm/vec4.hpp>

namespace game {

// 0 while the wall holds three quarters or more of its hit points, 1 below that, 2 below half,
// 3 below a quarter (a fallen wall is 3). A wall without hit points (max 0) counts as whole.
int32_t WallDamageStage(int32_t current, int32_t max);

// Seconds the flash of a blow lasts.
inline constexpr float wallFlashSeconds = 0.15f;
// How much of the flash is left `sinceBlow` seconds after a blow: 1 at the blow, 0 after
// wallFlashSeconds (and before any blow, when `sinceBlow` is negative).
float WallFlashLeft(float sinceBlow);

// The colour the wall's material is multiplied with: white on a whole wall, redder (the red lifted,
// the green and blue drained) as the hit points run out, lifted above white by what is left of a
// blow's flash.
glm::vec4 WallTint(int32_t current, int32_t max, float flash);

// Seconds between two bursts of splinters from the broken wall at a damage stage; 0 at stage 0
// (a whole wall sheds nothing).
float WallSparkInterval(int32_t stage);
// Whether the wall burns at a damage stage: below a quarter of its hit points every other burst
// of splinters also sets a flame on it.
bool WallBurns(int32_t stage);

}  // namespace game
