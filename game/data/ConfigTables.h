#pragma once
// The game's 23 configuration tables, parsed once at start-up into lookups that the rest of the
// game reads for the whole run. DataManager holds them as public members under these names.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/OrderedTable.h"
#include "game/data/TableReader.h"
#include "game/data/TableRecords.h"
#include "game/data/TableRows.h"

namespace game {

// The tables, in the order start-up reads them.
enum class ConfigTable : int32_t {
    Weapon,
    Creature,
    Level,
    ProceduralLevel,
    CreatureSpawnRatio,
    UnitLevel,
    Barrier,
    EngineerLevel,
    MineLoot,
    MineStorage,
    MineReward,
    MineWorker,
    FarmLoot,
    FarmStorage,
    FarmReward,
    FarmWorker,
    Residential,
    GrenadeSkill,
    MortarSkill,
    AirstrikeSkill,
    ElectricFenceSkill,
    Language,
    LanguageFont,
};
inline constexpr size_t configTableCount = 23;

struct ConfigTableInfo {
    ConfigTable table;
    std::string_view name;         // the record type, used in messages ("WeaponData")
    std::string_view field;        // DataManager's text asset field ("weaponData_text")
    std::string_view shippedPath;  // content path of the shipped table
    LineRule rule;
};

// Every table in reading order.
const std::array<ConfigTableInfo, configTableCount>& ConfigTableList();
const ConfigTableInfo& InfoOf(ConfigTable table);

struct ConfigTables {
    OrderedTable<WeaponData> weaponDataMapping;
    OrderedTable<CreatureData> creaturenDataMapping;
    OrderedTable<LevelData> levelDataMapping;
    ProceduralLevelData proceduralLevelDataMapping;
    std::map<int32_t, CreatureSpawnRatio> creatureSpawnRatioDataMapping;
    OrderedTable<UnitLevelData> unitLevelDataMapping;
    OrderedTable<BarrierData> barrierDataMapping;
    OrderedTable<EngineerLevelData> engineerLevelDataMapping;
    OrderedTable<MineLootData> mineLootDataMapping;
    OrderedTable<MineStorageData> mineStorageDataMapping;
    OrderedTable<MineRewardData> mineRewardDataMapping;
    MineWorkerData mineWorkerDataMapping;
    OrderedTable<FarmLootData> farmLootDataMapping;
    OrderedTable<FarmStorageData> farmStorageDataMapping;
    OrderedTable<FarmRewardData> farmRewardDataMapping;
    FarmWorkerData farmWorkerDataMapping;
    ResidentialData residentialDataMapping;
    OrderedTable<GrenadeSkillData> grenadeSkillDataMapping;
    OrderedTable<MortarSkillData> mortarSkillDataMapping;
    OrderedTable<AirstrikeSkillData> airstrikeSkillDataMapping;
    OrderedTable<ElectricFenceSkillData> electricFenceSkillDataMapping;
    OrderedTable<LanguageData> languageDataMapping;
    OrderedTable<LanguageFontAssetData> languageFontAssetDataMapping;

    // Typed views, parsed once as their tables are read (TableRows.h), under the same keys.
    OrderedTable<CreatureRow> creatureRows;
    OrderedTable<WeaponRow> weaponRows;
    OrderedTable<UnitLevelRow> unitLevelRows;
    OrderedTable<BarrierRow> barrierRows;
    OrderedTable<EngineerLevelRow> engineerLevelRows;
    OrderedTable<GrenadeSkillRow> grenadeSkillRows;
    OrderedTable<MortarSkillRow> mortarSkillRows;
    OrderedTable<AirstrikeSkillRow> airstrikeSkillRows;
    OrderedTable<ElectricFenceSkillRow> electricFenceSkillRows;

    // Empties every lookup and single record.
    void ClearTables();

    // Reads one table's text into its lookup (appending to what it holds). On a malformed line
    // the rows before it stay and the error names the table, line and column.
    std::optional<TableError> ReadTable(ConfigTable table, std::string_view text,
                                        std::string_view source = {});

    // The creature kinds of level `level` from the level table, one entry per creature: each
    // spawn-list entry's kind repeated by its count (a count of 0 or less adds nothing). An
    // unknown level gives an empty list and an error in the log.
    std::vector<std::string> GetLevelCreatureAsList(int level) const;
};

}  // namespace game
