/*
 * Spreads lane positions evenly and symmetrically around 0.
 */
#include "game/battle/DetectionRules.h"

#include <cmath>

namespace game {

std::vector<float> LaneOffsets(float halfWidth, float spacing) {
    std::vector<float> out;
    // Written as negated comparisons so that NaN is refused too; a half width of 0 still gives the
    // single lane at 0.
    if (!(spacing > 0.0f) || !(halfWidth >= 0.0f)) return out;
    // The small addition saves a lane when rounding leaves the quotient just under a whole number.
    // A half width of 1 with a spacing of 0.5 gives 2 and so five lanes.
    const int side = static_cast<int>(std::floor(halfWidth / spacing + 1e-4f));
    out.reserve(static_cast<size_t>(2 * side + 1));
    for (int i = -side; i <= side; ++i)
        out.push_back(static_cast<float>(i) * spacing);
    return out;
}

}  // namespace game
