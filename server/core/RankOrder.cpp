/*
 * Keeps slots ranked in a list of sorted chunks, found by two binary searches: one over the
 * chunks' last entries, one inside the chunk. Insert, Erase and PositionOf all rest on Locate,
 * which needs at least one chunk and no empty ones. Comparisons read the value table for stored
 * slots but take the sought entry's value from the argument, so the two must agree for an entry
 * already stored.
 */
#include "server/core/RankOrder.h"

#include <algorithm>

namespace bulwark::service {

// With last values 90, 50 and 10, an entry of value 60 belongs in the second chunk: 90 comes
// before it, 50 does not.
std::pair<std::size_t, std::size_t> RankOrder::Locate(const RankEntry& entry) const {
    // The first chunk whose last entry does not come before `entry` (or the last chunk).
    auto it = std::partition_point(chunks_.begin(), chunks_.end(), [&](const auto& chunk) {
        return Before(EntryOf(chunk.back()), entry);
    });
    // An entry behind all others gets the last chunk and a place equal to its size, which makes
    // Insert append.
    std::size_t index =
        it == chunks_.end() ? chunks_.size() - 1 : static_cast<std::size_t>(it - chunks_.begin());
    const auto& chunk = chunks_[index];
    auto at = std::partition_point(chunk.begin(), chunk.end(), [&](std::uint32_t slot) {
        return Before(EntryOf(slot), entry);
    });
    return {index, static_cast<std::size_t>(at - chunk.begin())};
}

void RankOrder::Assign(std::vector<RankEntry> entries) {
    Sort(entries);
    AssignSorted(entries);
}

void RankOrder::Sort(std::vector<RankEntry>& entries,
                     const std::vector<std::uint32_t>* idRank) const {
    if (!idRank) {
        std::sort(entries.begin(), entries.end(),
                  [&](const RankEntry& a, const RankEntry& b) { return Before(a, b); });
        return;
    }
    const auto& rank = *idRank;
    // Gives the same order as Before only if idRank follows the ids' order; the greater rank goes
    // first.
    std::sort(entries.begin(), entries.end(), [&](const RankEntry& a, const RankEntry& b) {
        if (a.value != b.value) return a.value > b.value;
        return rank[a.slot] > rank[b.slot];
    });
}

void RankOrder::AssignSorted(const std::vector<RankEntry>& entries) {
    chunks_.clear();
    size_ = entries.size();
    // 1200 entries become chunks of 512, 512 and 176.
    for (std::size_t start = 0; start < entries.size(); start += kChunk) {
        auto end = std::min(entries.size(), start + kChunk);
        auto& chunk = chunks_.emplace_back();
        chunk.reserve(end - start);
        for (std::size_t i = start; i < end; ++i)
            chunk.push_back(entries[i].slot);
    }
}

void RankOrder::Insert(RankEntry entry) {
    if (chunks_.empty()) {
        chunks_.emplace_back().push_back(entry.slot);
        ++size_;
        return;
    }
    auto [index, at] = Locate(entry);
    auto& chunk = chunks_[index];
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(at), entry.slot);
    ++size_;
    // At 1024 entries the chunk is cut into two of 512, the lower ranked half going right behind.
    // The insertion into chunks_ comes last because it invalidates `chunk`.
    if (chunk.size() >= 2 * kChunk) {
        std::vector<std::uint32_t> upper(chunk.begin() + kChunk, chunk.end());
        chunk.resize(kChunk);
        chunk.shrink_to_fit();
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(upper));
    }
}

bool RankOrder::Erase(RankEntry entry) {
    if (chunks_.empty()) return false;
    auto [index, at] = Locate(entry);
    auto& chunk = chunks_[index];
    // Locate gives a place even for an absent entry, so the slot found there is compared before
    // removing.
    if (at == chunk.size() || chunk[at] != entry.slot) return false;
    chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(at));
    --size_;
    // An empty chunk must go, as Locate reads each chunk's back().
    if (chunk.empty()) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::size_t RankOrder::PositionOf(RankEntry entry) const {
    // With chunks of 512, 512 and 176, place 5 in the third is position 1029.
    auto [index, at] = Locate(entry);
    std::size_t position = 0;
    for (std::size_t i = 0; i < index; ++i)
        position += chunks_[i].size();
    return position + at;
}

}  // namespace bulwark::service
