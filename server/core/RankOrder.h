#pragma once
// An order-statistic sequence of ranking entries, highest value first and, for equal values, the
// greater account id first (the order of a descending walk over children sorted by value and then
// by key). Stored as a list of sorted chunks of slots: insert and erase move at most one chunk, the
// position of an entry sums the sizes of the chunks before it. The values are not copied into the
// order: it reads them from the rankings' value table (one row of members per slot), so a slot's
// value must be written after it is erased and before it is inserted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/core/IdTable.h"

namespace bulwark::service {

struct RankEntry {
    std::int64_t value = 0;
    std::uint32_t slot = 0;  // index into the account id table
};

class RankOrder {
public:
    // `values` holds `stride` values per slot; this order ranks the one at `member`.
    RankOrder(const IdTable* ids, const std::vector<std::int64_t>* values, std::size_t member,
              std::size_t stride)
        : ids_(ids), values_(values), member_(member), stride_(stride) {}

    // Replaces the contents with `entries` (any order).
    void Assign(std::vector<RankEntry> entries);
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
        return RankEntry{(*values_)[slot * stride_ + member_], slot};
    }
    bool Before(const RankEntry& a, const RankEntry& b) const {
        if (a.value != b.value) return a.value > b.value;
        return ids_->Id(a.slot) > ids_->Id(b.slot);
    }
    // Where `entry` is or would go: the chunk, and the place in it.
    std::pair<std::size_t, std::size_t> Locate(const RankEntry& entry) const;

    const IdTable* ids_;
    const std::vector<std::int64_t>* values_;
    std::size_t member_;
    std::size_t stride_;
    std::vector<std::vector<std::uint32_t>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace bulwark::service
