/*
 * Turns a skill and its stored level text into prices, cooldowns and the captions drawn from them.
 * A lookup goes through CellsOf, which picks the table row and its two columns, and then parses
 * the text; a failure at either step gives nullopt and an error message. The functions keep no
 * state, so the caller holds the counters and levels. For a lent skill the caller should take the
 * level from SkillLevelUsed before looking anything up.
 */
#include "game/battle/ui/SkillBarRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/TutorialPolicy.h"
#include "game/data/TableValues.h"

namespace game {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string MissingRow(BattleSkill skill, std::string_view level) {
    return std::string(SkillTableName(skill)) + " has no row " + Quoted(level);
}

// Builds messages such as: MortarSkillData row "3": cooldown "abc" is not a number.
std::string NotANumber(BattleSkill skill, std::string_view level, std::string_view field,
                       std::string_view text, std::string_view kind) {
    return std::string(SkillTableName(skill)) + " row " + Quoted(level) + ": " +
           std::string(field) + " " + Quoted(text) + " is not " + std::string(kind);
}

// The row's (price field, cooldown field) texts with their column names.
struct SkillCells {
    // The field names view string literals, which live as long as the program; the cell texts are
    // copies and do not depend on the row.
    std::string_view priceField;
    std::string price;
    std::string_view cooldownField;
    std::string cooldown;
};

// Each table spells its columns its own way, so the name travels with the text and an error can
// quote the real column. A level without a row leaves the switch and ends at nullopt.
std::optional<SkillCells> CellsOf(const ConfigTables& t, BattleSkill skill,
                                  std::string_view level) {
    switch (skill) {
        case BattleSkill::Grenade:
            if (const auto* r = t.grenadeSkillDataMapping.Find(level))
                return SkillCells{"perUnitCastingCost", r->perUnitCastingCost, "Cooldown",
                                  r->Cooldown};
            break;
        case BattleSkill::Repair:
            if (const auto* r = t.engineerLevelDataMapping.Find(level))
                return SkillCells{"skillCost", r->skillCost, "regenTime", r->regenTime};
            break;
        case BattleSkill::Mortar:
            if (const auto* r = t.mortarSkillDataMapping.Find(level))
                return SkillCells{"skillCost", r->skillCost, "cooldown", r->cooldown};
            break;
        case BattleSkill::Airstrike:
            if (const auto* r = t.airstrikeSkillDataMapping.Find(level))
                return SkillCells{"skillCost", r->skillCost, "cooldown", r->cooldown};
            break;
        case BattleSkill::ElectricFence:
            if (const auto* r = t.electricFenceSkillDataMapping.Find(level))
                return SkillCells{"skillCost", r->skillCost, "cooldown", r->cooldown};
            break;
    }
    return std::nullopt;
}

}  // namespace

UserDataType SkillLevelKey(BattleSkill skill) {
    switch (skill) {
        case BattleSkill::Grenade:
            return UserDataType::GrenadeSkillLevel;
        case BattleSkill::Repair:
            return UserDataType::EngineerLevel;
        case BattleSkill::Mortar:
            return UserDataType::MortarSkillLevel;
        case BattleSkill::Airstrike:
            return UserDataType::AirstrikeSkillLevel;
        case BattleSkill::ElectricFence:
            return UserDataType::ElectricFenceSkillLevel;
    }
    // Reached only by a value outside the enum, since each named skill returns above.
    return UserDataType::GrenadeSkillLevel;
}

std::string_view SkillTableName(BattleSkill skill) {
    switch (skill) {
        case BattleSkill::Grenade:
            return "GrenadeSkillData";
        case BattleSkill::Repair:
            return "EngineerLevelData";
        case BattleSkill::Mortar:
            return "MortarSkillData";
        case BattleSkill::Airstrike:
            return "AirstrikeSkillData";
        case BattleSkill::ElectricFence:
            return "ElectricFenceSkillData";
    }
    return {};
}

