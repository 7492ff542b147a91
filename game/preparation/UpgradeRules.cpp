#include "game/preparation/UpgradeRules.h"

#include <array>

#include "game/data/TableValues.h"

namespace game {
namespace {

constexpr std::array<UpgradeRowInfo, upgradeRowCount> kRows = {{
    {UserDataType::BarrierLevel, "BarrierData", "goldCost", "gemCost", "hp"},
    {UserDataType::EngineerLevel, "EngineerLevelData", "gold", "gem", "repairAmount"},
    {UserDataType::GrenadeSkillLevel, "GrenadeSkillData", "unlockCostGold", "unlockCostGem",
     "damage"},
    {UserDataType::MortarSkillLevel, "MortarSkillData", "unlockCost_gold", "unlockCost_gem",
     "mortarNumber"},
    {UserDataType::AirstrikeSkillLevel, "AirstrikeSkillData", "unlockCost_gold", "unlockCost_gem",
     "strikeNumber"},
    {UserDataType::ElectricFenceSkillLevel, "ElectricFenceSkillData", "unlockCost_gold",
     "unlockCost_gem", "damagePerSecond"},
}};

template <class Record>
std::optional<UpgradeRowCells> CellsOf(const OrderedTable<Record>& table, int64_t level,
                                       std::string Record::*gold, std::string Record::*gem,
                                       std::string Record::*value) {
    const Record* r = table.Find(std::to_string(level));
    if (!r) return std::nullopt;
    return UpgradeRowCells{r->*gold, r->*gem, r->*value};
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::optional<int32_t> StoredInt(UserDataType key, std::string_view text, std::string& error) {
    auto v = ParseTableInt(text);
    if (!v) error = std::string(NameOf(key)) + " " + Quoted(text) + " is not a whole number";
    return v;
}

std::string MissingRow(const UpgradeRowInfo& info, int64_t level) {
    return std::string(info.table) + " has no row " + Quoted(std::to_string(level));
}

std::optional<int32_t> CellInt(const UpgradeRowInfo& info, int64_t level, std::string_view field,
                               std::string_view text, std::string& error) {
    auto v = ParseTableInt(text);
    if (!v) {
        error = std::string(info.table) + " row " + Quoted(std::to_string(level)) + ": " +
                std::string(field) + " " + Quoted(text) + " is not a whole number";
    }
    return v;
}

// The row's shown value at `level`; 0 at level 0 or below.
std::optional<int64_t> ValueAt(const UpgradeTableView& table, int64_t level, std::string& error) {
    if (level <= 0) return 0;
    const UpgradeRowInfo& info = RowInfoOf(table.Row());
    auto cells = table.Cells(level);
    if (!cells) {
        error = MissingRow(info, level);
        return std::nullopt;
    }
    auto v = CellInt(info, level, info.valueField, cells->value, error);
    if (!v) return std::nullopt;
    return *v;
}

std::string LevelTextOf(UpgradeRow row, const UpgradeWords& w, int64_t n) {
    std::string number = std::to_string(n);
    switch (row) {
        case UpgradeRow::Wall:
            return w.wallNextLevel + ". " + number;
        case UpgradeRow::Repair:
            return w.repairNextLevel + ". " + number;
        case UpgradeRow::Grenade:
            return w.grenadeNextLevel + ". " + number;
        case UpgradeRow::Mortar:
            return w.mortar + " " + w.nextLevel + ". " + number;
        case UpgradeRow::Airstrike:
            return w.airstrike + " " + w.nextLevel + ". " + number;
        case UpgradeRow::ElectricFence:
            return w.electricFence + " " + w.nextLevel + ". " + number;
    }
    return number;
}

// The info text's lead before the value: "HP", {Repair}, {Damage}, {Mortar} {Number}, ...
std::string InfoLeadOf(UpgradeRow row, const UpgradeWords& w) {
    switch (row) {
        case UpgradeRow::Wall:
            return "HP";
        case UpgradeRow::Repair:
            return w.repair;
        case UpgradeRow::Grenade:
            return w.damage;
        case UpgradeRow::Mortar:
            return w.mortar + " " + w.number;
        case UpgradeRow::Airstrike:
            return w.airstrike + " " + w.number;
        case UpgradeRow::ElectricFence:
            return w.electricFence + " " + w.damage;
    }
    return {};
}

}  // namespace

const UpgradeRowInfo& RowInfoOf(UpgradeRow row) {
    return kRows[static_cast<size_t>(row)];
}

int32_t UpgradeTableView::Count() const {
    size_t n = 0;
    switch (row_) {
        case UpgradeRow::Wall:
            n = tables_.barrierDataMapping.Count();
            break;
        case UpgradeRow::Repair:
            n = tables_.engineerLevelDataMapping.Count();
            break;
        case UpgradeRow::Grenade:
            n = tables_.grenadeSkillDataMapping.Count();
            break;
        case UpgradeRow::Mortar:
            n = tables_.mortarSkillDataMapping.Count();
            break;
        case UpgradeRow::Airstrike:
            n = tables_.airstrikeSkillDataMapping.Count();
            break;
        case UpgradeRow::ElectricFence:
            n = tables_.electricFenceSkillDataMapping.Count();
            break;
    }
    return static_cast<int32_t>(n);
}

std::optional<UpgradeRowCells> UpgradeTableView::Cells(int64_t level) const {
    switch (row_) {
        case UpgradeRow::Wall:
            return CellsOf(tables_.barrierDataMapping, level, &BarrierData::goldCost,
                           &BarrierData::gemCost, &BarrierData::hp);
        case UpgradeRow::Repair:
            return CellsOf(tables_.engineerLevelDataMapping, level, &EngineerLevelData::gold,
                           &EngineerLevelData::gem, &EngineerLevelData::repairAmount);
        case UpgradeRow::Grenade:
            return CellsOf(tables_.grenadeSkillDataMapping, level,
                           &GrenadeSkillData::unlockCostGold, &GrenadeSkillData::unlockCostGem,
                           &GrenadeSkillData::damage);
        case UpgradeRow::Mortar:
            return CellsOf(tables_.mortarSkillDataMapping, level, &MortarSkillData::unlockCost_gold,
                           &MortarSkillData::unlockCost_gem, &MortarSkillData::mortarNumber);
        case UpgradeRow::Airstrike:
            return CellsOf(tables_.airstrikeSkillDataMapping, level,
                           &AirstrikeSkillData::unlockCost_gold,
                           &AirstrikeSkillData::unlockCost_gem, &AirstrikeSkillData::strikeNumber);
        case UpgradeRow::ElectricFence:
            return CellsOf(tables_.electricFenceSkillDataMapping, level,
                           &ElectricFenceSkillData::unlockCost_gold,
                           &ElectricFenceSkillData::unlockCost_gem,
                           &ElectricFenceSkillData::damagePerSecond);
    }
    return std::nullopt;
}

std::optional<UpgradeRowDisplay> ComposeUpgradeRow(
    const UpgradeTableView& table, std::string_view storedLevel, const UpgradeWords& words,
    const std::function<std::string()>& currentLevelWord, std::string& error) {
    const UpgradeRow row = table.Row();
    const UpgradeRowInfo& info = RowInfoOf(row);
    auto level = StoredInt(info.levelKey, storedLevel, error);
    if (!level) return std::nullopt;
    const int64_t l = *level;
    // The wall stands on a row of its own: its current hit points come from row L.
    if (row == UpgradeRow::Wall && (l < 1 || !table.Cells(l))) {
        error = MissingRow(info, l) + " for the wall's current level";
        return std::nullopt;
    }
    const int64_t n = l + 1;
    UpgradeRowDisplay out;
    out.levelText = LevelTextOf(row, words, n);
    auto current = ValueAt(table, l, error);
    if (!current) return std::nullopt;
    if (n > table.Count()) {
        out.atMax = true;
        out.levelText = currentLevelWord() + ". " + std::to_string(l) + " MAX";
        out.infoText = InfoLeadOf(row, words) + " " + std::to_string(*current);
        return out;
    }
    auto cells = table.Cells(n);
    if (!cells) {
        error = MissingRow(info, n);
        return std::nullopt;
    }
    auto next = ValueAt(table, n, error);
    if (!next) return std::nullopt;
    out.goldText = cells->gold;
    out.gemText = cells->gem;
    out.infoText = InfoLeadOf(row, words) + " " + std::to_string(*next) + "(+" +
                   std::to_string(*next - *current) + ")";
    return out;
}

std::optional<UpgradePurchase> PlanUpgradePurchase(const UpgradeTableView& table,
                                                   std::string_view storedLevel,
                                                   std::string& error) {
    const UpgradeRowInfo& info = RowInfoOf(table.Row());
    auto level = StoredInt(info.levelKey, storedLevel, error);
    if (!level) return std::nullopt;
    const int64_t n = static_cast<int64_t>(*level) + 1;
    auto cells = table.Cells(n);
    if (!cells || n > INT32_MAX) {
        error = MissingRow(info, n);
        return std::nullopt;
    }
    auto goldCost = CellInt(info, n, info.goldField, cells->gold, error);
    if (!goldCost) return std::nullopt;
    auto gemCost = CellInt(info, n, info.gemField, cells->gem, error);
    if (!gemCost) return std::nullopt;
    if (*goldCost < 0 || *gemCost < 0) {
        error = std::string(info.table) + " row " + Quoted(std::to_string(n)) +
                ": a cost below 0 would pay the player";
        return std::nullopt;
    }
    UpgradePurchase out;
    out.nextLevel = static_cast<int32_t>(n);
    out.goldCost = *goldCost;
    out.gemCost = *gemCost;
    return out;
}

}  // namespace game
