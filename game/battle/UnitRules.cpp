/*
 * Climbs the level table with a soldier's new experience total, possibly several levels in one
 * call, and returns the result without changing its inputs.
 */
#include "game/battle/UnitRules.h"

#include <string>

namespace game {

ExperienceResult ApplyExperience(const OrderedTable<UnitLevelRow>& levels, int32_t level,
                                 int32_t nextLevelExp, int32_t exp, int32_t expInput) {
    ExperienceResult r;
    r.level = level;
    r.nextLevelExp = nextLevelExp;
    r.exp = exp + expInput;
    int32_t threshold = nextLevelExp;
    if (r.exp < threshold) return r;
    const auto rows = static_cast<int32_t>(levels.Count());
    int32_t reached = level;
    // With next thresholds of 200 and 300 in rows 2 and 3, a level 1 total of 240 passes 100 and
    // 200, then stops at level 3 with 300 as its threshold.
    while (true) {
        int32_t next = reached + 1;
        if (next > rows) {
            reached = rows;
            break;
        }
        const UnitLevelRow* row = levels.Find(std::to_string(next));
        if (!row) break;
        threshold = row->nextLevelExp;
        reached = next;
        if (r.exp < threshold) break;
    }
    if (reached > level) {
        r.level = reached;
        r.nextLevelExp = threshold;
        r.isLevelUp = true;
    }
    return r;
}

}  // namespace game
