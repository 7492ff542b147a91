#pragma once
// An order-statistic sequence of ranking entries, highest value first and, for equal values, the
// greater account id first (the order of a descending walk over children sorted by value and then
// by key). Stored as a list of sorted chunks of slots: insert and erase move at most one chunk, the
// position of an entry sums the sizes of the chunks before it. The values are not copied into the
// order: it reads them from the rankings' value table, so a slot's value must be written after it
// is erased and before it is inserted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/core/IdTable.h"
#include "server/core/RankValues.h"

namespace bulwark::service {

struct RankEntry {
    std::int64_t value = 0;
    std::uint32_t slot = 0;  // index into the account id table
};

class RankOrder {
public:
    // This order ranks the values of `member` in `values`.
    RankOrder(const IdTable* ids, const RankValues* values, std::size_t member)
        : ids_(ids), values_(values), member_(member) {}

    // Replaces the contents with `entries` (any order).
    void Assign(std::vector<RankEntry> entries);
    // The two halves of Assign: the sort (which allocates nothing, so it can run on another
    // thread) and the replacement with sorted entries. `idRank[slot]`, where given, is the slot's
    // place in account id order: equal values then compare as numbers instead of as ids.
    void Sort(std::vector<RankEntry>& entries,
              const std::vector<std::uint32_t>* idRank = nullptr) const;
    void AssignSorted(const std::vector<RankEntry>& entries);
    void Insert(RankEntry entry);
    bool Erase(RankEntry entry);
    // 0-based position of an entry that is in the sequence.
    std::size_t PositionOf(RankEntry entry) const;
    std::size_t Size() const { return size_; }

    // Calls visit(entry) from the top while it returns true.
    template <class Visit>
    void Walk(Visit&& visit) const {
        for (const auto& chunk : chunks_)
            for (std::uint32_t slot : chunk)
                if (!visit(EntryOf(slot))) return;
    }

private:
    static constexpr std::size_t kChunk = 512;
    RankEntry EntryOf(std::uint32_t slot) const {
        return RankEntry{values_->Get(slot, member_), slot};
    }
    bool Before(const RankEntry& a, const RankEntry& b) const {
        if (a.value != b.value) return a.value > b.value;
        return ids_->Id(a.slot) > ids_->Id(b.slot);
    }
    // Where `entry` is or would go: the chunk, and the place in it.
    std::pair<std::size_t, std::size_t> Locate(const RankEntry& entry) const;

    const IdTable* ids_;
    const RankValues* values_;
    std::size_t member_;
    std::vector<std::vector<std::uint32_t>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace bulwark::service
