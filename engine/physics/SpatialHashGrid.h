#pragma once
// A uniform grid of cubic cells hashed into a fixed number of buckets. Each item is registered in
// every cell its bounds touch; cells that hash to the same bucket share it, so a bucket can hold
// items of other cells and callers must test what they find exactly (and skip items they have
// already seen). Buckets keep their capacity when items leave, so moving items around a warmed-up
// grid allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Intersect.h"

namespace engine {

struct CellRange {
    glm::ivec3 min{0};
    glm::ivec3 max{-1};  // empty by default

    bool IsEmpty() const { return max.x < min.x || max.y < min.y || max.z < min.z; }
    uint64_t CellCount() const;
    bool operator==(const CellRange&) const = default;
};

class SpatialHashGrid {
public:
    // Cell coordinates are kept within this bound so that they never overflow.
    static constexpr int kMaxCellCoordinate = 1 << 28;
    static constexpr size_t kReservedPerBucket = 4;

    SpatialHashGrid(float cellSize, uint32_t bucketCount);

    float CellSize() const { return cellSize_; }
    uint32_t BucketCount() const { return static_cast<uint32_t>(buckets_.size()); }
    // Number of (item, cell) registrations.
    uint64_t EntryCount() const { return entryCount_; }
    // Every cell that has held an item since the last Clear (grows only), empty when none has.
    const CellRange& OccupiedCells() const { return occupied_; }
    Aabb OccupiedBounds() const;

    // Cells touched by `bounds`, widened a little so that items on a cell boundary are found from
    // both sides despite rounding. Returns false when the bounds are not finite or reach beyond
    // the coordinate bound.
    bool RangeOf(const Aabb& bounds, CellRange& range) const;
    glm::ivec3 CellOf(const glm::vec3& point) const;

    void Insert(uint32_t item, const CellRange& range);
    void Remove(uint32_t item, const CellRange& range);
    void Clear();
    // Empties the grid and changes its bucket count (a power of two, at least 1).
    void Reset(uint32_t bucketCount);

    uint32_t BucketIndex(const glm::ivec3& cell) const;
    std::span<const uint32_t> Bucket(uint32_t bucketIndex) const { return buckets_[bucketIndex]; }
    std::span<const uint32_t> BucketOfCell(const glm::ivec3& cell) const {
        return buckets_[BucketIndex(cell)];
    }

private:
    float cellSize_;
    float inverseCellSize_;
    std::vector<std::vector<uint32_t>> buckets_;
    uint32_t bucketMask_ = 0;
    uint64_t entryCount_ = 0;
    CellRange occupied_;
};

}  // namespace engine
