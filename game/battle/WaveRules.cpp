/*
 * Turns a level number and the config tables into a list of creatures to spawn, and a creature
 * count into a spawn distance and a time gap. The list is built by picking the unlocked kinds,
 * working out a total and splitting it by the ratio row for that number of kinds. Everything here
 * depends on its arguments alone; failures come back as an empty optional with a message.
 */
#include "game/battle/WaveRules.h"

#include <algorithm>
#include <limits>

#include "game/data/TableValues.h"

namespace game {

int ProceduralTarget(int maxNumber, int perStageIncrease, int level) {
    // Example: 3 more per stage at level 5 gives 3 × 4 + 1 = 13. The product is taken in 64 bits
    // and clamped before narrowing, so large table values cannot overflow.
    int64_t aim = static_cast<int64_t>(perStageIncrease) * (static_cast<int64_t>(level) - 1) + 1;
    aim = std::clamp<int64_t>(aim, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max());
    return std::min(maxNumber, static_cast<int>(aim));
}

float SpawnRadius(int creatureNumber) {
    // Example: 50 creatures give a share of 0.5 and a radius of 12.5.
    float share = std::clamp(static_cast<float>(creatureNumber) / 100.0f, 0.0f, 1.0f);
    return 5.0f + 15.0f * share;
}

float SpawnGap(size_t creatureCount) {
    if (creatureCount == 0) return 0.0f;
    return campaignDuration / static_cast<float>(creatureCount);
}

std::optional<ProceduralWave> BuildProceduralWave(const ConfigTables& tables, int level,
                                                  std::string& error) {
    ProceduralWave wave;
    for (const auto& [kind, row] : tables.creaturenDataMapping) {
        auto unlocked = ParseTableInt(row.unlockedLevel);
        if (!unlocked) {
            error = "CreatureData " + kind + ": unlockedLevel \"" + row.unlockedLevel +
                    "\" is not a whole number";
            return std::nullopt;
        }
        if (*unlocked <= level) wave.eligibleKinds.push_back(kind);
    }
    const ProceduralLevelData& settings = tables.proceduralLevelDataMapping;
    auto maxNumber = ParseTableInt(settings.maxNumber);
    auto perStage = ParseTableInt(settings.perStageIncrease);
    if (!maxNumber || !perStage) {
        error = "ProceduralLevelData: MaxNumber \"" + settings.maxNumber +
                "\" and PerStageNumberIncrease \"" + settings.perStageIncrease +
                "\" must be whole numbers";
        return std::nullopt;
    }
    wave.target = ProceduralTarget(*maxNumber, *perStage, level);
    const auto k = static_cast<int32_t>(wave.eligibleKinds.size());
    // With no kind unlocked there is no ratio row to look up, so the result is a valid wave with a
    // target and an empty list, not an error.
    if (k == 0) return wave;
    auto ratioRow = tables.creatureSpawnRatioDataMapping.find(k);
    if (ratioRow == tables.creatureSpawnRatioDataMapping.end()) {
        error = "CreatureSpawnRatio has no row " + std::to_string(k) + " for " + std::to_string(k) +
                " creature kinds unlocked at level " + std::to_string(level);
        return std::nullopt;
    }
    const std::vector<int32_t>& ratios = ratioRow->second.spawnRatio;
    // Ratio i belongs to eligibleKinds[i] in the loop below, so the two lengths must agree.
    if (ratios.size() != static_cast<size_t>(k)) {
        error = "CreatureSpawnRatio row " + std::to_string(k) + " holds " +
                std::to_string(ratios.size()) + " ratios, not " + std::to_string(k);
        return std::nullopt;
    }
    int64_t sum = 0;
    for (int32_t r : ratios)
        sum += r;
    if (sum == 0) return wave;
    for (size_t i = 0; i < ratios.size(); ++i) {
        // Single precision, as the shares were always computed.
        float share = static_cast<float>(ratios[i]) / static_cast<float>(sum) *
                      static_cast<float>(wave.target);
        // The cast drops the fraction and the remainder is not handed out: ratios 1, 1, 1 with
        // target 10 give 3 of each kind, 9 in all. A negative share adds nothing.
        auto count = static_cast<int64_t>(share);
        for (int64_t c = 0; c < count; ++c)
            wave.creatureList.push_back(wave.eligibleKinds[i]);
    }
    return wave;
}

}  // namespace game
