/*
 * Works out how many soldiers to show and where each one stands.
 */
#include "game/settlement/BarrackRules.h"

#include <algorithm>

namespace game {

int32_t DisplayedSoldiers(std::optional<int64_t> numSoldier, int32_t displayLimit) {
    if (!numSoldier || displayLimit <= 0) return 0;
    // Clamped in 64 bits before narrowing, so a huge count cannot wrap.
    return static_cast<int32_t>(std::clamp<int64_t>(*numSoldier, 0, displayLimit));
}

glm::vec3 RankPosition(const RankLayout& layout, int32_t k) {
    // At least 1, as it is a divisor. With 20 per row, figure 45 stands in column 5 of row 2.
    const int32_t perRow = std::max(layout.perRow, 1);
    const int32_t column = k % perRow;
    const int32_t row = k / perRow;
    return {layout.start.x + layout.sideGap * static_cast<float>(column), layout.start.y,
            layout.start.z - layout.frontGap * static_cast<float>(row)};
}

}  // namespace game
