// A wave's frames must not touch the heap: everything a wave uses (its creatures and their
// shadows, effects, sounds, texts, the lists of what is on the field) is made when the wave is
// set up, so that the spawn phase and the fight after it only reuse it. One wave is played out
// first as the warm-up (lists that grow to the size a crowd gives them once); then the same
// wave again, every frame counted from the first spawn until the frame it is won or lost in
// (which leaves the battle for the result screen, and is not a frame of the wave).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#ifdef BULWARK_WINDOWED_TESTS
#include "engine/platform/WindowedPresenter.h"
#endif
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameSceneManager.h"
#include "game/presentation/CreatureBatches.h"
#include "game/presentation/PresentationCaches.h"
#include "tests/battle/BattleFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game {
namespace {

enum class Way {
    Battle,  // the battle alone, with no renderer
    // As the program runs headless: the interface system in the scene, and the headless render
    // device, so that everything a frame prepares for drawing is prepared (and dropped after).
    Headless,
    // As the program runs in a window: the frame presented on the GLES device (under a virtual
    // display); what the graphics driver allocates inside its calls is counted apart.
    Windowed,
};

struct Run {
    const char* level;
    Way way;
};

class WaveAllocationTest : public testing::BattleFixture,
                           public ::testing::WithParamInterface<Run> {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        std::string error;
        if (GetParam().way == Way::Headless) {
            context_ = engine::RenderContext::Create(device_, &error);
            ASSERT_TRUE(context_) << error;
            engine::RenderContext::SetCurrent(context_.get());
        }
        if (GetParam().way == Way::Windowed) {
#ifdef BULWARK_WINDOWED_TESTS
            if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run through xvfb-run.sh";
            engine::WindowDesc desc;
            desc.vsync = false;
            desc.title = "Bulwark wave allocation test";
            presenter_ = engine::WindowedPresenter::Create(desc, &ui_, &error);
            ASSERT_TRUE(presenter_) << error;
            support::CountDriverApart(true);
#else
            GTEST_SKIP() << "built without a window";
#endif
        }
    }
    void TearDown() override {
        BattleFixture::TearDown();
        ClearPresentationCaches();
#ifdef BULWARK_WINDOWED_TESTS
        support::CountDriverApart(false);
        presenter_.reset();
#endif
        engine::RenderContext::SetCurrent(nullptr);
    }
    void BeforeBattle() override {
        if (GetParam().way != Way::Battle) scene->AddSystem(&ui_);
    }
    // A frame as the program's loop runs it: presented in a window, or headless, where nothing
    // draws and what was queued for drawing is dropped.
    void Frame() {
        Frames(1);
#ifdef BULWARK_WINDOWED_TESTS
        if (presenter_) {
            presenter_->PumpEvents();
            presenter_->Present(*scene);
            return;
        }
#endif
        if (GetParam().way == Way::Headless) engine::Graphics::ClearPending();
    }
    SceneState State() {
        return GameSceneManager::Instance()->currentSceneState;
    }

