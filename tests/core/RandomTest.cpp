// Seeded random numbers: decimal ranges reach both ends, integer ranges never the upper end.
#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

// Draws many values from engine::Random and checks each against its bounds, for the int and the
// float overload of Range. Two generators with one seed must also give equal values, draw by draw.
TEST(RandomTest, IntegerRangesExcludeTheUpperEnd) {
    engine::Random r(7);
    struct Case {
        int lo, hi;
    };
    // {1, 2} can only give 1. {5, 5} and {5, 3} are empty ranges and must give the lower bound.
    for (Case c : {Case{1, 2}, Case{-50, 50}, Case{0, 9999}, Case{5, 5}, Case{5, 3}}) {
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.lo, c.hi);
            if (c.hi <= c.lo) {
                EXPECT_EQ(v, c.lo);
            } else {
                EXPECT_GE(v, c.lo);
                EXPECT_LT(v, c.hi);
            }
        }
    }
}

TEST(RandomTest, DecimalRangesStayInsideAndTheSameSeedReplays) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 5000; ++i) {
        float x = a.Range(0.18f, 0.22f);
        EXPECT_GE(x, 0.18f);
        EXPECT_LE(x, 0.22f);
        // b is drawn once for each draw of a, which keeps the two sequences in step.
        EXPECT_EQ(x, b.Range(0.18f, 0.22f));
    }
    EXPECT_EQ(a.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
