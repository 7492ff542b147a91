#pragma once
// The top bar's and the battle popups' arithmetic apart from the screens: the game speed cycle
// and its caption (the victory reward is the battle's own rule, WaveGoldRules.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The next index of the speed cycle: one on, back to 0 past the end (0 for an empty list).
int32_t NextGameSpeedIndex(int32_t index, size_t count);
// The speed at an index; 1 when the list has no such entry.
float GameSpeedAt(const std::vector<float>& speeds, int32_t index);
// "x" followed by the speed as a decimal number: "x1", "x1.5", "x2".
std::string SpeedText(float speed);

}  // namespace game
