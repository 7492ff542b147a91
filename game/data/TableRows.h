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

}  // namespace game
