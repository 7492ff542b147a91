#pragma once
// Values every material sees ("_ElectricFenceActive", ...), set by the game and read by the
// renderer when it draws.
#include <string_view>

namespace game {

void SetGlobalShaderFloat(std::string_view name, float value);
float GetGlobalShaderFloat(std::string_view name, float fallback = 0.0f);

}  // namespace game
