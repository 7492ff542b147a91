// The equipment window's weapon lists: categories in weapon order, pages of three, the soldier's
// own bought marks, and rewriting one entry of the bought list.
#include <gtest/gtest.h>

#include "game/preparation/WeaponInventory.h"

namespace game {
namespace {

// Every weapon, the first four handguns, the next seven assault rifles, the rest heavy weapons;
// no shotguns at all.
OrderedTable<WeaponData> Weapons() {
    OrderedTable<WeaponData> t;
    // The cast below relies on the weapon values running from 0 without gaps.
    for (size_t k = 0; k < engine::EnumCount<WeaponName>(); ++k) {
        WeaponData w;
        // Indices 0 to 3 are handguns, 4 to 10 assault rifles and the rest heavy weapons.
        w.category = k < 4 ? "Handgun" : k < 11 ? "AssaultRifle" : "HeavyWeapon";
        w.sprite = "Sprite" + std::to_string(k);
        // Damage and gold price are derived from the index, so a value read back tells which row
        // it came from.
        w.damage = std::to_string(10 + k);
        w.maxDistance = "30";
        w.accuracy = "70";
        w.rof = "1.5";
        w.price_gold = std::to_string(1000 * k);
        w.price_gem = "2";
        t.Add(std::string(NameOf(static_cast<WeaponName>(k))), w);
    }
    return t;
}

// Bit k of the mask becomes entry k, lowest bit first: 0b101 gives "1_0_1_0_0" and so on, with one
// entry per weapon.
std::string List(size_t boughtMask) {
    std::string s;
    for (size_t k = 0; k < engine::EnumCount<WeaponName>(); ++k) {
        // Written before every entry but the first, so no separator is left at the end.
        if (k) s += '_';
        s += (boughtMask >> k) & 1 ? "1" : "0";
    }
    return s;
}

// Turns item pointers into names, so that lists compare by content and order and a failure prints
// something readable.
std::vector<std::string> Names(const std::vector<WeaponItem*>& items) {
    std::vector<std::string> out;
    for (const WeaponItem* i : items)
        out.push_back(i->name);
    return out;
}

TEST(WeaponInventory, ListsEachCategoryInWeaponOrderThreeToAPage) {
    std::string error;
    // Bits 0 and 2 mark Usp and Ump45 as bought and leave Beretta92 between them unbought.
    auto inv = WeaponInventory::Build(Weapons(), List(0b101), error);
    ASSERT_TRUE(inv) << error;
    struct Case {
        WeaponCategory category;
        int32_t page;
        std::vector<std::string> names;
    };
    // Pages count from 0. Seven assault rifles split into 3 + 3 + 1, so page 2 holds one. A
    // negative page, one past the end or an empty category gives an empty list, not an error.
    const Case cases[] = {
        {WeaponCategory::Handgun, 0, {"Usp", "Beretta92", "Ump45"}},
        {WeaponCategory::Handgun, 1, {"Mp5"}},
        {WeaponCategory::Handgun, 2, {}},
        {WeaponCategory::Handgun, -1, {}},
        {WeaponCategory::AssaultRifle, 2, {"Ak12"}},
        {WeaponCategory::Shotgun, 0, {}},
        {WeaponCategory::None, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.category)) + " page " + std::to_string(c.page));
        EXPECT_EQ(Names(inv->GetWeaponItems(c.category, c.page)), c.names);
    }
    // Four handguns: pages "1/2" and "2/2"; an empty category reads "1/0".
    EXPECT_EQ(inv->GetMaxPage(WeaponCategory::Handgun), 1);
    EXPECT_EQ(inv->GetMaxPage(WeaponCategory::AssaultRifle), 2);
    // The value is the last page's index, so -1 means there is no page at all, and page 0 is then
    // invalid too.
    EXPECT_EQ(inv->GetMaxPage(WeaponCategory::Shotgun), -1);
    EXPECT_TRUE(inv->IsPageValid(WeaponCategory::Handgun, 1));
    EXPECT_FALSE(inv->IsPageValid(WeaponCategory::Handgun, 2));
    EXPECT_FALSE(inv->IsPageValid(WeaponCategory::Shotgun, 0));
    // The bought marks are this list's entries, by weapon value.
    EXPECT_TRUE(inv->Find("Usp")->Bought());
    EXPECT_FALSE(inv->Find("Beretta92")->Bought());
    EXPECT_TRUE(inv->Find("Ump45")->Bought());
    // Mp5 has index 3, hence 10 + 3 = 13 damage and 1000 * 3 = 3000 gold.
    EXPECT_EQ(inv->Find("Mp5")->damage, "13");
    EXPECT_EQ(inv->Find("Mp5")->price_gold, "3000");
}

