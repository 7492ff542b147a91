/*
 * Turns the text records of the tables into rows of typed numbers and enumeration values. The
 * record's type picks the RowOf overload, which sends the columns it needs through a fresh
 * RowParser and returns the row only if all of them parsed. Limits are not tested here: a number
 * that parses is taken as it stands, the bounds being TableReader's part. Columns left out of a
 * row cannot make it fail, whatever they hold.
 */
#include "game/data/TableRows.h"

#include "game/data/TableValues.h"

namespace game {
namespace {

// Parses each column into its field; false at the first that does not parse.
struct RowParser {
    // Only ever goes from true to false. Later columns are still parsed after a failure, but their
    // success cannot hide it, so one test at the end of RowOf covers the whole row.
    bool ok = true;
    // On failure `out` keeps what it held, which does no harm as the caller then discards the row.
    void Int(std::string_view text, int32_t& out) {
        if (auto v = ParseTableInt(text))
            out = *v;
        else
            ok = false;
    }
    void Number(std::string_view text, float& out) {
        if (auto v = ParseTableNumber(text))
            out = *v;
        else
            ok = false;
    }
    // The enumeration is deduced from the field passed in, so a field's declared type decides
    // which set of names is accepted.
    template <class E>
    void Enum(std::string_view text, E& out) {
        if (auto v = ParseEnum<E>(text))
            out = *v;
        else
            ok = false;
    }
};

}  // namespace

// With hp "100" and speed "x", hp is stored, speed clears the flag, the remaining columns are
// still read, and the result is empty. The display name and difficulty stay behind in the record
// as text.
std::optional<CreatureRow> RowOf(const CreatureData& record) {
    CreatureRow row;
    RowParser p;
    p.Int(record.hp, row.hp);
    p.Int(record.speed, row.speed);
    p.Int(record.damage, row.damage);
    p.Int(record.exp, row.exp);
    p.Int(record.gold, row.gold);
    p.Int(record.gem, row.gem);
    p.Number(record.attackRange, row.attackRange);
    p.Enum(record.aiType, row.aiType);
    p.Int(record.unlockedLevel, row.unlockedLevel);
    // A half-filled row must not get out: its failed fields would look like ordinary values to the
    // caller.
    if (!p.ok) return std::nullopt;
    return row;
}

// The asset names, such as the sprite and the sound set, are not carried over, so code that needs
// them must keep the record as well as the row.
std::optional<WeaponRow> RowOf(const WeaponData& record) {
    WeaponRow row;
    RowParser p;
    p.Enum(record.category, row.category);
    p.Int(record.damage, row.damage);
    p.Int(record.maxDistance, row.maxDistance);
    p.Int(record.accuracy, row.accuracy);
    p.Number(record.rof, row.rof);
    p.Number(record.spreadRadius, row.spreadRadius);
    p.Int(record.price_gold, row.price_gold);
    p.Int(record.price_gem, row.price_gem);
    p.Number(record.damageDelay, row.damageDelay);
    if (!p.ok) return std::nullopt;
    return row;
}

// The record's damage column is not parsed, so text that is no number there does not lose the row.
// Speed is a fractional factor here, unlike the whole movement group of a creature.
std::optional<UnitLevelRow> RowOf(const UnitLevelData& record) {
    UnitLevelRow row;
    RowParser p;
    p.Int(record.nextLevelExp, row.nextLevelExp);
    p.Int(record.accuracy, row.accuracy);
    p.Number(record.strength, row.strength);
    p.Number(record.speed, row.speed);
    if (!p.ok) return std::nullopt;
    return row;
}

// Takes the three numbers only; the name, template and icon remain in the record.
std::optional<BarrierRow> RowOf(const BarrierData& record) {
    BarrierRow row;
    RowParser p;
    p.Int(record.hp, row.hp);
    p.Int(record.goldCost, row.goldCost);
    p.Int(record.gemCost, row.gemCost);
    if (!p.ok) return std::nullopt;
    return row;
}

// The one table here whose columns are all converted, so a bad value anywhere in the record
// empties the result.
std::optional<EngineerLevelRow> RowOf(const EngineerLevelData& record) {
    EngineerLevelRow row;
    RowParser p;
    p.Int(record.repairAmount, row.repairAmount);
    p.Number(record.duration, row.duration);
    p.Number(record.regenTime, row.regenTime);
    p.Int(record.gold, row.gold);
    p.Int(record.gem, row.gem);
    p.Int(record.skillCost, row.skillCost);
    if (!p.ok) return std::nullopt;
    return row;
}

std::optional<GrenadeSkillRow> RowOf(const GrenadeSkillData& record) {
    GrenadeSkillRow row;
    RowParser p;
    // The record spells this field with a capital, following its table's column, while the row
    // uses the lower-case name.
    p.Number(record.Cooldown, row.cooldown);
    p.Number(record.distance, row.distance);
    p.Int(record.perUnitCastingCost, row.perUnitCastingCost);
    p.Int(record.unlockCostGold, row.unlockCostGold);
    p.Int(record.unlockCostGem, row.unlockCostGem);
    p.Int(record.damage, row.damage);
    p.Number(record.spreadDistance, row.spreadDistance);
    p.Number(record.prefabScale, row.prefabScale);
    if (!p.ok) return std::nullopt;
    return row;
}

// Each call must pair a column with the field of the same meaning; many share a type, so a swapped
// pair would compile and go unnoticed.
std::optional<MortarSkillRow> RowOf(const MortarSkillData& record) {
    MortarSkillRow row;
    RowParser p;
    p.Number(record.cooldown, row.cooldown);
    p.Int(record.mortarNumber, row.mortarNumber);
    p.Number(record.duration, row.duration);
    p.Number(record.cooldownPerShot, row.cooldownPerShot);
    p.Int(record.unlockCost_gold, row.unlockCost_gold);
    p.Int(record.unlockCost_gem, row.unlockCost_gem);
    p.Int(record.damagePerShot, row.damagePerShot);
    p.Number(record.prefabScale, row.prefabScale);
    p.Int(record.skillCost, row.skillCost);
    if (!p.ok) return std::nullopt;
    return row;
}

// Unlike the mortar's, the duration and the cooldown per shot are not parsed, so they may be
// blank.
std::optional<AirstrikeSkillRow> RowOf(const AirstrikeSkillData& record) {
    AirstrikeSkillRow row;
    RowParser p;
    p.Number(record.cooldown, row.cooldown);
    p.Int(record.strikeNumber, row.strikeNumber);
    p.Int(record.unlockCost_gold, row.unlockCost_gold);
    p.Int(record.unlockCost_gem, row.unlockCost_gem);
    p.Int(record.damagePerShot, row.damagePerShot);
    p.Number(record.prefabScale, row.prefabScale);
    p.Int(record.skillCost, row.skillCost);
    if (!p.ok) return std::nullopt;
    return row;
}

std::optional<ElectricFenceSkillRow> RowOf(const ElectricFenceSkillData& record) {
    ElectricFenceSkillRow row;
    RowParser p;
    p.Number(record.cooldown, row.cooldown);
    // A whole number here, though the mortar's duration is a decimal: "2.5" would empty this row
    // but not that one.
    p.Int(record.duration, row.duration);
    p.Int(record.damagePerSecond, row.damagePerSecond);
    p.Int(record.skillCost, row.skillCost);
    p.Int(record.unlockCost_gold, row.unlockCost_gold);
    p.Int(record.unlockCost_gem, row.unlockCost_gem);
    if (!p.ok) return std::nullopt;
    return row;
}

}  // namespace game
