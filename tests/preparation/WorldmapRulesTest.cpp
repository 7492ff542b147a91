// The world map's rules: the area list's lines, the drag and pinch limits, what a capture stores
// and rescues, the top bar's figures and the areas the victories earn.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/preparation/WorldmapRules.h"

namespace game {
namespace {

namespace R = WorldmapRules;

// Checks the functions of WorldmapRules as plain calculations, with no scene or saved data, mostly
// through tables of inputs and expected results. The functions feed one another in places: a
// stored index is clamped before the next one is derived, and the areas earned by victories set
// how many captures are owed. Many rows sit at or beyond a limit, such as an empty list, a
// negative count or the largest integer, where the result has to stay in range.
TEST(WorldmapAreaList, ReadsLinesUpToTheFirstBlankOne) {
    struct Case {
        const char* name;
        const char* text;
        size_t areas;
        const char* error;  // part of the error; empty when the list is read
    };
    // One bad line rejects the whole list: "1,2" followed by "x,3" gives 0 areas, not 1. A blank
    // line ends the reading, so the rubbish after it causes no error, but a blank first line
    // leaves the list empty, which is an error.
    const Case cases[] = {
        {"two lines", "1,2\n3,4\n", 2, ""},
        {"no last line feed", "1,2\n3,4", 2, ""},
        {"carriage returns", "1,2\r\n3,4\r\n", 2, ""},
        {"stops at a blank line", "1,2\n\n3,4\nrubbish\n", 1, ""},
        {"a word", "1,2\nx,3\n", 0, "AreaList.txt line 2: \"x,3\""},
        {"no comma", "1,2\n3;4\n", 0, "AreaList.txt line 2"},
        {"three numbers", "1,2,3\n", 0, "AreaList.txt line 1"},
        {"half a pair", "1,\n", 0, "AreaList.txt line 1"},
        {"empty", "", 0, "AreaList.txt line 1: the list holds no area"},
        {"a blank first line", "\n1,2\n", 0, "holds no area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        R::AreaList list = R::ParseAreaList(c.text, "AreaList.txt");
        EXPECT_EQ(list.areas.size(), c.areas);
        EXPECT_EQ(list.Ok(), std::string(c.error).empty());
        // For the rows that are read, the expected part is empty and is found in any text; there
        // the Ok check above does the work.
        EXPECT_NE(list.error.find(c.error), std::string::npos) << list.error;
    }
    // Coordinates are not range-checked by the parser: a negative one passes through unchanged.
    R::AreaList list = R::ParseAreaList("7,9\n-1,600\n", "a");
    ASSERT_EQ(list.areas.size(), 2u);
    EXPECT_EQ(list.areas[1], glm::ivec2(-1, 600));
}

TEST(WorldmapDrag, TurnsFasterTheFurtherTheFingerIsFromWhereItBegan) {
    const float dt = 1.0f / 60.0f;
    // One frame's change per pixel of finger offset, at smoothing 0.2: 5 / 60 x 0.35 x 0.6 x 0.2 =
    // 0.0035. A finger 60 px to the right therefore changes y by -0.21.
    const float perPixel = dt * 5.0f * 0.35f * 0.6f * 0.2f;
    struct Case {
        const char* name;
        glm::vec2 touch;
        float smoothing;
        float dx, dy;  // expected change of the turn and the tilt
    };
    // The offset counts up to 120 px on each axis, so 500 px moves no further than 120. Smoothing
    // is held to 0..1: 3.0 acts as 1, five times the 0.2 in perPixel.
    const Case cases[] = {
        {"held still", {100, 100}, 0.2f, 0, 0},
        {"right", {160, 100}, 0.2f, 0, -60 * perPixel},
        {"down", {100, 130}, 0.2f, -30 * perPixel, 0},
        {"beyond the reach", {600, -400}, 0.2f, 120 * perPixel, -120 * perPixel},
        {"smoothing above 1 counts as 1", {160, 100}, 3.0f, 0, -60 * perPixel * 5.0f},
        {"smoothing below 0 counts as 0", {160, 100}, -1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the result x is the tilt and y the turn, so a vertical drag changes x and a
        // horizontal one changes y.
        R::Rotation r = R::Drag({10.0f, 20.0f}, {100, 100}, c.touch, dt, 5.0f, c.smoothing);
        EXPECT_NEAR(r.x, 10.0f + c.dx, 1e-4f);
        EXPECT_NEAR(r.y, 20.0f + c.dy, 1e-4f);
    }
}

TEST(WorldmapDrag, HoldsTheTiltWithinItsLimitsAndLeavesTheTurnFree) {
    R::Rotation r;
    // Each step moves both axes by 120 x 0.1 x 5 x 0.35 x 0.6 = 12.6. The tilt stops at its
    // minimum, while the turn adds up to about 25200 without being wrapped at 360.
    for (int i = 0; i < 2000; ++i)
        r = R::Drag(r, {0, 0}, {-120, 120}, 0.1f, 5.0f, 1.0f);
    EXPECT_FLOAT_EQ(r.x, R::kMinRotationX);
    EXPECT_GT(r.y, 5000.0f);
    for (int i = 0; i < 2000; ++i)
        r = R::Drag(r, {0, 0}, {0, -120}, 0.1f, 5.0f, 1.0f);
    EXPECT_FLOAT_EQ(r.x, R::kMaxRotationX);
}

TEST(WorldmapPinch, SpreadingZoomsInWithinTheLimits) {
    const float dt = 1.0f / 60.0f;
    struct Case {
        const char* name;
        float fov, initial, distance, expected;
    };
    // 200 px of spread in one frame is 200 / 60 x 10 x 0.05, about 1.67, so 21 narrows to about
    // 19.33. The last two rows would overshoot by far and stop at 10 and 30.
    const Case cases[] = {
        {"spread", 21, 100, 300, 21 - dt * 200 * 10 * 0.05f},
        {"closed", 21, 300, 100, 21 + dt * 200 * 10 * 0.05f},
        {"unchanged spread", 21, 200, 200, 21},
        {"far apart stops at the narrowest", 10.5f, 0, 5000, 10},
        {"far together stops at the widest", 29.5f, 5000, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(R::Pinch(c.fov, c.initial, c.distance, dt, 10, 10, 30), c.expected, 1e-4f);
    }
}

TEST(WorldmapCapture, StoresTheNextIndexButNeverPastTheLastArea) {
    struct Case {
        int64_t stored;
        int32_t areas;
        int32_t clamped, next;
    };
    // The index is held to 0..areas - 1 and the next one is at most the last: 9 of 5 gives 4 and
    // stays 4. No areas gives 0 for both. The largest 64-bit value has to be clamped before it is
    // narrowed to 32 bits.
    const Case cases[] = {
        {0, 5, 0, 1}, {3, 5, 3, 4},  {4, 5, 4, 4},
        {9, 5, 4, 4}, {-3, 5, 0, 1}, {std::numeric_limits<int64_t>::max(), 5, 4, 4},
        {2, 1, 0, 0}, {2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.areas));
        const int32_t clamped = R::ClampCapturedIndex(c.stored, c.areas);
        EXPECT_EQ(clamped, c.clamped);
        EXPECT_EQ(R::NextCapturedIndex(clamped, c.areas), c.next);
    }
}

TEST(WorldmapCapture, RescuesMoreTheMoreLandIsHeldRoundingHalvesToEven) {
    struct Case {
        double r;
        int32_t after, areas;
        int64_t gain;
    };
    // 200000 / 128 is 1562.5 exactly, so the halves are exact.
    const Case cases[] = {
        {1.0, 1, 128, 1562}, {1.0, 3, 128, 4688},         {0.5, 1, 128, 781},
        {0.0, 100, 128, 1},  {1.0, 128, 128, 200000},     {1.0, 500, 128, 200000},
        {1.0, 1, 92382, 2},  {0.25, 92381, 92382, 49999}, {1.0, 5, 0, 1},
    };
    // The gain is 200000 x r x after / areas, with the share held at 1 and the result at least 1.
    // For 3 of 128 that is 4687.5, which goes to the even 4688, while 1562.5 goes down to 1562. An
    // empty list gives 1 instead of dividing by zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " x " + std::to_string(c.after) + " / " +
                     std::to_string(c.areas));
        EXPECT_EQ(R::CaptureGain(c.r, c.after, c.areas), c.gain);
    }
}

TEST(WorldmapFigures, GroupThousandsWithCommasWhateverTheCulture) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The smallest 64-bit value has no positive counterpart, so simply negating it before grouping
    // would overflow.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {2147483647, "2,147,483,647"},
        {-1234, "-1,234"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::GroupThousands(c.value), c.text);
}

TEST(WorldmapFigures, LandShareHasUpToFourDecimalsOverTheAreasRead) {
    struct Case {
        int32_t captured, areas;
        const char* text;
    };
    // The first number is an index, so the share counts one area more: index 1 of 4 is 2 / 4, or
    // 50. Trailing zeros are dropped, and an empty list shows 0.
    const Case cases[] = {
        {0, 92382, "0.0011"}, {92381, 92382, "100"}, {46190, 92382, "50"},
        {1, 4, "50"},         {0, 3, "33.3333"},     {0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.captured) + " of " + std::to_string(c.areas));
        EXPECT_EQ(R::LandShare(c.captured, c.areas), c.text);
    }
}

