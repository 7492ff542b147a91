#pragma once
// The skill bar's arithmetic apart from the screen: each skill's level key, its price and
// cooldown at a stored level, and the cooldown overlay's fill.
//
// Prices: grenade = perUnitCastingCost x the soldiers on the wall; repair = EngineerLevelData's
// skillCost; mortar, airstrike, electric fence = their table's skillCost. Cooldowns: grenade
// Cooldown, repair regenTime, the others cooldown. A level that is not a whole number, a missing
// row or a value that is not a number gives nothing and an error naming the key or the table,
// row and column.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Enums.h"
#include "game/data/ConfigTables.h"

namespace game {

enum class BattleSkill : int32_t { Grenade, Repair, Mortar, Airstrike, ElectricFence };
inline constexpr int32_t battleSkillCount = 5;

UserDataType SkillLevelKey(BattleSkill skill);
std::string_view SkillTableName(BattleSkill skill);

// The price at a stored level (not "0"); `unitUnlocked` is the stored soldier count, read only
// for the grenade.
std::optional<int32_t> SkillPrice(const ConfigTables& tables, BattleSkill skill,
                                  std::string_view level, std::string_view unitUnlocked,
                                  std::string& error);

// The cooldown in seconds at a table level.
std::optional<float> SkillCooldown(const ConfigTables& tables, BattleSkill skill,
                                   std::string_view level, std::string& error);

// Whether a stored level means "bought": a whole number other than 0. A text that is not a
// whole number counts as not bought (and sets `error`).
bool SkillBought(std::string_view level, UserDataType key, std::string& error);

// The overlay's fill for a cooldown counter: full right after a use, empty once the cooldown
// has passed and while the skill is ready (counter +infinity). A cooldown of 0 or less is over
// at once.
float CooldownFill(float counter, float cooldown);
// Whether the cooldown is over (the skill is ready again).
bool CooldownOver(float counter, float cooldown);
// The whole seconds still to wait, rounded up (a cooldown with 0.2 s left still says 1), written
// over the overlay; empty once the cooldown is over.
std::string CooldownSecondsText(float counter, float cooldown);

// The cost text: the price followed by "G".
std::string SkillCostText(int32_t price);

// The tutorial's first battle lends the mortar and the airstrike: when the bar starts at
// Tutorial_DefensiveWall_Enter_2 they work at table row `tutorialSkillLevel` whatever is stored.
inline constexpr std::string_view tutorialSkillLevel = "20";
bool TutorialLendsSkill(BattleSkill skill, TutorialState stateAtStart);
// The table level the bar sets a skill up with.
std::string SkillLevelUsed(BattleSkill skill, TutorialState stateAtStart,
                           std::string_view storedLevel);

// What a skill's cost text shows after a price update. A skill not bought keeps its text (the
// bar's "-" beside the lock) and costs 0; a lent skill is not bought either, so it is used for
// nothing and says so; a bought one shows its price.
enum class SkillCostShown { Unchanged, Free, Price };
SkillCostShown CostShown(std::string_view storedLevel, bool lent);
// The text of a skill used for nothing: the language's word, or the price 0 when the language
// table has none.
std::string FreeCostText(std::string_view word);

}  // namespace game
