/*
 * Turns ids into dense slot numbers by hashing with linear probing. Intern and Find walk the same
 * path from Home, comparing bytes through Id, and Intern appends on a miss. Entries are not
 * removed, so the first empty place proves an id absent.
 */
#include "server/core/IdTable.h"

#include <functional>
#include <stdexcept>

namespace bulwark::service {

IdTable::IdTable() : starts_{0}, table_(1024, 0) {}

std::size_t IdTable::Home(std::string_view id) const {
    // The mask works as a modulo only because the length is a power of two.
    return std::hash<std::string_view>{}(id) & (table_.size() - 1);
}

std::optional<std::uint32_t> IdTable::Find(std::string_view id) const {
    for (std::size_t at = Home(id);; at = (at + 1) & (table_.size() - 1)) {
        std::uint32_t entry = table_[at];
        if (entry == 0) return std::nullopt;
        if (Id(entry - 1) == id) return entry - 1;
    }
}

std::uint32_t IdTable::Intern(std::string_view id) {
    std::size_t at = Home(id);
    for (;; at = (at + 1) & (table_.size() - 1)) {
        std::uint32_t entry = table_[at];
        if (entry == 0) break;
        if (Id(entry - 1) == id) return entry - 1;
    }
    // Checked before anything changes, so this throw leaves the table intact.
    if (bytes_.size() + id.size() > UINT32_MAX || Size() + 1 >= UINT32_MAX)
        throw std::length_error("the ranking id table is full");
    auto slot = static_cast<std::uint32_t>(Size());
    bytes_.append(id);
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    table_[at] = slot + 1;
    // At most half full, so that probes stay short.
    if (2 * Size() > table_.size()) Grow();
    return slot;
}

void IdTable::Reserve(std::size_t count, std::size_t bytes) {
    bytes_.reserve(bytes_.size() + bytes);
    starts_.reserve(starts_.size() + count);
}

void IdTable::Grow() {
    // The 513th id makes 1026 > 1024, so 1024 places become 2048.
    std::vector<std::uint32_t> old(table_.size() * 2, 0);
    old.swap(table_);
    for (std::uint32_t entry : old) {
        if (entry == 0) continue;
        // The mask has changed, so each id is placed anew; its slot stays the same.
        std::size_t at = Home(Id(entry - 1));
        while (table_[at] != 0)
            at = (at + 1) & (table_.size() - 1);
        table_[at] = entry;
    }
}

}  // namespace bulwark::service
