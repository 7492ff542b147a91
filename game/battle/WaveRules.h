#pragma once
// The arithmetic of a wave, apart from the scene: which creatures a level brings, how far from
// the centre they appear and how far apart in time.
#include <optional>
#include <string>
#include <vector>

#include "game/data/ConfigTables.h"

namespace game {

// Seconds over which a wave's creatures are spawned.
inline constexpr float campaignDuration = 20.0f;

struct ProceduralWave {
    std::vector<std::string> eligibleKinds;  // creature table row order
    std::vector<std::string> creatureList;   // in blocks of one kind
    int target = 0;
};

// Level L > 1 from the creature table, the procedural settings and the spawn ratios: every kind
// unlocked at L or before takes its share of min(maxNumber, perStageIncrease × (L − 1) + 1),
// each share truncated. Data that breaks the tables' rules (a value that is not a number, no
// ratio row for the number of kinds, a row of another length) gives nothing, with `error`
// naming the table and row. A ratio row summing to 0 gives an empty list.
std::optional<ProceduralWave> BuildProceduralWave(const ConfigTables& tables, int level,
                                                  std::string& error);

// min(maxNumber, perStageIncrease × (level − 1) + 1) in integer arithmetic.
int ProceduralTarget(int maxNumber, int perStageIncrease, int level);

// 5 units for an empty wave, growing to 20 from 100 creatures up.
float SpawnRadius(int creatureNumber);

// Time between two spawns: campaignDuration ÷ n, and 0 for an empty list (nothing to space).
float SpawnGap(size_t creatureCount);

}  // namespace game
