#pragma once
// The arithmetic and the texts of the six upgrade rows (wall, repair, grenade, mortar, airstrike,
// electric fence) apart from the screen. Each row keeps its level under a player-data key and
// reads its costs and shown value from a table whose rows are keyed "1", "2", ...; the cost of
// reaching level N is row N's gold and gem cost, and the row is at its maximum when N is beyond
// the table's last row.
//
// The numbers come from the tables' typed rows (TableRows.h), checked when the tables loaded; the
// stored level is parsed here. A level that is not a whole number, or a row that must exist and
// does not, gives nothing and an error naming the key or the table and row. Callers write
// nothing then.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Enums.h"
#include "game/data/ConfigTables.h"

namespace game {

enum class UpgradeRow : int32_t { Wall, Repair, Grenade, Mortar, Airstrike, ElectricFence };
inline constexpr int32_t upgradeRowCount = 6;

struct UpgradeRowInfo {
    UserDataType levelKey;
    std::string_view table;  // the record type, as messages name it
};
const UpgradeRowInfo& RowInfoOf(UpgradeRow row);

// The three numbers of one table row that the upgrade list uses: the cost of reaching the row's
// level and the value it shows.
struct UpgradeRowNumbers {
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t value = 0;
};

// The table behind one row.
class UpgradeTableView {
public:
    UpgradeTableView(const ConfigTables& tables, UpgradeRow row) : tables_(tables), row_(row) {}
    UpgradeRow Row() const { return row_; }
    // Number of rows: the row's maximum level.
    int32_t Count() const;
    // The numbers of table row `level`; nothing when the table has no such row.
    std::optional<UpgradeRowNumbers> Numbers(int64_t level) const;

private:
    const ConfigTables& tables_;
    UpgradeRow row_;
};

// The localised words the rows are written with, fetched once when the list starts.
struct UpgradeWords {
    std::string number;
    std::string nextLevel;
    std::string mortar;
    std::string airstrike;
    std::string electricFence;
    std::string wallNextLevel;
    std::string repairNextLevel;
    std::string grenadeNextLevel;
    std::string damage;
    std::string repair;
};

// What one row shows.
struct UpgradeRowDisplay {
    bool atMax = false;
    std::string levelText;
    std::string goldText;  // empty at the maximum (the cost display is hidden)
    std::string gemText;
    std::string infoText;
};

// The row for the stored level. `currentLevelWord` is asked for only when the row is at its
// maximum. Nothing (and `error` set) on a bad level or a missing row.
std::optional<UpgradeRowDisplay> ComposeUpgradeRow(
    const UpgradeTableView& table, std::string_view storedLevel, const UpgradeWords& words,
    const std::function<std::string()>& currentLevelWord, std::string& error);

// Buying the next level: the level reached and what it costs. Whether the balances cover it is
// the purse's answer (UpgradeCommand, PurseCommands.h).
struct UpgradePurchase {
    int32_t nextLevel = 0;
    int32_t goldCost = 0;
    int32_t gemCost = 0;
};

// Nothing (and `error` set) when the level is not a whole number, row N is missing (also past the
// maximum), or a cost is below 0.
std::optional<UpgradePurchase> PlanUpgradePurchase(const UpgradeTableView& table,
                                                   std::string_view storedLevel,
                                                   std::string& error);

}  // namespace game
