/*
 * Holds the numeric limits of the configuration tables as one constant list and tests a column's
 * text against them. TableReader first asks BoundsOf for the limits of a table and column, then
 * hands the text and those limits to CheckBounds, which answers with the reason for a refusal or
 * with nothing. A pair that is not in the list has no limits, so its numbers are judged by their
 * form alone. Nothing here changes after start-up, so the calls share no state.
 */
#include "game/data/TableBounds.h"

#include <charconv>
#include <cmath>

namespace game {
namespace {

// One limit, found by table and column together, since names such as "damage" and "price" occur in
// several tables with different ranges. The views point at string literals, which live as long as
// the program.
struct Row {
    std::string_view table;
    std::string_view column;
    ValueBounds bounds;
};

// Counts and steps that must be 1 or more, amounts that must not be negative, rates and
// lengths that must be above 0.
constexpr ValueBounds AtLeast(double least, std::optional<double> most = std::nullopt) {
    // Both ends are allowed values: AtLeast(1, 1000) accepts 1 and 1000 and refuses 0 and 1001.
    // Without the second argument there is no upper limit.
    return {least, false, most};
}
// Zero itself is refused but any fraction above it passes: Above0(100) accepts 0.01 and 100, and
// refuses 0 and 100.5.
constexpr ValueBounds Above0(double most) {
    return {0, true, most};
}
// Sets no upper limit of its own; for a whole-number column the form check still keeps the value
// within its integer type.
constexpr ValueBounds NotNegative = {0, false, std::nullopt};
constexpr double hour = 3600;  // the longest cooldown or duration of anything in a battle
// Also caps creature experience and gold and the gold gain multiplier, so changing it moves those
// limits as well as the damage ones.
constexpr double bigDamage = 1e6;

// The names must match, letter for letter, those the reader passes in: the grenade table has
// "Cooldown" where the mortar table has "cooldown". A misspelt entry raises no error; it just
// never matches, and the column goes without limits. Keep one entry per pair, because the search
// stops at the first match.
constexpr Row rows[] = {
    {"WeaponData", "damage", AtLeast(1, bigDamage)},
    {"WeaponData", "maxDistance", AtLeast(1, 1000)},
    {"WeaponData", "accuracy", AtLeast(0, 100)},
    {"WeaponData", "rof", Above0(100)},
    {"WeaponData", "spreadRadius", AtLeast(0, 100)},
    {"WeaponData", "price_gold", NotNegative},
    {"WeaponData", "price_gem", NotNegative},
    {"WeaponData", "damageDelay", AtLeast(0, 10)},

    {"CreatureData", "hp", AtLeast(1, 1e8)},
    {"CreatureData", "speed", AtLeast(0, 3)},  // one of the four moving groups
    {"CreatureData", "damage", AtLeast(0, bigDamage)},
    {"CreatureData", "exp", AtLeast(0, bigDamage)},
    {"CreatureData", "gold", AtLeast(0, bigDamage)},
    {"CreatureData", "gem", AtLeast(0, 1e4)},
    {"CreatureData", "attackRange", Above0(100)},
    {"CreatureData", "unlockedLevel", AtLeast(1)},

    {"LevelData", "spawnedCreatures", AtLeast(0, maxWaveCreatures)},
    {"ProceduralLevelData", "MaxNumber", AtLeast(1, maxWaveCreatures)},
    {"ProceduralLevelData", "PerStageNumberIncrease", AtLeast(0, maxWaveCreatures)},
    {"ProceduralLevelData", "AdDisplayInterval", AtLeast(1)},
    {"ProceduralLevelData", "GoldGainMultiplier", AtLeast(0, bigDamage)},
    {"CreatureSpawnRatio", "spawnRatio", AtLeast(0, 1e6)},

    {"UnitLevelData", "nextLevelExp", AtLeast(1)},
    {"UnitLevelData", "accuracy", AtLeast(0, 100)},
    {"UnitLevelData", "strength", Above0(100)},
    {"UnitLevelData", "speed", Above0(10)},

    {"BarrierData", "hp", AtLeast(1, 1e9)},
    {"BarrierData", "goldCost", NotNegative},
    {"BarrierData", "gemCost", NotNegative},

    {"EngineerLevelData", "repairAmount", AtLeast(0, 1e9)},
    {"EngineerLevelData", "duration", Above0(hour)},
    {"EngineerLevelData", "regenTime", Above0(hour)},
    {"EngineerLevelData", "gold", NotNegative},
    {"EngineerLevelData", "gem", NotNegative},
    {"EngineerLevelData", "skillCost", NotNegative},

    {"MineLootData", "price", NotNegative},
    {"MineLootData", "chance", AtLeast(0, 1e6)},
    {"MineStorageData", "upgradeCost_Gold", NotNegative},
    {"MineStorageData", "upgradeCost_Gem", NotNegative},
    {"MineStorageData", "capacity", AtLeast(1)},
    {"MineRewardData", "gemGainChance", AtLeast(0, 1)},
    {"MineWorkerData", "workerPrice_gold", NotNegative},
    {"MineWorkerData", "workerPrice_gem", NotNegative},

    {"FarmLootData", "price", NotNegative},
    {"FarmLootData", "chance", AtLeast(0, 1e6)},
    {"FarmStorageData", "upgradeCost_Gold", NotNegative},
    {"FarmStorageData", "upgradeCost_Gem", NotNegative},
    {"FarmStorageData", "capacity", AtLeast(1)},
    {"FarmRewardData", "gemGainChance", AtLeast(0, 1)},
    {"FarmWorkerData", "workerPrice_gold", NotNegative},
    {"FarmWorkerData", "workerPrice_gem", NotNegative},

    {"ResidentialData", "populationPrice_grain", NotNegative},
    {"ResidentialData", "populationPrice_gem", NotNegative},

    {"GrenadeSkillData", "Cooldown", Above0(hour)},
    {"GrenadeSkillData", "distance", Above0(1000)},
    {"GrenadeSkillData", "perUnitCastingCost", NotNegative},
    {"GrenadeSkillData", "unlockCostGold", NotNegative},
    {"GrenadeSkillData", "unlockCostGem", NotNegative},
    {"GrenadeSkillData", "damage", AtLeast(0, bigDamage)},
    {"GrenadeSkillData", "spreadDistance", Above0(1000)},
    {"GrenadeSkillData", "prefabScale", Above0(100)},

    {"MortarSkillData", "cooldown", Above0(hour)},
    {"MortarSkillData", "mortarNumber", AtLeast(1, 100)},
    {"MortarSkillData", "duration", Above0(hour)},
    {"MortarSkillData", "cooldownPerShot", Above0(hour)},
    {"MortarSkillData", "unlockCost_gold", NotNegative},
    {"MortarSkillData", "unlockCost_gem", NotNegative},
    {"MortarSkillData", "damagePerShot", AtLeast(0, bigDamage)},
    {"MortarSkillData", "prefabScale", Above0(100)},
    {"MortarSkillData", "skillCost", NotNegative},

    {"AirstrikeSkillData", "cooldown", Above0(hour)},
    {"AirstrikeSkillData", "strikeNumber", AtLeast(1, 100)},  // one bomb falls mid-field
    {"AirstrikeSkillData", "unlockCost_gold", NotNegative},
    {"AirstrikeSkillData", "unlockCost_gem", NotNegative},
    {"AirstrikeSkillData", "damagePerShot", AtLeast(0, bigDamage)},
    {"AirstrikeSkillData", "prefabScale", Above0(100)},
    {"AirstrikeSkillData", "skillCost", NotNegative},

    {"ElectricFenceSkillData", "cooldown", Above0(hour)},
    {"ElectricFenceSkillData", "duration", AtLeast(1, hour)},
    {"ElectricFenceSkillData", "damagePerSecond", AtLeast(0, bigDamage)},
    {"ElectricFenceSkillData", "skillCost", NotNegative},
    {"ElectricFenceSkillData", "unlockCost_gold", NotNegative},
    {"ElectricFenceSkillData", "unlockCost_gem", NotNegative},
};

// Gives the shortest text that reads back as the same number, so a limit of 1 shows as "1" rather
// than "1.000000", and 1e6 as "1e+06". The fallback serves only if the buffer were too small.
std::string Show(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

// Walks the list from the top, comparing both names exactly. An empty result means "no limits",
// not an error, and TableReader then accepts the value.
std::optional<ValueBounds> BoundsOf(std::string_view table, std::string_view column) {
    for (const Row& r : rows) {
        if (r.table == table && r.column == column) return r.bounds;
    }
    return std::nullopt;
}

// Needs the whole text to be one number, then tests the lower limit before the upper one. For
// limits of 0 to 100, "150" passes the first test and comes back as "150" is too large: it must be
// at most 100.
std::optional<std::string> CheckBounds(std::string_view text, const ValueBounds& bounds) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    std::string quoted = "\"" + std::string(text) + "\"";
    // Reading stops at the first character that does not belong to the number, so the end position
    // has to be compared too, or "12x" would count as 12. The finite test matters because "nan"
    // and "inf" are readable as numbers, and a NaN compares false with everything, so it would
    // slip past both limits below.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return quoted + " is not a finite number";
    // An excluded limit refuses equality as well: "0" fails under Above0 but passes under
    // AtLeast(0).
    if (bounds.leastExcluded ? v <= bounds.least : v < bounds.least) {
        return quoted + " is too small: it must be " +
               (bounds.leastExcluded ? "more than " : "at least ") + Show(bounds.least);
    }
    // The upper limit is always inclusive, and is passed over when the entry sets none.
    if (bounds.most && v > *bounds.most) {
        return quoted + " is too large: it must be at most " + Show(*bounds.most);
    }
    return std::nullopt;
}

}  // namespace game
