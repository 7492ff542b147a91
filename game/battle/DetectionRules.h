#pragma once
// Where the soldiers' target lanes run. Parallel lanes `spacing` apart always have one inside a
// creature's box at least that wide, wherever it stands; run below the box's top and above the
// ground they pass through it (tests/battle/DetectionTest.cpp holds every shipped creature to
// this).
#include <vector>

namespace game {

// The lanes' x positions: 0 and every multiple of `spacing` out to `halfWidth` on both sides,
// from left to right. No lanes for a spacing or half width that is not positive.
std::vector<float> LaneOffsets(float halfWidth, float spacing);

}  // namespace game
