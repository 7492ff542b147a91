#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

// Feeds frames of the given lengths (milliseconds) and gives the waits, in whole microseconds.
std::vector<long> Waits(FramePacer& pacer, std::initializer_list<double> frameMs) {
    std::vector<long> waits;
    FramePacer::Clock::time_point t{};
    for (double ms : frameMs) {
        t += std::chrono::duration_cast<FramePacer::Clock::duration>(
            std::chrono::duration<double, std::milli>(ms));
        auto wait = pacer.WaitAfterFrame(t);
        waits.push_back(
            static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(wait).count()));
        t += wait;
    }
    return waits;
}

}  // namespace

TEST(FramePacerTest, FramesKeepToThePeriodAndLateFramesDoNotBurstToCatchUp) {
    struct Case {
        const char* name;
        double fps;
        std::initializer_list<double> frameMs;
        std::vector<long> waitUs;
    };
    const Case cases[] = {
        // The first frame's start is unknown, so it waits a whole period; then a quick menu
        // frame (2 ms) waits out the rest of 1/50 s each time.
        {"quick frames at 50", 50.0, {2.0, 2.0, 2.0}, {20000, 18000, 18000}},
        // A 30 ms frame is late: no wait, and the next quick frame is not shortened to catch up.
        {"a late frame", 50.0, {2.0, 30.0, 2.0}, {20000, 0, 18000}},
        // Uncapped (vsync alone, or a setting of 0): never waits.
        {"no cap", 0.0, {2.0, 2.0}, {0, 0}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.fps);
        EXPECT_EQ(Waits(pacer, c.frameMs), c.waitUs) << c.name;
    }
}

TEST(FramePacerTest, ANewRateStartsAFreshDeadline) {
    FramePacer pacer(50.0);
    Waits(pacer, {2.0});
    pacer.SetRate(25.0);
    EXPECT_EQ(pacer.Rate(), 25.0);
    EXPECT_EQ(Waits(pacer, {2.0, 2.0}), (std::vector<long>{40000, 38000}));
    pacer.SetRate(-5.0);
    EXPECT_EQ(pacer.Rate(), 0.0);
}
