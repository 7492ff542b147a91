/*
 * Turns the text columns of the mine's and the farm's configuration tables into typed numbers, and
 * supplies the fixed keys that set the two workplaces apart. ReadMineTables and ReadFarmTables run
 * the same three template readers over their own tables: loots, storage levels, then the gem
 * chance and worker price. Each reader stops at the first bad value and leaves a message in
 * `error`, so a caller gets a complete set of tables or none.
 */
#include "game/settlement/WorkplaceTables.h"

#include "game/data/ConfigTables.h"
#include "game/data/TableValues.h"

namespace game {
namespace {

// Reads one column of a row, naming the place when it is not of its form.
struct ColumnReader {
    std::string_view table;
    // A reference to the caller's text: Read writes to it only on failure, so a successful read
    // leaves it untouched.
    std::string& error;

    // Parse must return something that tests false on failure and is dereferenced on success, and
    // its value is cast to the type of the target field. `out` keeps its old value when parsing
    // fails.
    template <class T, class Parse>
    bool Read(std::string_view row, std::string_view column, const std::string& text, T& out,
              Parse parse) {
        auto value = parse(text);
        if (!value) {
            error = std::string(table) + " row \"" + std::string(row) + "\" column " +
                    std::string(column) + ": \"" + text + "\" is not a number of its form";
            return false;
        }
        out = static_cast<T>(*value);
        return true;
    }
};

// LootRecord is named by the caller. minColumn is a pointer to a member, so one body serves both
// the mine's minDepth and the farm's minExp, and minName is the name of that column for messages.
template <class LootRecord, class Table>
bool ReadLoots(std::string_view tableName, const Table& table, std::string LootRecord::*minColumn,
               std::string_view minName, std::vector<LootRow>& out, std::string& error) {
    ColumnReader column{tableName, error};
    for (const auto& [key, record] : table) {
        LootRow row;
        // A row without a sprite name goes by its table key. Messages below use the table key in
        // both cases, so they point at the right row.
        row.key = record.spriteImage.empty() ? key : record.spriteImage;
        // The || chain stops at the first column that fails, so its message is not overwritten by
        // a later one.
        if (!column.Read(key, "chance", record.chance, row.chance, ParseTableNumber) ||
            !column.Read(key, minName, record.*minColumn, row.minUnlock, ParseTableUnsigned) ||
            !column.Read(key, "price", record.price, row.price, ParseTableInt)) {
            return false;
        }
        out.push_back(std::move(row));
    }
    // An empty table passes the loop without an error, so it has to be refused here.
    if (out.empty()) {
        error = std::string(tableName) + " has no rows";
        return false;
    }
    return true;
}

template <class Table>
bool ReadStorage(std::string_view tableName, const Table& table, std::vector<StorageRow>& out,
                 std::string& error) {
    ColumnReader column{tableName, error};
    for (const auto& [key, record] : table) {
        StorageRow row;
        if (!column.Read(key, "capacity", record.capacity, row.capacity, ParseTableInt) ||
            !column.Read(key, "upgradeCost_Gold", record.upgradeCost_Gold, row.upgradeCost_Gold,
                         ParseTableInt) ||
            !column.Read(key, "upgradeCost_Gem", record.upgradeCost_Gem, row.upgradeCost_Gem,
                         ParseTableInt)) {
            return false;
        }
        // Ties position to level: level n lands at index n - 1. With rows 1, 2 and 4, the third
        // meets out.size() 2, expects "3" and is refused. The comparison is between texts, so "01"
        // fails too, and the table must yield its rows in numeric order.
        if (key != std::to_string(out.size() + 1)) {
            error = std::string(tableName) + " row \"" + key + "\": levels must run 1, 2, 3, ...";
            return false;
        }
        out.push_back(row);
    }
    if (out.empty()) {
        error = std::string(tableName) + " has no rows";
        return false;
    }
    return true;
}

template <class Reward, class Worker>
bool ReadRewardAndWorker(std::string_view rewardName, const Reward& rewards,
                         std::string_view workerName, const Worker& worker, WorkplaceTables& out,
                         std::string& error) {
    // The gem chance sits in a named row that may be absent, while the worker price is one record
    // whose fields are read directly; "WorkerPrice" below only labels its messages.
    const auto* gem = rewards.Find("GemGainChance");
    if (!gem) {
        error = std::string(rewardName) + " has no row \"GemGainChance\"";
        return false;
    }
    ColumnReader reward{rewardName, error};
    ColumnReader price{workerName, error};
    return reward.Read("GemGainChance", "gemGainChance", gem->gemGainChance, out.gemGainChance,
                       ParseTableNumber) &&
           price.Read("WorkerPrice", "workerPrice_gold", worker.workerPrice_gold,
                      out.workerPrice_gold, ParseTableInt) &&
           price.Read("WorkerPrice", "workerPrice_gem", worker.workerPrice_gem, out.workerPrice_gem,
                      ParseTableInt);
}

}  // namespace

const WorkplaceKind& MineKind() {
    // The values are matched to the fields by position, so their order must follow WorkplaceKind.
    // Being static, the object outlives each caller that keeps the reference or a view into it.
    static constexpr WorkplaceKind kind{"Mine",         "Depth",    "LastExitTime",
                                        "WorkerNumber", "GoldCoin", true};
    return kind;
}

const WorkplaceKind& FarmKind() {
    // The exit-time and worker-count keys differ from the mine's, so neither workplace overwrites
    // the other's entries.
    static constexpr WorkplaceKind kind{"Farm",         "Exp",   "LastExitTime_Farm",
                                        "FarmerNumber", "Grain", false};
    return kind;
}

std::string StorageLevelKey(std::string_view loot) {
    // A loot "Iron" gives "Iron_StorageLevel".
    return std::string(loot) + "_StorageLevel";
}

std::optional<WorkplaceTables> ReadMineTables(const ConfigTables& tables, std::string& error) {
    WorkplaceTables out;
    if (!ReadLoots<MineLootData>("MineLootData", tables.mineLootDataMapping,
                                 &MineLootData::minDepth, "minDepth", out.loots, error) ||
        !ReadStorage("MineStorageData", tables.mineStorageDataMapping, out.storage, error) ||
        !ReadRewardAndWorker("MineRewardData", tables.mineRewardDataMapping, "MineWorkerData",
                             tables.mineWorkerDataMapping, out, error)) {
        // Rows read before the failure are dropped with `out`.
        return std::nullopt;
    }
    return out;
}

std::optional<WorkplaceTables> ReadFarmTables(const ConfigTables& tables, std::string& error) {
    WorkplaceTables out;
    if (!ReadLoots<FarmLootData>("FarmLootData", tables.farmLootDataMapping, &FarmLootData::minExp,
                                 "minExp", out.loots, error) ||
        !ReadStorage("FarmStorageData", tables.farmStorageDataMapping, out.storage, error) ||
        !ReadRewardAndWorker("FarmRewardData", tables.farmRewardDataMapping, "FarmWorkerData",
                             tables.farmWorkerDataMapping, out, error)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace game
