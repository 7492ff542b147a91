#pragma once
// An order-statistic sequence of ranking entries, highest value first and, for equal values, the
// greater account id first (the order of a descending walk over children sorted by value and then
// by key). Stored as a list of sorted chunks: insert and erase move at most one chunk, the position
// of an entry sums the sizes of the chunks before it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bulwark::service {

struct RankEntry {
    std::int64_t value = 0;
    std::uint32_t slot = 0;  // index into the account id table
};

class RankOrder {
public:
    explicit RankOrder(const std::vector<std::string>* ids) : ids_(ids) {}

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
            for (const auto& entry : chunk)
                if (!visit(entry)) return;
    }

private:
    static constexpr std::size_t kChunk = 512;
    bool Before(const RankEntry& a, const RankEntry& b) const {
        if (a.value != b.value) return a.value > b.value;
        return (*ids_)[a.slot] > (*ids_)[b.slot];
    }
    std::size_t ChunkFor(const RankEntry& entry) const;

    const std::vector<std::string>* ids_;
    std::vector<std::vector<RankEntry>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace bulwark::service
