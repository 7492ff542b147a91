#pragma once
// Stable handle of a collider in a PhysicsWorld. A slot index plus a generation, so that a handle
// kept after its collider was removed never reaches the collider that reuses the slot. Handles
// order by slot index, which is what queries use for deterministic results.
#include <compare>
#include <cstdint>
#include <limits>

namespace engine {

struct ColliderId {
    static constexpr uint32_t kInvalidIndex = std::numeric_limits<uint32_t>::max();

    uint32_t index = kInvalidIndex;
    uint32_t generation = 0;

    constexpr bool IsValid() const { return index != kInvalidIndex; }
    constexpr auto operator<=>(const ColliderId&) const = default;
};

}  // namespace engine