TEST(WorldmapVictories, EachWonLevelEarnsMoreAreasThanTheOneBefore) {
    struct Case {
        int64_t nextLevel;
        int64_t earned;
    };
    // The first win earns 24 areas and each later one 6 more than the last, so level 3 has 24 + 30
    // = 54 and n wins give 3n² + 21n.
    const Case cases[] = {{1, 0}, {0, 0}, {2, 24}, {3, 54}, {11, 510}, {101, 32100}};
    for (const Case& c : cases)
        EXPECT_EQ(R::AreasEarned(c.nextLevel), c.earned) << c.nextLevel;
    // Here the plain formula gives about 1.4e19, beyond the 64-bit maximum of about 9.2e18; a
    // wrapped result would be negative and fail.
    EXPECT_GT(R::AreasEarned(std::numeric_limits<int32_t>::max()), 0);

    struct Owed {
        int64_t nextLevel, made;
        int32_t owed;
    };
    // Owed is earned minus made, never below 0: 54 - 10 = 44, and 60 made against 54 owes nothing.
    // A negative count of made captures is taken as 0, so -5 owes 54, not 59. The last row is held
    // at the limit for one visit.
    const Owed owed[] = {
        {3, 10, 44}, {3, 54, 0},  {3, 60, 0},
        {1, 0, 0},   {3, -5, 54}, {std::numeric_limits<int32_t>::max(), 0, R::kMaxCapturesPerVisit},
    };
    for (const Owed& o : owed) {
        SCOPED_TRACE(std::to_string(o.nextLevel) + ", " + std::to_string(o.made));
        EXPECT_EQ(R::CapturesOwed(o.nextLevel, o.made), o.owed);
    }
}

}  // namespace
}  // namespace game
