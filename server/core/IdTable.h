#pragma once
// The account ids of a region's rankings, each kept once: one byte string with every id after
// the other, where an id's number (its slot) says where it starts, and an open-addressing table
// from id to slot. A million 28-character ids take about 40 MB (a map of strings took 100).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bulwark::service {

class IdTable {
public:
    IdTable();

    // The slot of `id`, added when it is new. Slots count up from 0 and are never reused.
    std::uint32_t Intern(std::string_view id);
    std::optional<std::uint32_t> Find(std::string_view id) const;
    std::string_view Id(std::uint32_t slot) const {
        return std::string_view(bytes_).substr(starts_[slot], starts_[slot + 1] - starts_[slot]);
    }
    std::size_t Size() const { return starts_.size() - 1; }
    // Makes room for `count` more ids of `bytes` bytes in all (a load knows how many come).
    void Reserve(std::size_t count, std::size_t bytes);

private:
    std::size_t Home(std::string_view id) const;
    void Grow();

    std::string bytes_;
    std::vector<std::uint32_t> starts_;  // Size() + 1 entries: where each id starts, then the end
    std::vector<std::uint32_t> table_;   // slot + 1, or 0 for an empty place; a power of two long
};

}  // namespace bulwark::service