std::optional<int32_t> SkillPrice(const ConfigTables& tables, BattleSkill skill,
                                  std::string_view level, std::string_view unitUnlocked,
                                  std::string& error) {
    auto cells = CellsOf(tables, skill, level);
    if (!cells) {
        // The error is written only on failure; after a success it keeps its earlier text, so
        // callers must judge by the returned value.
        error = MissingRow(skill, level);
        return std::nullopt;
    }
    auto price = ParseTableInt(cells->price);
    if (!price) {
        error = NotANumber(skill, level, cells->priceField, cells->price, "a whole number");
        return std::nullopt;
    }
    // The other skills cost what the table says; the soldier count is not even parsed for them, so
    // a bad count cannot fail their price.
    if (skill != BattleSkill::Grenade) return price;
    auto units = ParseTableInt(unitUnlocked);
    if (!units) {
        error = "UnitUnlocked " + Quoted(unitUnlocked) + " is not a whole number";
        return std::nullopt;
    }
    // Multiplied in 64 bits so the range check sees the true product: 50000 x 50000 is 2500000000,
    // above the int32_t limit of 2147483647, and is reported instead of wrapping.
    int64_t total = static_cast<int64_t>(*price) * *units;
    if (total > std::numeric_limits<int32_t>::max() ||
        total < std::numeric_limits<int32_t>::min()) {
        error = "the grenade's price " + std::to_string(total) + " is out of range";
        return std::nullopt;
    }
    return static_cast<int32_t>(total);
}

std::optional<float> SkillCooldown(const ConfigTables& tables, BattleSkill skill,
                                   std::string_view level, std::string& error) {
    auto cells = CellsOf(tables, skill, level);
    if (!cells) {
        error = MissingRow(skill, level);
        return std::nullopt;
    }
    auto cooldown = ParseTableNumber(cells->cooldown);
    if (!cooldown) {
        error = NotANumber(skill, level, cells->cooldownField, cells->cooldown, "a number");
        return std::nullopt;
    }
    // A cooldown of 0 or less is passed on as it is; CooldownOver treats it as already over.
    return cooldown;
}

// False has two meanings: a plain 0 leaves the error alone, an unreadable text sets it. A negative
// number counts as bought.
bool SkillBought(std::string_view level, UserDataType key, std::string& error) {
    auto v = ParseTableInt(level);
    if (!v) {
        error = std::string(NameOf(key)) + " " + Quoted(level) + " is not a whole number";
        return false;
    }
    return *v != 0;
}

float CooldownFill(float counter, float cooldown) {
    // Must come before the division, because it also takes out a cooldown of 0.
    if (CooldownOver(counter, cooldown)) return 0.0f;
    float ratio = counter / cooldown;
    if (ratio < 0.0f) return 1.0f;
    // With a counter of 3 and a cooldown of 12 the ratio is 0.25, so three quarters of the overlay
    // is still drawn.
    return 1.0f - std::min(ratio, 1.0f);
}

bool CooldownOver(float counter, float cooldown) {
    // Written as a negation so that NaN, which fails every comparison, also counts as over.
    if (!(cooldown > 0.0f)) return true;
    return counter / cooldown >= 1.0f;
}

std::string CooldownSecondsText(float counter, float cooldown) {
    if (CooldownOver(counter, cooldown)) return {};
    // A negative counter is taken as 0, so the wait shown never exceeds the whole cooldown. With a
    // cooldown of 10 and a counter of 7.5, 2.5 seconds are left and the text is "3".
    const float left = cooldown - std::max(counter, 0.0f);
    return std::to_string(std::max(1, static_cast<int32_t>(std::ceil(left))));
}

std::string SkillCostText(int32_t price) {
    return std::to_string(price) + "G";
}

// The state is the one from the bar's start, not the current step, so a skill stays lent when the
// tutorial moves on during the battle.
bool TutorialLendsSkill(BattleSkill skill, TutorialState stateAtStart) {
    return (skill == BattleSkill::Mortar || skill == BattleSkill::Airstrike) &&
           TutorialPolicy(stateAtStart).LendsSkillsToNewSkillBar();
}

// A mortar stored at "0" gets "20" while lent and "0" otherwise; the grenade gets its stored level
// in either case.
std::string SkillLevelUsed(BattleSkill skill, TutorialState stateAtStart,
                           std::string_view storedLevel) {
    return std::string(TutorialLendsSkill(skill, stateAtStart) ? tutorialSkillLevel : storedLevel);
}

SkillCostShown CostShown(std::string_view storedLevel, bool lent) {
    // Ownership goes before lending: a stored "3" shows the price even when lent is true. The text
    // is compared as it stands, not parsed.
    if (storedLevel != "0") return SkillCostShown::Price;
    return lent ? SkillCostShown::Free : SkillCostShown::Unchanged;
}

std::string FreeCostText(std::string_view word) {
    return word.empty() ? SkillCostText(0) : std::string(word);
}

}  // namespace game
