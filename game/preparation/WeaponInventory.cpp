/*
 * Turns a soldier's saved unlock text into lists of weapon items by category, and turns a purchase
 * back into the same text. Build cuts the text at each underscore and pairs entry k with weapon k
 * of the enum, so position is the only link between the two. The page queries and Find then work
 * on the lists that Build filled. WithWeaponUnlocked edits text alone, so an inventory built
 * earlier keeps its old unlock marks until it is built again.
 */
#include "game/preparation/WeaponInventory.h"

#include "engine/core/Log.h"

namespace game {
namespace {

// Keeps empty entries, because dropping one would shift each later weapon's mark: "1__0" gives
// "1", "" and "0". Empty text gives one empty entry, not zero entries.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('_', start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Rounds up in whole numbers: 7 weapons give (7 + 2) / 3 = 3 pages, and 0 weapons give 2 / 3 = 0
// pages.
int32_t PageCount(size_t n) {
    return static_cast<int32_t>((n + WeaponInventory::kPageSize - 1) / WeaponInventory::kPageSize);
}

}  // namespace

std::optional<WeaponInventory> WeaponInventory::Build(const OrderedTable<WeaponData>& weapons,
                                                      std::string_view unlockedList,
                                                      std::string& error) {
    WeaponInventory inventory;
    for (size_t c = 0; c < engine::EnumCount<WeaponCategory>(); ++c) {
        auto category = static_cast<WeaponCategory>(c);
        engine::Log::Debug(std::string(NameOf(category)));
        // The bare index creates an empty list, so a category without weapons still has its key in
        // the map.
        inventory.lists_[category];
    }
    std::vector<std::string> entries = Split(unlockedList);
    const size_t count = engine::EnumCount<WeaponName>();
    // Only a short list is refused. Entries past the last weapon are left unread.
    if (entries.size() < count) {
        error = "the unlocked weapon list holds " + std::to_string(entries.size()) +
                " entries, one for each of the " + std::to_string(count) + " weapons is needed";
        return std::nullopt;
    }
    for (size_t k = 0; k < count; ++k) {
        std::string name(NameOf(static_cast<WeaponName>(k)));
        engine::Log::Debug(name);
        const WeaponData* row = weapons.Find(name);
        if (!row) {
            error = "WeaponData has no row \"" + name + "\"";
            return std::nullopt;
        }
        auto category = ParseEnum<WeaponCategory>(row->category);
        if (!category) {
            error = "WeaponData row \"" + name + "\": category \"" + row->category +
                    "\" is not a weapon category";
            return std::nullopt;
        }
        WeaponItem item;
        item.name = name;
        item.category = *category;
        item.spriteName = row->sprite;
        item.damage = row->damage;
        item.range = row->maxDistance;
        item.accuracy = row->accuracy;
        item.rof = row->rof;
        item.price_gold = row->price_gold;
        item.price_gem = row->price_gem;
        // The entry is kept as text, and Bought() accepts exactly "1", so an empty entry counts as
        // not bought.
        item.isUnlocked = entries[k];
        inventory.lists_[*category].push_back(std::move(item));
    }
    return inventory;
}

const std::vector<WeaponItem>& WeaponInventory::Items(WeaponCategory category) const {
    static const std::vector<WeaponItem> none;
    auto it = lists_.find(category);
    return it == lists_.end() ? none : it->second;
}

// Pages count from 0, so 7 weapons give 2 as the last page.
int32_t WeaponInventory::GetMaxPage(WeaponCategory category) const {
    return PageCount(Items(category).size()) - 1;
}

bool WeaponInventory::IsPageValid(WeaponCategory category, int32_t page) const {
    return page >= 0 && page < PageCount(Items(category).size());
}

// The pointers lead into this inventory's own lists, so they must not outlive it. Page 2 of 7
// weapons runs from index 6 to min(9, 7) = 7 and holds one item.
std::vector<WeaponItem*> WeaponInventory::GetWeaponItems(WeaponCategory category, int32_t page) {
    std::vector<WeaponItem*> out;
    auto it = lists_.find(category);
    if (it == lists_.end() || !IsPageValid(category, page)) return out;
    std::vector<WeaponItem>& list = it->second;
    size_t first = static_cast<size_t>(page) * kPageSize;
    size_t last = std::min(first + kPageSize, list.size());
    for (size_t i = first; i < last; ++i)
        out.push_back(&list[i]);
    return out;
}

WeaponItem* WeaponInventory::Find(std::string_view name) {
    for (auto& [category, list] : lists_) {
        for (WeaponItem& item : list) {
            if (item.name == name) return &item;
        }
    }
    return nullptr;
}

// Setting "0_1_0" for the weapon at index 2 gives "0_1_1". Other entries are written back
// unchanged, including any beyond the known weapons.
std::optional<std::string> WithWeaponUnlocked(std::string_view unlockedList, WeaponName weapon,
                                              std::string& error) {
    std::vector<std::string> entries = Split(unlockedList);
    size_t k = static_cast<size_t>(weapon);
    if (k >= entries.size()) {
        error = "the unlocked weapon list holds " + std::to_string(entries.size()) +
                " entries and none for " + std::string(NameOf(weapon));
        return std::nullopt;
    }
    entries[k] = "1";
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) out += '_';
        out += entries[i];
    }
    return out;
}

std::string WeaponsUnlockedKey(UnitType unit) {
    return std::string(NameOf(unit)) + "_WeaponsUnlocked";
}

// The slot number keeps each slot's key apart from the others and from the key of UnitWeaponKey.
std::string QuickSlotWeaponKey(UnitType unit, int32_t slot) {
    return std::string(NameOf(unit)) + "_" + std::to_string(slot) + "_Weapon";
}

std::string UnitWeaponKey(UnitType unit) {
    return std::string(NameOf(unit)) + "_Weapon";
}

}  // namespace game
