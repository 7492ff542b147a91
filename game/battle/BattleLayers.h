#pragma once
// The physics layers of the battle. Creatures stand on "Creature" (soldiers' rays and explosions
// look for them there) and the wall's colliders on "Barrier". Template objects name these
// numbers in their "layer" setting.
#include <string_view>

namespace game {

inline constexpr int kCreatureLayer = 8;
inline constexpr int kBarrierLayer = 9;
inline constexpr std::string_view kCreatureLayerName = "Creature";
inline constexpr std::string_view kBarrierLayerName = "Barrier";

// The layer of a name: "Default" is 0, the battle's two layers their numbers; -1 otherwise.
constexpr int LayerFromName(std::string_view name) {
    if (name == "Default") return 0;
    if (name == kCreatureLayerName) return kCreatureLayer;
    if (name == kBarrierLayerName) return kBarrierLayer;
    return -1;
}

}  // namespace game
