#pragma once
// The soldiers' arithmetic apart from the scene: experience and levels, and whether a shot hits.
#include "game/data/OrderedTable.h"
#include "game/data/TableRows.h"

namespace game {

struct ExperienceResult {
    int32_t level = 1;
    int32_t nextLevelExp = 0;
    int32_t exp = 0;  // the running total
    bool isLevelUp = false;
};

// Adds experience to a running total. Thresholds are totals: while the total reaches the
// threshold the level goes up and the next row's threshold applies; at the table's last row the
// level stops there. A row missing on the way stops the climb at the level reached.
ExperienceResult ApplyExperience(const OrderedTable<UnitLevelRow>& levels, int32_t level,
                                 int32_t nextLevelExp, int32_t exp, int32_t expInput);

// A shot hits when the number drawn (0..99) is below the summed accuracy.
inline bool ShotHits(int32_t drawn, int32_t weaponAccuracy, int32_t levelAccuracy) {
    return drawn < weaponAccuracy + levelAccuracy;
}

}  // namespace game
