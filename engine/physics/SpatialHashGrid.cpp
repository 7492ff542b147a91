/*
 * Registers items by number in every grid cell their range covers, with cells hashed into a
 * power-of-two number of buckets. RangeOf turns bounds into a range, and the caller must pass
 * Remove the same range it gave Insert, since the grid keeps no record per item. Different cells
 * can share a bucket, so readers must expect unrelated items and repeats.
 */
#include "engine/physics/SpatialHashGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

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

void SpatialHashGrid::Reset(uint32_t bucketCount) {
    // A power of two lets BucketIndex use a mask instead of a division: 1000 becomes 1024, with
    // mask 1023.
    bucketCount = std::bit_ceil(std::max<uint32_t>(bucketCount, 1u));
    buckets_.assign(bucketCount, {});
    // A little room up front: items moving between cells then rarely meet a bucket that has to
    // grow; past that a bucket keeps the largest capacity it ever needed.
    for (auto& bucket : buckets_)
        bucket.reserve(kReservedPerBucket);
    bucketMask_ = bucketCount - 1;
    entryCount_ = 0;
    occupied_ = CellRange{};
}

void SpatialHashGrid::Clear() {
    for (auto& bucket : buckets_)
        bucket.clear();
    entryCount_ = 0;
    occupied_ = CellRange{};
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
                buckets_[BucketIndex({x, y, z})].push_back(item);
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

// Takes out one entry per cell, so an item entered twice in a shared bucket is also removed twice.
// occupied_ is not shrunk and remains an outer bound until Clear or Reset.
void SpatialHashGrid::Remove(uint32_t item, const CellRange& range) {
    if (range.IsEmpty()) return;
    for (int z = range.min.z; z <= range.max.z; ++z) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int x = range.min.x; x <= range.max.x; ++x) {
                auto& bucket = buckets_[BucketIndex({x, y, z})];
                auto found = std::find(bucket.begin(), bucket.end(), item);
                if (found != bucket.end()) {
                    *found = bucket.back();
                    bucket.pop_back();
                    --entryCount_;
                }
            }
        }
    }
}

}  // namespace engine
