/*
 * Steps through the speed list and captions a speed, with a fallback for an index outside the
 * list.
 */
#include "game/battle/ui/TopBarRules.h"

#include <cstdio>

namespace game {

int32_t NextGameSpeedIndex(int32_t index, size_t count) {
    // Widened first, so adding one to the largest int32_t cannot overflow.
    int64_t next = static_cast<int64_t>(index) + 1;
    if (next < 0 || static_cast<size_t>(next) >= count) return 0;
    return static_cast<int32_t>(next);
}

float GameSpeedAt(const std::vector<float>& speeds, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= speeds.size()) return 1.0f;
    return speeds[static_cast<size_t>(index)];
}

std::string SpeedText(float speed) {
    char buffer[32];
    // %g drops trailing zeros: 2.0 gives "x2".
    std::snprintf(buffer, sizeof buffer, "x%g", static_cast<double>(speed));
    return buffer;
}

}  // namespace game
