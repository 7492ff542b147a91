/*
 * Keeps the wall's current and maximum hit points; blows, repairs and Set go through Change, which
 * raises changedEvent only when the current value differs, while Rebuild raises it regardless.
 */
#include "game/battle/BarrierHealth.h"

#include <algorithm>

#include "engine/core/Binder.h"

namespace game {

void BarrierHealth::Bind(engine::Binder& b) {
    b.Field("defensiveWallHealth_current", current_);
    b.Field("defensiveWallHealth_max", max_);
}

void BarrierHealth::Change(int32_t current) {
    if (current == current_) return;
    current_ = current;
    changedEvent.Raise();
}

void BarrierHealth::Rebuild(int32_t hp) {
    max_ = hp;
    current_ = hp;
    changedEvent.Raise();
}

// The subtraction is done in 64 bits: 10 hit points and a blow of 25 leave -15, not 0, and a huge
// blow stops at INT32_MIN instead of wrapping.
bool BarrierHealth::Strike(int32_t damage, bool takesDamage) {
    if (Fallen()) return false;
    if (takesDamage)
        Change(static_cast<int32_t>(
            std::max<int64_t>(INT32_MIN, int64_t{current_} - int64_t{damage})));
    return Fallen();
}

void BarrierHealth::Repair(int32_t amount) {
    // With 90 of 100 hit points, a repair of 25 gives 115, which is cut to 100.
    Change(static_cast<int32_t>(std::min<int64_t>(max_, int64_t{current_} + int64_t{amount})));
}

void BarrierHealth::Set(int32_t current, int32_t max) {
    max_ = max;
    Change(current);
}

}  // namespace game
