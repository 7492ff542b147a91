#pragma once
// A uniform grid of cubic cells hashed into a fixed number of buckets. Each item is registered in
// every cell its bounds touch; cells that hash to the same bucket share it, so a bucket can hold
// items of other cells and callers must test what they find exactly (and skip items they have
// already seen).
//
// The buckets share one pool of entries, laid out as runs (one per bucket), sized when the grid is
// reset for kEntriesPerBucket entries a bucket on average (and some slack). A bucket that fills
// its run moves to a run twice as large at the end of the pool; when the end is reached, the runs
// are packed together again. So however a crowd gathers (all at one wall, in a bucket that never
// held more than a few), inserting allocates nothing as long as the grid holds no more entries
// than it was sized for, and a bucket keeps its items in the order they were inserted (a removal
// moves the bucket's last item into the gap), which is the order queries meet them in.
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
    // The run every bucket starts with; runs grow by doubling from it.
    static constexpr uint32_t kReservedPerBucket = 4;
    // Entries the pool is sized for: this many a bucket, plus kEntrySlack. The physics world grows
    // the bucket count before the grid holds more, so that the pool never has to grow.
    static constexpr uint32_t kEntriesPerBucket = 2;
    static constexpr uint32_t kEntrySlack = 256;

    SpatialHashGrid(float cellSize, uint32_t bucketCount);

    float CellSize() const { return cellSize_; }
    uint32_t BucketCount() const { return static_cast<uint32_t>(runs_.size()); }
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
    // Empties the grid and changes its bucket count (a power of two, at least 1); the pool is
    // sized again for that count.
    void Reset(uint32_t bucketCount);

    uint32_t BucketIndex(const glm::ivec3& cell) const;
    // Valid until the next Insert, Remove, Clear or Reset.
    std::span<const uint32_t> Bucket(uint32_t bucketIndex) const {
        const Run& run = runs_[bucketIndex];
        return {entries_.data() + run.offset, run.size};
    }
    std::span<const uint32_t> BucketOfCell(const glm::ivec3& cell) const {
        return Bucket(BucketIndex(cell));
    }
    // Entries the pool has room for (grows only when the grid holds more than it was sized for).
    size_t PoolSize() const { return entries_.size(); }

private:
    // A bucket's items: entries_[offset, offset + size), with room up to offset + capacity.
    struct Run {
        uint32_t offset = 0;
        uint32_t size = 0;
        uint32_t capacity = 0;
    };
    // Gives the full run of `bucketIndex` twice its room.
    void Grow(uint32_t bucketIndex);
    // Packs the runs of the buckets that hold items to the start of the pool, in pool order, each
    // with the least power-of-two room for its items; empty buckets give up their runs.
    void Pack();

    float cellSize_;
    float inverseCellSize_;
    std::vector<Run> runs_;
    std::vector<uint32_t> entries_;
    uint32_t used_ = 0;            // entries_[used_, end) is free
    std::vector<uint32_t> order_;  // Pack's list of buckets, kept for its capacity
    uint32_t bucketMask_ = 0;
    uint64_t entryCount_ = 0;
    CellRange occupied_;
};

}  // namespace engine
