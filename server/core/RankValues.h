#pragma once
// The ranked values of a region's profiles, one row of members per slot. The game's figures are
// small: a row keeps 32-bit values, and a value beyond that range is kept aside (a table of 64-bit
// values by slot and member), so a million profiles' eight values take 32 MB instead of 64.
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace bulwark::service {

class RankValues {
public:
    explicit RankValues(std::size_t members) : members_(members) {}

    // A new slot, its values 0.
    void AddSlot() { narrow_.resize(narrow_.size() + members_, 0); }
    void Reserve(std::size_t slots) { narrow_.reserve(slots * members_); }

    std::int64_t Get(std::uint32_t slot, std::size_t member) const {
        std::int32_t value = narrow_[slot * members_ + member];
        if (value != kAside) return value;
        return aside_.at(Key(slot, member));
    }
    void Set(std::uint32_t slot, std::size_t member, std::int64_t value) {
        std::int32_t& cell = narrow_[slot * members_ + member];
        if (value > kAside && value <= std::numeric_limits<std::int32_t>::max()) {
            if (cell == kAside) aside_.erase(Key(slot, member));
            cell = static_cast<std::int32_t>(value);
        } else {
            cell = kAside;
            aside_[Key(slot, member)] = value;
        }
    }

private:
    // A cell of this value says the value is kept aside.
    static constexpr std::int32_t kAside = std::numeric_limits<std::int32_t>::min();
    std::uint64_t Key(std::uint32_t slot, std::size_t member) const {
        return std::uint64_t{slot} * members_ + member;
    }

    std::size_t members_;
    std::vector<std::int32_t> narrow_;
    std::unordered_map<std::uint64_t, std::int64_t> aside_;
};

}  // namespace bulwark::service
