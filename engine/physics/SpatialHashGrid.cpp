#include "engine/physics/SpatialHashGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {

uint64_t CellRange::CellCount() const {
    if (IsEmpty()) return 0;
    // Widened to 64 bits before subtracting, as the difference of two int coordinates may not fit
    // an int. Both ends are inclusive: (0, 0, 0) to (1, 2, 0) is 2 * 3 * 1 = 6 cells.
    const glm::i64vec3 span = glm::i64vec3(max) - glm::i64vec3(min) + glm::i64vec3(1);
    return static_cast<uint64_t>(span.x * span.y * span.z);
}

SpatialHashGrid::SpatialHashGrid(float cellSize, uint32_t bucketCount)
    : cellSize_(cellSize > 0.0f && std::isfinite(cellSize) ? cellSize : 1.0f),
      inverseCellSize_(1.0f / cellSize_) {
    Reset(bucketCount);
}

// Packing never gives a run more room than it had: runs only ever hold powers of two from here.
static_assert(std::has_single_bit(SpatialHashGrid::kReservedPerBucket));

void SpatialHashGrid::Reset(uint32_t bucketCount) {
    bucketCount = std::bit_ceil(std::max<uint32_t>(bucketCount, 1u));
    // Every bucket starts with a little room of its own, side by side. Sizing: packed runs take
    // at most four entries per item (a run is the least power of two, at least
    // kReservedPerBucket, holding its items), and a run that grows asks for at most twice the
    // items there are; eight entries per item leave room for both, and for many moves between
    // two packings.
    const size_t sizedFor = size_t{kEntriesPerBucket} * bucketCount + kEntrySlack;
    const size_t pool = std::max(size_t{kReservedPerBucket} * bucketCount, 8 * sizedFor);
    runs_.resize(bucketCount);
    for (uint32_t b = 0; b < bucketCount; ++b)
        runs_[b] = Run{b * kReservedPerBucket, 0, kReservedPerBucket};
    entries_.assign(pool, 0u);
    used_ = bucketCount * kReservedPerBucket;
    order_.clear();
    order_.reserve(bucketCount);
    bucketMask_ = bucketCount - 1;
    entryCount_ = 0;
    occupied_ = CellRange{};
}

void SpatialHashGrid::Clear() {
    for (Run& run : runs_)
        run.size = 0;
    entryCount_ = 0;
    occupied_ = CellRange{};
}

void SpatialHashGrid::Grow(uint32_t bucketIndex) {
    const uint32_t room = std::max(kReservedPerBucket, runs_[bucketIndex].capacity * 2);
    {
        Run& run = runs_[bucketIndex];
        // The last run of the pool grows where it is.
        if (run.capacity > 0 && run.offset + run.capacity == used_ &&
            entries_.size() - run.offset >= room) {
            used_ = run.offset + room;
            run.capacity = room;
            return;
        }
    }
    if (entries_.size() - used_ < room) Pack();
    // Still no room: the grid holds more than it was sized for (a bucket count at its bound).
    if (entries_.size() - used_ < room)
        entries_.resize(std::max(entries_.size() * 2, size_t{used_} + room));
    Run& run = runs_[bucketIndex];
    if (run.size > 0)
        std::memcpy(entries_.data() + used_, entries_.data() + run.offset,
                    run.size * sizeof(uint32_t));
    run.offset = used_;
    run.capacity = room;
    used_ += room;
}

void SpatialHashGrid::Pack() {
    order_.clear();
    for (uint32_t b = 0; b < runs_.size(); ++b) {
        if (runs_[b].size > 0) {
            order_.push_back(b);
        } else {
            runs_[b] = Run{};
        }
    }
    // In pool order, each run moves down (or stays): the runs before it took no more room than
    // they had, so it never lands on one that has not moved yet.
    std::sort(order_.begin(), order_.end(),
              [this](uint32_t a, uint32_t b) { return runs_[a].offset < runs_[b].offset; });
    uint32_t next = 0;
    for (uint32_t b : order_) {
        Run& run = runs_[b];
        if (run.offset != next)
            std::memmove(entries_.data() + next, entries_.data() + run.offset,
                         run.size * sizeof(uint32_t));
        run.offset = next;
        run.capacity = std::bit_ceil(std::max(run.size, kReservedPerBucket));
        next += run.capacity;
    }
    used_ = next;
}

