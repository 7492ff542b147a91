// A wave's frames must not touch the heap: everything a wave uses (its creatures and their
// shadows, effects, sounds, texts, the lists of what is on the field) is made when the wave is
// set up, so that the spawn phase and the fight after it only reuse it. One wave is played out
// first as the warm-up (lists that grow to the size a crowd gives them once); then the same
// wave again, every frame counted from the first spawn until the frame it is won or lost in
// (which leaves the battle for the result screen, and is not a frame of the wave).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/GameSceneManager.h"
#include "tests/battle/BattleFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game {
namespace {

class WaveAllocationTest : public testing::BattleFixture,
                           public ::testing::WithParamInterface<const char*> {
protected:
    SceneState State() { return GameSceneManager::Instance()->currentSceneState; }

    struct Played {
        int frames = 0;
        int spawningFrames = 0;
        uint64_t allocated = 0;
        std::vector<std::string> allocating;  // "frame: count" of the first frames that did
    };
    // Starts the wave of the level under test and plays it to its end, counting allocations.
    // With `trace`, BULWARK_TRACE_ALLOCATIONS=N prints the call stacks of the first N counted
    // (and of the frame the wave ends in, which is not counted); scripts/symbolize-stacks turns
    // them into functions and lines.
    Played PlayWave(bool trace) {
        SetSaved("NextLevel", GetParam());
        StartWave();
        EXPECT_TRUE(battle->SpawnRoutineRunning());
        const char* traced = trace ? std::getenv("BULWARK_TRACE_ALLOCATIONS") : nullptr;
        int traces = traced ? std::atoi(traced) : 0;
        Played p;
        constexpr int kMostFrames = 60 * 180;
        for (; p.frames < kMostFrames; ++p.frames) {
            const bool spawning = battle->SpawnRoutineRunning();
            const uint64_t before = support::AllocationCount();
            support::TraceAllocations(traces);
            Frames(1);
            traces = support::TraceAllocations(0);
            if (State() != SceneState::StartWave) break;
            const uint64_t count = support::AllocationCount() - before;
            p.spawningFrames += spawning ? 1 : 0;
            p.allocated += count;
            if (count > 0 && p.allocating.size() < 12)
                p.allocating.push_back(std::to_string(p.frames) + ": " + std::to_string(count) +
                                       (spawning ? " (spawning)" : ""));
        }
        EXPECT_NE(State(), SceneState::StartWave) << "the wave did not end in " << kMostFrames;
        return p;
    }
};

TEST_P(WaveAllocationTest, AWaveFromItsFirstSpawnToItsEndAllocatesNothingPerFrame) {
    ASSERT_TRUE(ToBattle());
    PlayWave(false);
    // The wave's end popup closes by itself after a few seconds, back to the front line, where
    // the player starts the next wave.
    for (int frame = 0; frame < 60 * 10 && State() != SceneState::Frontline; ++frame)
        Frames(1);
    ASSERT_EQ(State(), SceneState::Frontline) << "the wave's end popup did not close";
    Frames(3);
    const Played wave = PlayWave(true);
    // The wave was played out: spawned over many frames and then fought to its end.
    EXPECT_GT(wave.spawningFrames, 60 * 10);
    EXPECT_GT(wave.frames, wave.spawningFrames);
    std::string where;
    for (const std::string& f : wave.allocating)
        where += "\n  frame " + f;
    EXPECT_EQ(wave.allocated, 0u) << wave.allocated << " allocations in " << wave.frames
                                  << " frames (" << wave.spawningFrames
                                  << " spawning); first ones:" << where;
}

// Level 1 as a new player meets it, and a generated wave of several kinds.
INSTANTIATE_TEST_SUITE_P(Levels, WaveAllocationTest, ::testing::Values("1", "12"));

}  // namespace
}  // namespace game
