#pragma once
// The wall's hit points during a battle: full at each rebuild, lowered by blows, raised by
// repairs up to the full amount; once at 0 or below the wall has fallen and further blows do
// nothing. It tells its listeners whenever the hit points change (the skill bar's wall text
// listens).
#include <cstdint>

#include "engine/core/Event.h"

namespace engine {
class Binder;
}

namespace game {

class BarrierHealth {
public:
    // The hit points under the names the battle is read by: "defensiveWallHealth_current" and
    // "defensiveWallHealth_max".
    void Bind(engine::Binder& b);

    int32_t Current() const { return current_; }
    int32_t Max() const { return max_; }
    bool Fallen() const { return current_ <= 0; }

    // The wall stands again at full hit points.
    void Rebuild(int32_t hp);
    // A blow of `damage` on the standing wall, or of nothing where it takes no damage (the
    // tutorial's guided battle). True when this blow brought the wall down.
    bool Strike(int32_t damage, bool takesDamage);
    // Raises the hit points by `amount`, never above the maximum.
    void Repair(int32_t amount);
    // Sets both values as they are (a wall from elsewhere, or a test's).
    void Set(int32_t current, int32_t max);

    engine::Event<> changedEvent;

private:
    void Change(int32_t current);

    int32_t current_ = 0;
    int32_t max_ = 0;
};

}  // namespace game
