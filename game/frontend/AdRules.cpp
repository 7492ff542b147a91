/*
 * Turns a count of failures into a capped, doubling retry delay.
 */
#include "game/frontend/AdRules.h"

#include <algorithm>

namespace game {

double AdRetryDelaySeconds(int32_t failures) {
    const int32_t exponent = std::clamp(failures, 1, 6);
    return static_cast<double>(1 << exponent);
}

}  // namespace game
