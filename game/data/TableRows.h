#pragma once
// Typed views of table rows, parsed once when their table is read, beside the text records the
// game's tables are named by. A use site reads numbers from these and never parses table text
// itself; the load has already checked every column's form, so a row here is whole.
//
// A new view: a struct of the parsed columns, a RowOf() that parses one text record (nothing
// when a column does not parse), and a table of rows filled in ConfigTables::ReadTable.
#include <cstdint>
#include <optional>

#include "game/core/Enums.h"
#include "game/data/TableRecords.h"

namespace game {

struct CreatureRow {
    int32_t hp = 0;
    int32_t speed = 0;  // movement group 0..3
    int32_t damage = 0;
    int32_t exp = 0;
    int32_t gold = 0;  // paid into the wave's purse per kill
    int32_t gem = 0;
    float attackRange = 0.0f;
    AIType aiType = AIType::Melee;
    int32_t unlockedLevel = 0;
};
std::optional<CreatureRow> RowOf(const CreatureData& record);

struct WeaponRow {
    WeaponCategory category = WeaponCategory::None;
    int32_t damage = 0;
    int32_t maxDistance = 0;
    int32_t accuracy = 0;
    float rof = 0.0f;
    float spreadRadius = 0.0f;
    int32_t price_gold = 0;
    int32_t price_gem = 0;
    float damageDelay = 0.0f;
};
std::optional<WeaponRow> RowOf(const WeaponData& record);

// A soldier's level: the experience total that reaches the next one and what the level adds
// (its rank icon stays text in UnitLevelData).
struct UnitLevelRow {
    int32_t nextLevelExp = 0;
    int32_t accuracy = 0;   // added to the weapon's
    float strength = 0.0f;  // grenade throw distance factor
    float speed = 0.0f;     // animation speed
};
std::optional<UnitLevelRow> RowOf(const UnitLevelData& record);

// The wall's level (its name, template and icon stay text in BarrierData).
struct BarrierRow {
    int32_t hp = 0;
    int32_t goldCost = 0;
    int32_t gemCost = 0;
};
std::optional<BarrierRow> RowOf(const BarrierData& record);

// The repair skill's level: the engineers' repair and its cost in the battle.
struct EngineerLevelRow {
    int32_t repairAmount = 0;
    float duration = 0.0f;
    float regenTime = 0.0f;
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t skillCost = 0;
};
std::optional<EngineerLevelRow> RowOf(const EngineerLevelData& record);

struct GrenadeSkillRow {
    float cooldown = 0.0f;
    float distance = 0.0f;
    int32_t perUnitCastingCost = 0;
    int32_t unlockCostGold = 0;
    int32_t unlockCostGem = 0;
    int32_t damage = 0;
    float spreadDistance = 0.0f;
    float prefabScale = 0.0f;
};
std::optional<GrenadeSkillRow> RowOf(const GrenadeSkillData& record);

struct MortarSkillRow {
    float cooldown = 0.0f;
    int32_t mortarNumber = 0;
    float duration = 0.0f;
    float cooldownPerShot = 0.0f;
    int32_t unlockCost_gold = 0;
    int32_t unlockCost_gem = 0;
    int32_t damagePerShot = 0;
    float prefabScale = 0.0f;
    int32_t skillCost = 0;
};
std::optional<MortarSkillRow> RowOf(const MortarSkillData& record);

struct AirstrikeSkillRow {
    float cooldown = 0.0f;
    int32_t strikeNumber = 0;
    int32_t unlockCost_gold = 0;
    int32_t unlockCost_gem = 0;
    int32_t damagePerShot = 0;
    float prefabScale = 0.0f;
    int32_t skillCost = 0;
};
std::optional<AirstrikeSkillRow> RowOf(const AirstrikeSkillData& record);

struct ElectricFenceSkillRow {
    float cooldown = 0.0f;
    int32_t duration = 0;  // whole seconds
    int32_t damagePerSecond = 0;
    int32_t skillCost = 0;
    int32_t unlockCost_gold = 0;
    int32_t unlockCost_gem = 0;
};
std::optional<ElectricFenceSkillRow> RowOf(const ElectricFenceSkillData& record);

}  // namespace game
