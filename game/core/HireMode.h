#pragma once
// Which screen a hiring and reward panel serves (set in each panel template). The ad manager
// keeps it with a pending reward, so it lives below both.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class HireMode : int32_t {
    Mine,
    Farm,
    Residential,
    DefensiveWall,
    DefensiveWallUpgrade,
    Barrack
};

}  // namespace game

template <>
struct engine::EnumNames<game::HireMode> {
    static constexpr std::array<std::string_view, 6> names = {
        "Mine", "Farm", "Residential", "DefensiveWall", "DefensiveWallUpgrade", "Barrack"};
};
