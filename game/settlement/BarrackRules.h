#pragma once
// The barracks' ranks apart from the scene: how many soldier figures stand for a stored count,
// and where the k-th of them stands. Figures fill rows from the start position, each row
// `perRow` wide, `sideGap` apart sideways and `frontGap` apart backwards.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

namespace game {

// Soldiers stand in rows of twenty, half a metre apart either way, at most five hundred.
struct RankLayout {
    glm::vec3 start{0.0f};
    int32_t perRow = 20;
    float sideGap = 0.5f;
    float frontGap = 0.5f;
};

// The figures drawn for a stored soldier count: the count held between 0 and `displayLimit`
// (nothing read, or a negative count, draws none; a huge one draws the limit).
int32_t DisplayedSoldiers(std::optional<int64_t> numSoldier, int32_t displayLimit);

// The place of figure `k` (0 first): column k mod perRow, row k / perRow, as
// (start.x + sideGap x column, start.y, start.z - frontGap x row). A row width below 1 is taken
// as 1.
glm::vec3 RankPosition(const RankLayout& layout, int32_t k);

}  // namespace game