Aabb SpatialHashGrid::OccupiedBounds() const {
    return {glm::vec3(occupied_.min) * cellSize_, glm::vec3(occupied_.max + 1) * cellSize_};
}

glm::ivec3 SpatialHashGrid::CellOf(const glm::vec3& point) const {
    // Floor, not truncation: with cell size 4, -1 lies in cell -1. Clamping comes before the
    // conversion because turning an out-of-range float into an int is undefined.
    const glm::vec3 scaled = glm::floor(point * inverseCellSize_);
    const float bound = static_cast<float>(kMaxCellCoordinate);
    return glm::ivec3(glm::clamp(scaled, glm::vec3(-bound), glm::vec3(bound)));
}

bool SpatialHashGrid::RangeOf(const Aabb& bounds, CellRange& range) const {
    // Items touching a cell face are registered on both sides of it, so a query with small
    // rounding errors still meets them: with cell size 4, bounds 0 to 4 give cells -1 to 1.
    const float margin = cellSize_ * 1e-3f;
    const glm::vec3 low = glm::floor((bounds.min - margin) * inverseCellSize_);
    const glm::vec3 high = glm::floor((bounds.max + margin) * inverseCellSize_);
    const float bound = static_cast<float>(kMaxCellCoordinate);
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(low[axis]) || !std::isfinite(high[axis])) return false;
        if (low[axis] < -bound || high[axis] > bound) return false;
    }
    range.min = glm::ivec3(low);
    range.max = glm::ivec3(high);
    return true;
}

uint32_t SpatialHashGrid::BucketIndex(const glm::ivec3& cell) const {
    // Unsigned arithmetic: wrap-around is defined and only mixes the bits. Large odd multipliers
    // per axis, then a 32-bit finaliser so that neighbouring cells spread over the buckets.
    uint32_t h = static_cast<uint32_t>(cell.x) * 0x8da6b343u;
    h ^= static_cast<uint32_t>(cell.y) * 0xd8163841u;
    h ^= static_cast<uint32_t>(cell.z) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h & bucketMask_;
}

void SpatialHashGrid::Insert(uint32_t item, const CellRange& range) {
    if (range.IsEmpty()) return;
    for (int z = range.min.z; z <= range.max.z; ++z) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int x = range.min.x; x <= range.max.x; ++x) {
                const uint32_t b = BucketIndex({x, y, z});
                if (runs_[b].size == runs_[b].capacity) Grow(b);
                Run& run = runs_[b];
                entries_[run.offset + run.size++] = item;
            }
        }
    }
    entryCount_ += range.CellCount();
    if (occupied_.IsEmpty()) {
        occupied_ = range;
    } else {
        occupied_.min = glm::min(occupied_.min, range.min);
        occupied_.max = glm::max(occupied_.max, range.max);
    }
}

void SpatialHashGrid::Remove(uint32_t item, const CellRange& range) {
    if (range.IsEmpty()) return;
    for (int z = range.min.z; z <= range.max.z; ++z) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int x = range.min.x; x <= range.max.x; ++x) {
                Run& run = runs_[BucketIndex({x, y, z})];
                uint32_t* first = entries_.data() + run.offset;
                uint32_t* last = first + run.size;
                uint32_t* found = std::find(first, last, item);
                if (found != last) {
                    *found = *(last - 1);
                    --run.size;
                    --entryCount_;
                }
            }
        }
    }
}

}  // namespace engine