    struct Played {
        int frames = 0;
        int spawningFrames = 0;
        uint64_t allocated = 0;               // by our code
        uint64_t driverAllocated = 0;         // inside the graphics driver's calls
        size_t mostKindsDrawn = 0;            // creature groups prepared for drawing in a frame
        std::vector<std::string> allocating;  // "frame: count" of the first frames that did
    };
    // Starts the wave of the level under test and plays it to its end, counting allocations.
    // With `trace`, BULWARK_TRACE_ALLOCATIONS=N prints the call stacks of the first N counted
    // (and of the frame the wave ends in, which is not counted); scripts/symbolize-stacks turns
    // them into functions and lines.
    Played PlayWave(bool trace) {
        SetSaved("NextLevel", GetParam().level);
        StartWave();
        EXPECT_TRUE(battle->SpawnRoutineRunning());
        const char* traced = trace ? std::getenv("BULWARK_TRACE_ALLOCATIONS") : nullptr;
        int traces = traced ? std::atoi(traced) : 0;
        Played p;
        constexpr int kMostFrames = 60 * 180;
        for (; p.frames < kMostFrames; ++p.frames) {
            const bool spawning = battle->SpawnRoutineRunning();
            const uint64_t before = support::AllocationCount();
            const uint64_t driverBefore = support::DriverAllocationCount();
            support::TraceAllocations(traces);
            Frame();
            traces = support::TraceAllocations(0);
            if (State() != SceneState::StartWave) break;
            const uint64_t driver = support::DriverAllocationCount() - driverBefore;
            const uint64_t count = support::AllocationCount() - before - driver;
            p.driverAllocated += driver;
            p.mostKindsDrawn = std::max(p.mostKindsDrawn, CreatureBatches::GroupCount());
            p.spawningFrames += spawning ? 1 : 0;
            p.allocated += count;
            if (count > 0 && p.allocating.size() < 12)
                p.allocating.push_back(std::to_string(p.frames) + ": " + std::to_string(count) +
                                       (spawning ? " (spawning)" : ""));
        }
        EXPECT_NE(State(), SceneState::StartWave) << "the wave did not end in " << kMostFrames;
        return p;
    }

private:
    engine::HeadlessDevice device_;
    std::unique_ptr<engine::RenderContext> context_;
    engine::UiSystem ui_;
#ifdef BULWARK_WINDOWED_TESTS
    std::unique_ptr<engine::WindowedPresenter> presenter_;
#endif
};

TEST_P(WaveAllocationTest, AWaveFromItsFirstSpawnToItsEndAllocatesNothingPerFrame) {
    ASSERT_TRUE(ToBattle());
    PlayWave(false);
    // The wave's end popup closes by itself after a few seconds, back to the front line, where
    // the player starts the next wave.
    for (int frame = 0; frame < 60 * 10 && State() != SceneState::Frontline; ++frame)
        Frame();
    ASSERT_EQ(State(), SceneState::Frontline) << "the wave's end popup did not close";
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    const Played wave = PlayWave(true);
    // The wave was played out: spawned over many frames and then fought to its end.
    EXPECT_GT(wave.spawningFrames, 60 * 10);
    EXPECT_GT(wave.frames, wave.spawningFrames);
    // As the program, every frame prepared the creatures for drawing.
    if (GetParam().way != Way::Battle) {
        EXPECT_GT(wave.mostKindsDrawn, 0u);
    }
    if (GetParam().way == Way::Windowed) {
        std::printf("the graphics driver allocated %llu times in %d frames\n",
                    static_cast<unsigned long long>(wave.driverAllocated), wave.frames);
    }
    std::string where;
    for (const std::string& f : wave.allocating)
        where += "\n  frame " + f;
    EXPECT_EQ(wave.allocated, 0u) << wave.allocated << " allocations in " << wave.frames
                                  << " frames (" << wave.spawningFrames
                                  << " spawning); first ones:" << where;
}

std::string RunName(const ::testing::TestParamInfo<Run>& info) {
    const Way way = info.param.way;
    return std::string("Level") + info.param.level +
           (way == Way::Headless   ? "AsTheProgramHeadless"
            : way == Way::Windowed ? "AsTheProgramWindowed"
                                   : "");
}

// Level 1 as a new player meets it, and a generated wave of several kinds; each in the battle
// alone and as the program runs it headless.
INSTANTIATE_TEST_SUITE_P(Levels, WaveAllocationTest,
                         ::testing::Values(Run{"1", Way::Battle}, Run{"12", Way::Battle},
                                           Run{"1", Way::Headless}, Run{"12", Way::Headless}),
                         RunName);
// In a window (run by hand under tests/render/xvfb-run.sh with --gtest_also_run_disabled_tests
// --gtest_filter='*Windowed*'; a wave takes about four minutes in the ASan build): not passing
// yet, the frames presented still allocate (see the performance notes).
INSTANTIATE_TEST_SUITE_P(DISABLED_Windowed, WaveAllocationTest,
                         ::testing::Values(Run{"1", Way::Windowed}, Run{"12", Way::Windowed}),
                         RunName);

}  // namespace
}  // namespace game
