#pragma once
// The weapons the equipment window offers one soldier: every weapon of the weapon table, by
// category in weapon order, each marked bought or not from the soldier's own list
// (Unit_NN_WeaponsUnlocked: one entry per weapon in weapon order, joined by "_"; "1" means
// bought). The window shows a category three weapons to a page.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Enums.h"
#include "game/data/OrderedTable.h"
#include "game/data/TableRecords.h"

namespace game {

struct WeaponItem {
    std::string name;
    WeaponCategory category = WeaponCategory::None;
    std::string spriteName;
    std::string damage;
    std::string range;
    std::string accuracy;
    std::string rof;
    std::string price_gold;
    std::string price_gem;
    std::string isUnlocked;

    bool Bought() const { return isUnlocked == "1"; }
};

class WeaponInventory {
public:
    static constexpr int32_t kPageSize = 3;

    // Nothing (and `error` set) when the list holds fewer entries than there are weapons, or the
    // table lacks a weapon's row or names an unknown category.
    static std::optional<WeaponInventory> Build(const OrderedTable<WeaponData>& weapons,
                                                std::string_view unlockedList, std::string& error);

    // ceil(n / 3) - 1 for a category of n weapons (-1 when it has none).
    int32_t GetMaxPage(WeaponCategory category) const;
    bool IsPageValid(WeaponCategory category, int32_t page) const;
    // The weapons of one page; none for a page past the end.
    std::vector<WeaponItem*> GetWeaponItems(WeaponCategory category, int32_t page);
    const std::vector<WeaponItem>& Items(WeaponCategory category) const;
    // The item of a weapon, wherever it is listed.
    WeaponItem* Find(std::string_view name);

private:
    std::map<WeaponCategory, std::vector<WeaponItem>> lists_;
};

// The soldier's list with the weapon's entry set to "1" (the number of entries unchanged).
// Nothing (and `error` set) when the list has no entry for it.
std::optional<std::string> WithWeaponUnlocked(std::string_view unlockedList, WeaponName weapon,
                                              std::string& error);

// Unit_NN_WeaponsUnlocked, Unit_NN_q_Weapon and Unit_NN_Weapon of a soldier.
std::string WeaponsUnlockedKey(UnitType unit);
std::string QuickSlotWeaponKey(UnitType unit, int32_t slot);
std::string UnitWeaponKey(UnitType unit);

}  // namespace game
