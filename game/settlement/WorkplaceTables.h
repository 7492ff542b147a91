#pragma once
// A workplace's tables as production uses them, read once when the workplace opens: its loots
// (key, weight, unlock, price), its storage levels, the chance of a gem on a tap and a worker's
// price. The mine and the farm differ only in which tables and keys they name (WorkplaceKind).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/settlement/ProductionRules.h"

namespace game {

class ConfigTables;

// The save keys and habits of one workplace.
struct WorkplaceKind {
    std::string_view name;           // "Mine" or "Farm", for log lines
    std::string_view counterKey;     // "Depth" / "Exp"
    std::string_view lastExitKey;    // "LastExitTime" / "LastExitTime_Farm"
    std::string_view workerKey;      // "WorkerNumber" / "FarmerNumber"
    std::string_view saleKey;        // what a sale pays: "GoldCoin" / "Grain"
    bool counterStepBeforeRoutines;  // the mine deepens once more on entry; the farm does not
};

const WorkplaceKind& MineKind();
const WorkplaceKind& FarmKind();

struct WorkplaceTables {
    std::vector<LootRow> loots;       // in table order
    std::vector<StorageRow> storage;  // levels 1 to N
    float gemGainChance = 0.0f;
    int32_t workerPrice_gold = 0;
    int32_t workerPrice_gem = 0;
};

// The storage level key of a loot: "Stone_StorageLevel".
std::string StorageLevelKey(std::string_view loot);

// The tables of the mine or the farm; nothing, with `error` naming the table, row and column,
// when a value is not of its form (a workplace must not open on half-read tables).
std::optional<WorkplaceTables> ReadMineTables(const ConfigTables& tables, std::string& error);
std::optional<WorkplaceTables> ReadFarmTables(const ConfigTables& tables, std::string& error);

}  // namespace game
