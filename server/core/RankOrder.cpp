#include "server/core/RankOrder.h"

#include <algorithm>

namespace bulwark::service {

std::size_t RankOrder::ChunkFor(const RankEntry& entry) const {
    // The first chunk whose last entry does not come before `entry`.
    auto it = std::partition_point(chunks_.begin(), chunks_.end(),
                                   [&](const auto& chunk) { return Before(chunk.back(), entry); });
    if (it == chunks_.end()) return chunks_.empty() ? 0 : chunks_.size() - 1;
    return static_cast<std::size_t>(it - chunks_.begin());
}

void RankOrder::Assign(std::vector<RankEntry> entries) {
    std::sort(entries.begin(), entries.end(),
              [&](const RankEntry& a, const RankEntry& b) { return Before(a, b); });
    chunks_.clear();
    size_ = entries.size();
    for (std::size_t start = 0; start < entries.size(); start += kChunk) {
        auto end = std::min(entries.size(), start + kChunk);
        chunks_.emplace_back(entries.begin() + static_cast<std::ptrdiff_t>(start),
                             entries.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

void RankOrder::Insert(RankEntry entry) {
    if (chunks_.empty()) {
        chunks_.emplace_back().push_back(entry);
        ++size_;
        return;
    }
    std::size_t index = ChunkFor(entry);
    auto& chunk = chunks_[index];
    auto at =
        std::lower_bound(chunk.begin(), chunk.end(), entry,
                         [&](const RankEntry& a, const RankEntry& b) { return Before(a, b); });
    chunk.insert(at, entry);
    ++size_;
    if (chunk.size() >= 2 * kChunk) {
        std::vector<RankEntry> upper(chunk.begin() + kChunk, chunk.end());
        chunk.resize(kChunk);
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(upper));
    }
}

bool RankOrder::Erase(RankEntry entry) {
    if (chunks_.empty()) return false;
    std::size_t index = ChunkFor(entry);
    auto& chunk = chunks_[index];
    auto at =
        std::lower_bound(chunk.begin(), chunk.end(), entry,
                         [&](const RankEntry& a, const RankEntry& b) { return Before(a, b); });
    if (at == chunk.end() || at->slot != entry.slot || at->value != entry.value) return false;
    chunk.erase(at);
    --size_;
    if (chunk.empty()) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::size_t RankOrder::PositionOf(RankEntry entry) const {
    std::size_t index = ChunkFor(entry);
    std::size_t position = 0;
    for (std::size_t i = 0; i < index; ++i)
        position += chunks_[i].size();
    const auto& chunk = chunks_[index];
    auto at =
        std::lower_bound(chunk.begin(), chunk.end(), entry,
                         [&](const RankEntry& a, const RankEntry& b) { return Before(a, b); });
    return position + static_cast<std::size_t>(at - chunk.begin());
}

}  // namespace bulwark::service
