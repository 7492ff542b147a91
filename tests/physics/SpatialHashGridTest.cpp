// The grid's buckets share one pool, and runs move within it as buckets fill; what a query meets
// must not change with that: each bucket holds its items in the order a plain list per bucket
// would (appended on insert, the last one moved into the gap on removal).
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/SpatialHashGrid.h"

namespace engine {
namespace {

// The same registrations kept as one list per bucket.
class ListPerBucket {
public:
    explicit ListPerBucket(const SpatialHashGrid& grid) : grid_(grid), lists_(grid.BucketCount()) {}

    void Insert(uint32_t item, const CellRange& range) {
        ForEachBucket(range, [&](std::vector<uint32_t>& list) { list.push_back(item); });
    }
    void Remove(uint32_t item, const CellRange& range) {
        ForEachBucket(range, [&](std::vector<uint32_t>& list) {
            auto found = std::find(list.begin(), list.end(), item);
            if (found == list.end()) return;
            *found = list.back();
            list.pop_back();
        });
    }
    // The first bucket whose items differ from the grid's, or -1.
    int FirstDifference() const {
        for (uint32_t b = 0; b < lists_.size(); ++b) {
            const auto bucket = grid_.Bucket(b);
            if (!std::equal(bucket.begin(), bucket.end(), lists_[b].begin(), lists_[b].end()))
                return static_cast<int>(b);
        }
        return -1;
    }

private:
    template <class Fn>
    void ForEachBucket(const CellRange& range, Fn fn) {
        for (int z = range.min.z; z <= range.max.z; ++z)
            for (int y = range.min.y; y <= range.max.y; ++y)
                for (int x = range.min.x; x <= range.max.x; ++x)
                    fn(lists_[grid_.BucketIndex({x, y, z})]);
    }

    const SpatialHashGrid& grid_;
    std::vector<std::vector<uint32_t>> lists_;
};

struct Crowd {
    const char* name;
    float spread;     // half width of the square the items wander in, in cells
    float gathering;  // half width of the squares they gather in (a crowd at the wall)
};

class SpatialHashGridOrderTest : public ::testing::TestWithParam<Crowd> {};

// Items wander, gather in a few cells, scatter, and gather again elsewhere, so that runs grow,
// move to the end of the pool and get packed; each step moves one item (removed from its cells,
// inserted in its new ones) or takes it away for a while, as the physics world does.
TEST_P(SpatialHashGridOrderTest, BucketsKeepTheOrderOfAListPerBucketAsTheyFillAndEmpty) {
    const Crowd crowd = GetParam();
    constexpr uint32_t kItems = 100;
    constexpr uint32_t kBuckets = 16;  // sized for 288 entries; the items take at most 200
    SpatialHashGrid grid(1.0f, kBuckets);
    ListPerBucket lists(grid);
    const size_t pool = grid.PoolSize();

    std::mt19937 random(11u);
    std::vector<CellRange> at(kItems);
    std::vector<bool> placed(kItems, false);
    auto rangeNear = [&](const glm::vec3& centre, float halfWidth) {
        std::uniform_real_distribution<float> coordinate(-halfWidth, halfWidth);
        // Half a cell wide and in one layer of cells: one or two cells a registration.
        const glm::vec3 at = centre + glm::vec3(coordinate(random), 0.5f, 0.0f);
        CellRange range;
        EXPECT_TRUE(grid.RangeOf(
            {at - glm::vec3(0.25f, 0.1f, 0.1f), at + glm::vec3(0.25f, 0.1f, 0.1f)}, range));
        return range;
    };
    auto step = [&](const glm::vec3& centre, float halfWidth) {
        const uint32_t item = random() % kItems;
        if (placed[item]) {
            grid.Remove(item, at[item]);
            lists.Remove(item, at[item]);
            placed[item] = false;
        }
        if (random() % 8 == 0) return;  // taken away for a while
        at[item] = rangeNear(centre, halfWidth);
        grid.Insert(item, at[item]);
        lists.Insert(item, at[item]);
        placed[item] = true;
    };

    for (int phase = 0; phase < 24; ++phase) {
        const bool gathered = phase % 2 == 1;
        const glm::vec3 centre(gathered ? static_cast<float>(phase) * 7.0f : 0.0f, 0.0f, 0.0f);
        const float halfWidth = gathered ? crowd.gathering : crowd.spread;
        for (int i = 0; i < 600; ++i)
            step(centre, halfWidth);
        ASSERT_EQ(lists.FirstDifference(), -1) << "in phase " << phase;
    }
    uint64_t entries = 0;
    for (uint32_t b = 0; b < grid.BucketCount(); ++b)
        entries += grid.Bucket(b).size();
    EXPECT_EQ(entries, grid.EntryCount());
    EXPECT_EQ(grid.PoolSize(), pool) << "the pool grew though the grid held what it was sized for";

    grid.Clear();
    EXPECT_EQ(grid.EntryCount(), 0u);
    for (uint32_t b = 0; b < grid.BucketCount(); ++b)
        ASSERT_TRUE(grid.Bucket(b).empty());
}

INSTANTIATE_TEST_SUITE_P(Crowds, SpatialHashGridOrderTest,
                         ::testing::Values(Crowd{"OneCellAtTheWall", 40.0f, 0.2f},
                                           Crowd{"AFewCells", 30.0f, 2.0f},
                                           Crowd{"SpreadOut", 80.0f, 60.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past what it was sized for the pool grows rather than fail, and keeps every item.
TEST(SpatialHashGridTest, HoldsMoreThanItWasSizedForByGrowingThePool) {
    SpatialHashGrid grid(1.0f, 1);
    ListPerBucket lists(grid);
    const size_t pool = grid.PoolSize();
    const CellRange cell{{0, 0, 0}, {0, 0, 0}};
    for (uint32_t item = 0; item < 5000; ++item) {
        grid.Insert(item, cell);
        lists.Insert(item, cell);
    }
    EXPECT_GT(grid.PoolSize(), pool);
    EXPECT_EQ(grid.EntryCount(), 5000u);
    EXPECT_EQ(lists.FirstDifference(), -1);
}

}  // namespace
}  // namespace engine
