// Routines: waits in game time under a changing time scale, real-time waits, nested routines,
// and stopping with the owner.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

namespace {

// Coroutines are started on a Host, a component with no behaviour of its own, and the tests then
// step the scene by a fixed time and look at counters, flags or the number of frames used.
// StartRoutine runs the body up to its first wait, and later frames resume it. The coroutines
// write to variables of the test through references or pointers, so those variables must live as
// long as the routine can run.
class Host : public engine::Component {};

struct Fixture : ::testing::Test {
    engine::Scene scene;
    Host* host = nullptr;
    void SetUp() override { host = scene.CreateObject("Host")->AddComponent<Host>(); }
    // Runs frames of `dt` until `done` or `limit` frames; gives the frames run.
    int RunUntil(const bool& done, float dt, int limit = 10000) {
        int n = 0;
        while (!done && n < limit) {
            scene.Frame(dt);
            ++n;
        }
        return n;
    }
};

// `seconds` is copied into the coroutine, but `done` stays a reference to the caller's variable.
engine::Routine WaitThenSet(float seconds, bool& done) {
    co_await engine::WaitForSeconds{seconds};
    done = true;
}

// This has no end of its own and must be stopped from outside. Counting before the wait makes the
// start itself count as 1.
engine::Routine CountFrames(int& count) {
    while (true) {
        ++count;
        co_await engine::NextFrame{};
    }
}

TEST_F(Fixture, GameTimeWaitFollowsTheTimeScale) {
    struct Case {
        float scale;
        int frames;  // 0.1 s frames needed for a 1 s wait
    };
    // At scale 2 a frame of 0.1 s adds 0.2 s of game time, so 1 s takes 5 frames. At 0.5 it adds
    // 0.05 s, so it takes 20.
    for (Case c : {Case{1.0f, 10}, Case{2.0f, 5}, Case{0.5f, 20}}) {
        bool done = false;
        scene.GetTime().timeScale = c.scale;
        host->StartRoutine(WaitThenSet(1.0f, done));
        EXPECT_EQ(RunUntil(done, 0.1f), c.frames) << "time scale " << c.scale;
    }
}

TEST_F(Fixture, PausedGameTimeHoldsWaitsUntilResumed) {
    bool done = false;
    host->StartRoutine(WaitThenSet(0.5f, done));
    scene.GetTime().timeScale = 0.0f;
    for (int i = 0; i < 100; ++i)
        scene.Frame(0.1f);
    EXPECT_FALSE(done);
    scene.GetTime().timeScale = 1.0f;
    // The 100 paused frames added no game time, so the whole 0.5 s is still to wait: 5 frames of
    // 0.1 s.
    EXPECT_EQ(RunUntil(done, 0.1f), 5);
}

TEST_F(Fixture, RealTimeWaitIgnoresThePause) {
    bool done = false;
    scene.GetTime().timeScale = 0.0f;
    // The flag is passed as a parameter and not captured. Parameters live in the coroutine, while
    // captures live in the lambda object, here a temporary that is gone after this statement.
    host->StartRoutine([](bool& d) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{0.3f};
        d = true;
    }(done));
    EXPECT_EQ(RunUntil(done, 0.1f), 3);
}

TEST_F(Fixture, RoutineRunsAtOnceUntilItsFirstWaitAndThenOncePerFrame) {
    int count = 0;
    host->StartRoutine(CountFrames(count));
    EXPECT_EQ(count, 1);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(count, 3);
}

TEST_F(Fixture, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    int count = 0;
    engine::RoutineId id = host->StartRoutine(CountFrames(count));
    scene.Frame(0.1f);
    host->GetObject().SetActive(false);
    EXPECT_FALSE(host->IsRoutineRunning(id));
    scene.Frame(0.1f);
    // 1 at the start and 2 after the first frame; the frame after the deactivation adds nothing.
    EXPECT_EQ(count, 2);

    host->GetObject().SetActive(true);
    id = host->StartRoutine(CountFrames(count));
    scene.Destroy(&host->GetObject());
    scene.Frame(0.1f);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(Fixture, StartingOnAnInactiveComponentRunsNothing) {
    int count = 0;
    host->SetEnabled(false);
    // Id 0 means that no routine was started. Not even the part before the first wait runs.
    EXPECT_EQ(host->StartRoutine(CountFrames(count)), 0u);
    EXPECT_EQ(count, 0);
}

TEST_F(Fixture, AwaitedInnerRoutineRunsToItsEndFirst) {
    std::vector<int> order;
    auto inner = [](std::vector<int>& o) -> engine::Routine {
        o.push_back(1);
        co_await engine::WaitForSeconds{0.2f};
        o.push_back(2);
    };
    // outer reaches inner through its capture, so both lambdas are named locals that outlive the
    // waits.
    auto outer = [&](std::vector<int>& o) -> engine::Routine {
        co_await inner(o);
        o.push_back(3);
    };
    engine::RoutineId id = host->StartRoutine(outer(order));
    EXPECT_EQ(order, std::vector<int>{1});
    for (int i = 0; i < 5; ++i)
        scene.Frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(host->IsRoutineRunning(id));
}

TEST_F(Fixture, StoppingAnOuterRoutineStopsTheOneItAwaits) {
    int count = 0;
    auto outer = [](int& c) -> engine::Routine { co_await CountFrames(c); };
    engine::RoutineId id = host->StartRoutine(outer(count));
    scene.Frame(0.1f);
    host->StopRoutine(id);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    // Only the outer id was stopped, yet the inner counter stays at 2: 1 at the start, 1 from the
    // single frame before the stop.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(Fixture, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    int after = 0;
    host->StartRoutine([](Host* h, int& a) -> engine::Routine {
        co_await engine::NextFrame{};
        // The owner goes inactive while its own routine is the one running. The ++a behind the
        // next wait must not be reached.
        h->GetObject().SetActive(false);
        co_await engine::NextFrame{};
        ++a;
    }(host, after));
    for (int i = 0; i < 4; ++i)
        scene.Frame(0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(Fixture, DelayedCallRunsOnceAfterItsGameTime) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.25f);
    // Two frames give 0.2 s, short of 0.25 s. The third reaches 0.3 s and makes the call, and the
    // fourth shows that it is not repeated.
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(calls, 0);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Fixture, WaitUntilChecksOncePerFrame) {
    int checks = 0;
    bool flag = false;
    bool done = false;
    host->StartRoutine([](int& c, bool& f, bool& d) -> engine::Routine {
        // The predicate refers to the coroutine's parameters, which stay alive in the coroutine
        // while it waits.
        co_await engine::WaitUntil{[&] {
            ++c;
            return f;
        }};
        d = true;
    }(checks, flag, done));
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    flag = true;
    scene.Frame(0.1f);
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 4);  // once when started, once per frame
}

}  // namespace
