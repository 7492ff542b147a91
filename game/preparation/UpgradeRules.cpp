/*
 * Works out what each upgrade row shows and what its next level costs, from the stored level text
 * and the row's data table. ComposeUpgradeRow builds the display texts, and PlanUpgradePurchase
 * returns the next level with its gold and gem costs. Both parse the level with StoredInt and read
 * the tables through UpgradeTableView, which hides the different column names behind one gold, gem
 * and value triple. Failures come back as nullopt with a message in the error argument; nothing
 * here spends money or stores a level.
 */
#include "game/preparation/UpgradeRules.h"

#include <array>

#include "game/data/TableValues.h"

namespace game {
namespace {

// RowInfoOf indexes this array with the enum's number, so the entries must stand in the order of
// UpgradeRow's values. Each pairs the user data key holding the level with the table name used in
// error messages.
constexpr std::array<UpgradeRowInfo, upgradeRowCount> kRows = {{
    {UserDataType::BarrierLevel, "BarrierData"},
    {UserDataType::EngineerLevel, "EngineerLevelData"},
    {UserDataType::GrenadeSkillLevel, "GrenadeSkillData"},
    {UserDataType::MortarSkillLevel, "MortarSkillData"},
    {UserDataType::AirstrikeSkillLevel, "AirstrikeSkillData"},
    {UserDataType::ElectricFenceSkillLevel, "ElectricFenceSkillData"},
}};

// The member pointers choose which columns count as gold, gem and value, so one lookup serves
// every row type. Rows are keyed by the level as decimal text: level 3 finds the row "3".
template <class Row>
std::optional<UpgradeRowNumbers> NumbersOf(const OrderedTable<Row>& table, int64_t level,
                                           int32_t Row::*gold, int32_t Row::*gem,
                                           int32_t Row::*value) {
    const Row* r = table.Find(std::to_string(level));
    if (!r) return std::nullopt;
    return UpgradeRowNumbers{r->*gold, r->*gem, r->*value};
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

// The row's shown value at `level`; 0 at level 0 or below.
std::optional<int64_t> ValueAt(const UpgradeTableView& table, int64_t level, std::string& error) {
    // Level 0 means not yet bought and needs no row, so the first upgrade shows its full value as
    // the gain.
    if (level <= 0) return 0;
    const UpgradeRowInfo& info = RowInfoOf(table.Row());
    auto numbers = table.Numbers(level);
    if (!numbers) {
        error = MissingRow(info, level);
        return std::nullopt;
    }
    return numbers->value;
}

// The first three rows have a complete phrase of their own, while the last three join the skill's
// name with the shared nextLevel word.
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
    // Reached only if row holds a value outside the enumerators.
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

// ComposeUpgradeRow treats this count as the highest level, which holds only while a table's rows
// are numbered from 1 without gaps.
int32_t UpgradeTableView::Count() const {
    size_t n = 0;
    switch (row_) {
        case UpgradeRow::Wall:
            n = tables_.barrierRows.Count();
            break;
        case UpgradeRow::Repair:
            n = tables_.engineerLevelRows.Count();
            break;
        case UpgradeRow::Grenade:
            n = tables_.grenadeSkillRows.Count();
            break;
        case UpgradeRow::Mortar:
            n = tables_.mortarSkillRows.Count();
            break;
        case UpgradeRow::Airstrike:
            n = tables_.airstrikeSkillRows.Count();
            break;
        case UpgradeRow::ElectricFence:
            n = tables_.electricFenceSkillRows.Count();
            break;
    }
    return static_cast<int32_t>(n);
}

// The value column differs in meaning by row: hit points, repair amount, damage, or a number of
// mortars or strikes. A new UpgradeRow needs a case here, in Count, in both text helpers and in
// kRows.
std::optional<UpgradeRowNumbers> UpgradeTableView::Numbers(int64_t level) const {
    switch (row_) {
        case UpgradeRow::Wall:
            return NumbersOf(tables_.barrierRows, level, &BarrierRow::goldCost,
                             &BarrierRow::gemCost, &BarrierRow::hp);
        case UpgradeRow::Repair:
            return NumbersOf(tables_.engineerLevelRows, level, &EngineerLevelRow::gold,
                             &EngineerLevelRow::gem, &EngineerLevelRow::repairAmount);
        case UpgradeRow::Grenade:
            return NumbersOf(tables_.grenadeSkillRows, level, &GrenadeSkillRow::unlockCostGold,
                             &GrenadeSkillRow::unlockCostGem, &GrenadeSkillRow::damage);
        case UpgradeRow::Mortar:
            return NumbersOf(tables_.mortarSkillRows, level, &MortarSkillRow::unlockCost_gold,
                             &MortarSkillRow::unlockCost_gem, &MortarSkillRow::mortarNumber);
        case UpgradeRow::Airstrike:
            return NumbersOf(tables_.airstrikeSkillRows, level, &AirstrikeSkillRow::unlockCost_gold,
                             &AirstrikeSkillRow::unlockCost_gem, &AirstrikeSkillRow::strikeNumber);
        case UpgradeRow::ElectricFence:
            return NumbersOf(
                tables_.electricFenceSkillRows, level, &ElectricFenceSkillRow::unlockCost_gold,
                &ElectricFenceSkillRow::unlockCost_gem, &ElectricFenceSkillRow::damagePerSecond);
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
    // Widened to 64 bits so that adding 1 to the largest stored level cannot overflow.
    const int64_t l = *level;
    // The wall stands on a row of its own: its current hit points come from row L.
    if (row == UpgradeRow::Wall && (l < 1 || !table.Numbers(l))) {
        error = MissingRow(info, l) + " for the wall's current level";
        return std::nullopt;
    }
    const int64_t n = l + 1;
    UpgradeRowDisplay out;
    out.levelText = LevelTextOf(row, words, n);
    // This comes before the maximum check, so a stored level beyond the table is an error and not
    // shown as MAX. With 10 rows, level 10 passes and reaches the maximum, but level 12 fails for
    // lack of a row "12".
    auto current = ValueAt(table, l, error);
    if (!current) return std::nullopt;
    // At the maximum the next-level text set above is replaced by the current level, and the price
    // texts stay untouched. currentLevelWord is a function so that its word is fetched only in
    // this case.
    if (n > table.Count()) {
        out.atMax = true;
        out.levelText = currentLevelWord() + ". " + std::to_string(l) + " MAX";
        out.infoText = InfoLeadOf(row, words) + " " + std::to_string(*current);
        return out;
    }
    auto numbers = table.Numbers(n);
    if (!numbers) {
        error = MissingRow(info, n);
        return std::nullopt;
    }
    const int64_t next = numbers->value;
    out.goldText = std::to_string(numbers->gold);
    out.gemText = std::to_string(numbers->gem);
    // Shows the value after the upgrade, then the gain: a wall going from 100 to 150 hit points
    // reads "HP 150(+50)".
    out.infoText = InfoLeadOf(row, words) + " " + std::to_string(next) + "(+" +
                   std::to_string(next - *current) + ")";
    return out;
}

// Takes the level as stored and not as displayed, so the costs come from the table at the time of
// purchase. The error argument is written only when the result is nullopt.
std::optional<UpgradePurchase> PlanUpgradePurchase(const UpgradeTableView& table,
                                                   std::string_view storedLevel,
                                                   std::string& error) {
    const UpgradeRowInfo& info = RowInfoOf(table.Row());
    auto level = StoredInt(info.levelKey, storedLevel, error);
    if (!level) return std::nullopt;
    const int64_t n = static_cast<int64_t>(*level) + 1;
    auto numbers = table.Numbers(n);
    // A soldier's wall or skill at its last level ends here too, because no row follows it. The
    // INT32_MAX test keeps the narrowing cast below exact.
    if (!numbers || n > INT32_MAX) {
        error = MissingRow(info, n);
        return std::nullopt;
    }
    // The load holds the costs at 0 or more; a row put together elsewhere must not pay out.
    if (numbers->gold < 0 || numbers->gem < 0) {
        error = std::string(info.table) + " row " + Quoted(std::to_string(n)) +
                ": a cost below 0 would pay the player";
        return std::nullopt;
    }
    UpgradePurchase out;
    out.nextLevel = static_cast<int32_t>(n);
    out.goldCost = numbers->gold;
    out.gemCost = numbers->gem;
    return out;
}

}  // namespace game