TEST(WeaponInventory, AShortListOrAMissingRowStopsTheSetUp) {
    OrderedTable<WeaponData> weapons = Weapons();
    std::string error;
    // The table is complete here, so the list with 3 entries is what stops the build.
    EXPECT_FALSE(WeaponInventory::Build(weapons, "1_0_0", error));
    EXPECT_NE(error.find("holds 3 entries"), std::string::npos) << error;

    // Copies every row but one. The bought list has its full length, so the missing row is the
    // only fault.
    OrderedTable<WeaponData> missing;
    for (const auto& [key, row] : weapons)
        if (key != "M249") missing.Add(key, row);
    EXPECT_FALSE(WeaponInventory::Build(missing, List(0), error));
    EXPECT_NE(error.find("WeaponData has no row \"M249\""), std::string::npos) << error;

    OrderedTable<WeaponData> oddCategory;
    // Bound by value: the category is changed in a copy and the source table keeps its rows.
    for (auto [key, row] : weapons) {
        if (key == "Awp") row.category = "Slingshot";
        oddCategory.Add(key, row);
    }
    EXPECT_FALSE(WeaponInventory::Build(oddCategory, List(0), error));
    EXPECT_NE(error.find("\"Slingshot\" is not a weapon category"), std::string::npos) << error;
}

TEST(WeaponInventory, BuyingRewritesOnlyTheWeaponsEntry) {
    struct Case {
        std::string list;
        WeaponName weapon;
        std::optional<std::string> result;
    };
    // Ump45 is entry 2, so buying it turns 0b1 into 0b101, and buying Usp again changes nothing.
    // "1_x_0" is accepted although it is shorter than the weapon list; what counts is that the
    // weapon's own entry exists. "1_0" ends before entry 2 and gives no result.
    const Case cases[] = {
        {List(0b1), WeaponName::Ump45, List(0b101)},
        {List(0b1), WeaponName::Usp, List(0b1)},
        {List(0), WeaponName::FlameThrower, List(size_t{1} << 28)},
        // Entries other than "1" stay as they were, however they read.
        {"1_x_0", WeaponName::Beretta92, "1_1_0"},
        {"1_0", WeaponName::Ump45, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " + " + std::string(NameOf(c.weapon)));
        std::string error;
        // Compares optionals, so an expected nullopt matches only a call that returned nothing.
        EXPECT_EQ(WithWeaponUnlocked(c.list, c.weapon, error), c.result);
        // The error text must be set exactly when there is no result.
        EXPECT_EQ(error.empty(), c.result.has_value()) << error;
    }
    // The saved keys are spelled out because the unit's name goes into them as it stands, while
    // the quick slot is a plain number between the unit and "Weapon".
    EXPECT_EQ(WeaponsUnlockedKey(UnitType::Unit_03), "Unit_03_WeaponsUnlocked");
    EXPECT_EQ(QuickSlotWeaponKey(UnitType::Unit_15, 4), "Unit_15_4_Weapon");
    EXPECT_EQ(UnitWeaponKey(UnitType::Unit_01), "Unit_01_Weapon");
}

}  // namespace
}  // namespace game
