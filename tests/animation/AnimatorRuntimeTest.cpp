/*
 * Runs an animator state machine built from JSON text and checks its states, clock and events. The
 * fixture parses a controller and a clip table, hands both to the animator and records the name of
 * each event reported, so a test sets parameters, calls Update with chosen steps and compares the
 * names. Update looks for a transition first and then moves time on, so an exit time reached in
 * one step is acted on by the next. Many tests use a step of zero to take a transition without
 * moving the clock. The last test builds its own animator, whose setup must fail.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimatorRuntime.h"

namespace engine {
namespace {

// One clip of length 1 with events at 0, 0.25 and 0.5 ("A", "B", "C"), looping or not, lets every
// event table below be read off directly in loops.
constexpr const char* kClips = R"({"clips": {
    "Loop": {"length": 1, "loop": true,
             "events": [{"time": 0, "function": "A"}, {"time": 0.25, "function": "B"},
                        {"time": 0.5, "function": "C"}]},
    "Once": {"length": 1, "loop": false,
             "events": [{"time": 0.25, "function": "Start"}, {"time": 1, "function": "End"}]},
    "Half": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "Step"}]}
}})";

// The tests lean on details of this table. The any-state entries stand in the order Idle, Shoot,
// Grenade, Run, which decides between triggers set together, and Idle is the first state, so its
// index is 0. Finale plays the same clip as Grenade but has no exit transition, so it can run past
// the clip's end without being left. Still has no clip, and only the transition to Shoot has a
// duration.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "Idle", "type": "trigger"},
    {"name": "Shoot", "type": "trigger"},
    {"name": "Grenade", "type": "trigger"},
    {"name": "Run", "type": "trigger"},
    {"name": "ShootSpeed", "type": "float", "default": 1},
    {"name": "CycleOffset", "type": "float"},
    {"name": "Speed", "type": "float"},
    {"name": "Armed", "type": "bool"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Loop", "cycleOffsetParameter": "CycleOffset"},
    {"name": "Shoot", "clip": "Loop", "speedParameter": "ShootSpeed"},
    {"name": "Grenade", "clip": "Once"},
    {"name": "Run", "clip": "Half", "speed": 2},
    {"name": "Walk", "clip": "Half"},
    {"name": "Still"},
    {"name": "Finale", "clip": "Once"}
  ],
  "transitions": [
    {"from": "*", "to": "Idle", "conditions": [{"trigger": "Idle"}]},
    {"from": "*", "to": "Shoot", "conditions": [{"trigger": "Shoot"}], "duration": 0.2},
    {"from": "*", "to": "Grenade", "conditions": [{"trigger": "Grenade"}]},
    {"from": "*", "to": "Run", "conditions": [{"trigger": "Run"}], "canTransitionToSelf": true},
    {"from": "Grenade", "to": "Idle", "exitTime": 1.0},
    {"from": "Idle", "to": "Walk", "conditions": [{"float": "Speed", "greater": 0.5},
                                                  {"bool": "Armed", "is": false}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"float": "Speed", "less": 0.1}]}
  ]
})";

class AnimatorRuntimeTest : public ::testing::Test {
protected:
    // Both texts must be parsed before Initialize, which ties states to clips by name. A failed
    // ASSERT returns from here at once and gtest then skips the test body, so no test runs on a
    // half-built animator.
    void SetUp() override {
        auto controller = std::make_shared<AnimatorController>();
        std::string error;
        ASSERT_TRUE(
            ParseAnimatorController(kController, "test.controller.json", *controller, error))
            << error;
        ASSERT_TRUE(ParseClipEvents(kClips, "test.events.json", clips, error)) << error;
        ASSERT_TRUE(animator.Initialize(controller, clips, error)) << error;
        // The name arrives as a view, so it is stored as a string of its own that stays valid
        // after the callback returns.
        animator.SetEventCallback([this](std::string_view name) { fired.emplace_back(name); });
    }

    // Returns the names recorded since the last call and leaves the record empty. The swap does
    // both at once, so consecutive checks in one test each see only their own events.
    std::vector<std::string> Fired() {
        std::vector<std::string> out;
        out.swap(fired);
        return out;
    }

    ClipLibrary clips;
    AnimatorRuntime animator;
    std::vector<std::string> fired;
};

using Names = std::vector<std::string>;

TEST_F(AnimatorRuntimeTest, StartsInTheDefaultState) {
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
    ASSERT_NE(animator.CurrentClip(), nullptr);
    EXPECT_EQ(animator.CurrentClip()->name, "Loop");
    EXPECT_FLOAT_EQ(animator.GetFloat("ShootSpeed"), 1.0f);
}

TEST_F(AnimatorRuntimeTest, TriggersMoveBetweenStatesAndAreConsumed) {
    ASSERT_TRUE(animator.SetTrigger("Shoot"));
    EXPECT_TRUE(animator.IsTriggerSet("Shoot"));
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "nothing happens before the update";
    // A zero step takes the transition but leaves the new state's time at 0, so the two steps of
    // 0.1 that follow add up to the 0.2 checked further down.
    animator.Update(0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Shoot");
    EXPECT_FALSE(animator.IsTriggerSet("Shoot")) << "the transition uses up its trigger";
    animator.Update(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Shoot") << "a used trigger does not fire again";

    // An any-state transition into the state already playing is skipped, and its trigger waits.
    ASSERT_TRUE(animator.SetTrigger("Shoot"));
    animator.Update(0.1f);
    EXPECT_TRUE(animator.IsTriggerSet("Shoot"));
    EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-6f) << "the state was not restarted";
    ASSERT_TRUE(animator.ResetTrigger("Shoot"));
    EXPECT_FALSE(animator.IsTriggerSet("Shoot"));

    // Unless the transition allows it: "Run" restarts itself.
    ASSERT_TRUE(animator.SetTrigger("Run"));
    // The transition comes first, then Run moves 0.1 s at speed 2 on a half-second clip, which is
    // 0.4 of a loop. After the second trigger a zero step can therefore read 0 only if the state
    // was restarted.
    animator.Update(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    ASSERT_TRUE(animator.SetTrigger("Run"));
    animator.Update(0.0f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
    EXPECT_FALSE(animator.IsTriggerSet("Run"));

    // Triggers left set are taken one update at a time, any-state transitions in file order.
    animator.SetTrigger("Grenade");
    animator.SetTrigger("Idle");
    // Idle wins although Grenade was set first, because its transition stands earlier in the
    // controller. Only the trigger of the transition taken is used up, so Grenade is still set for
    // the next update.
    animator.Update(0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("Grenade"));
    animator.Update(0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Grenade");
}

// Setters answer a wrong name or a wrong parameter type with false, and reading an unknown float
// gives 0. ShootSpeed is a float and Shoot a trigger, so each is refused by the other's setter.
// NaN is refused as well, since it would spread into any time computed from it.
TEST_F(AnimatorRuntimeTest, UnknownOrMistypedParametersAreRefused) {
    EXPECT_FALSE(animator.SetTrigger("Jump"));
    EXPECT_FALSE(animator.SetTrigger("ShootSpeed"));
    EXPECT_FALSE(animator.SetFloat("Shoot", 1.0f));
    EXPECT_FALSE(animator.SetFloat("ShootSpeed", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(animator.SetBool("Speed", true));
    EXPECT_FLOAT_EQ(animator.GetFloat("Nope"), 0.0f);
    EXPECT_FALSE(animator.Play("Nowhere"));
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorRuntimeTest, FloatAndBoolConditions) {
    struct Case {
        float speed;
        bool armed;
        const char* expected;
    };
    // Idle -> Walk when Speed > 0.5 and Armed is false; both bounds are strict.
    const Case cases[] = {
        {0.4f, false, "Idle"}, {0.5f, false, "Idle"}, {0.51f, false, "Walk"},
        {3.0f, true, "Idle"},  {3.0f, false, "Walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.armed ? " armed" : " unarmed"));
        // A case may leave the animator in Walk, so each one goes back to Idle first; otherwise
        // the transition out of Walk would be tested instead.
        ASSERT_TRUE(animator.Play("Idle"));
        ASSERT_TRUE(animator.SetFloat("Speed", c.speed));
        ASSERT_TRUE(animator.SetBool("Armed", c.armed));
        EXPECT_EQ(animator.GetFloat("Speed"), c.speed);
        EXPECT_EQ(animator.GetBool("Armed"), c.armed);
        animator.Update(0.01f);
        EXPECT_EQ(animator.CurrentStateName(), c.expected);
    }
    // Walk -> Idle when Speed < 0.1 (0.1 itself is not below).
    ASSERT_EQ(animator.CurrentStateName(), "Walk");
    // Between 0.1 and 0.5 neither transition applies, so a speed of 0.3 would keep whichever of
    // the two states is current. At 0.1 Walk stays and at 0 it ends, and the same 0 keeps Idle
    // from going straight back.
    animator.SetFloat("Speed", 0.1f);
    animator.Update(0.01f);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    animator.SetFloat("Speed", 0.0f);
    animator.Update(0.01f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorRuntimeTest, EventsFireOncePerCrossing) {
    struct Case {
        const char* name;
        const char* state;
        // Only Shoot reads this value and only Idle reads cycleOffset, so the 1 and 0 given for
        // other states have no effect.
        float shootSpeed;
        float cycleOffset;
        std::vector<float> steps;
        Names expected;
    };
    // A step covers the times from its start up to, but not including, its end. Two steps of 0.25
    // cover 0 to 0.25 and 0.25 to 0.5, so they fire A and B while C at 0.5 waits. A step of 2.5
    // fires A B C for each of two whole loops, then A and B, and stops short of the C at 2.5. In
    // the non-looping clip End lies on the very end and must fire once however the steps fall.
    const Case cases[] = {
        {"event at 0 fires on the first step", "Idle", 1, 0, {0.1f}, {"A"}},
        {"an event is fired by the step that starts on it",
         "Idle",
         1,
         0,
         {0.25f, 0.25f},
         {"A", "B"}},
        {"quarter steps through two loops",
         "Idle",
         1,
         0,
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {"A", "B", "C", "A", "B", "C"}},
        {"a zero step fires nothing", "Idle", 1, 0, {0.0f, 0.0f}, {}},
        {"the wrap fires the next loop's event at 0",
         "Idle",
         1,
         0,
         {0.9f, 0.2f},
         {"A", "B", "C", "A"}},
        {"a step of two and a half loops fires each crossing",
         "Idle",
         1,
         0,
         {2.5f},
         {"A", "B", "C", "A", "B", "C", "A", "B"}},
        {"a large step after a partial loop",
         "Idle",
         1,
         0,
         {0.3f, 1.5f},
         {"A", "B", "C", "A", "B", "C"}},
        {"speed parameter doubles the rate", "Shoot", 2, 0, {0.125f, 0.125f}, {"A", "B"}},
        {"speed parameter 0 holds the state", "Shoot", 0, 0, {0.1f, 5.0f}, {}},
        {"negative speed parameter holds too", "Shoot", -1, 0, {1.0f}, {}},
        {"cycle offset shifts the start phase", "Idle", 1, 0.4f, {0.2f}, {"C"}},
        {"cycle offset of whole loops changes nothing", "Idle", 1, 2.0f, {0.3f}, {"A", "B"}},
        // Speed 2 on a half-second clip: one loop per quarter second.
        {"state speed on a short clip",
         "Run",
         1,
         0,
         {0.25f, 0.25f, 0.25f},
         {"Step", "Step", "Step"}},
        {"non-looping clip fires its end once",
         "Finale",
         1,
         0,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {"Start", "End"}},
        {"non-looping clip passed in one step", "Finale", 1, 0, {7.0f, 1.0f}, {"Start", "End"}},
        {"non-looping clip in small steps",
         "Finale",
         1,
         0,
         {0.2f, 0.1f, 0.6f, 0.1f, 0.1f},
         {"Start", "End"}},
        {"non-looping clip entered again fires again", "Finale", 1, 0, {2.0f}, {"Start", "End"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both parameters are in place before Play enters the state, so the offset counts from the
        // first step: with 0.4, a step of 0.2 covers 0.4 to 0.6 and fires C alone.
        ASSERT_TRUE(animator.SetFloat("ShootSpeed", c.shootSpeed));
        ASSERT_TRUE(animator.SetFloat("CycleOffset", c.cycleOffset));
        ASSERT_TRUE(animator.Play(c.state));
        // Empties the record so that only the steps below are counted.
        Fired();
        for (float step : c.steps)
            animator.Update(step);
        EXPECT_EQ(Fired(), c.expected);
    }
}

TEST_F(AnimatorRuntimeTest, NonLoopingClipClampsAndLeavesAtExitTime) {
    animator.SetTrigger("Grenade");
    animator.Update(0.0f);
    ASSERT_EQ(animator.CurrentStateName(), "Grenade");
    animator.Update(0.6f);
    EXPECT_NEAR(animator.CurrentClipTime(), 0.6f, 1e-6f);
    // This takes the state to 1.2 while the clip stops at 1. Grenade is still current afterwards,
    // because the update looked at the exit time when the state stood at 0.6; the next update sees
    // 1.2 and leaves.
    animator.Update(0.6f);
    EXPECT_FLOAT_EQ(animator.CurrentClipTime(), 1.0f) << "the clip holds its last pose";
    EXPECT_NEAR(animator.NormalizedTime(), 1.2f, 1e-6f) << "state time goes on";
    EXPECT_EQ(Fired(), (Names{"Start", "End"}));
    animator.Update(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "exit time 1 reached";
}

TEST_F(AnimatorRuntimeTest, ExitTimeWaitsForTheWholeClip) {
    animator.Play("Grenade");
    animator.Update(0.5f);
    animator.Update(0.49f);
    // Transitions are looked at before time moves, so a zero step is needed to test the time just
    // reached. 0.99 is short of exit time 1 and stays, while 1.01 after the next step leaves.
    animator.Update(0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Grenade");
    animator.Update(0.02f);
    animator.Update(0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorRuntimeTest, OverallSpeedScalesTime) {
    struct Case {
        float speed;
        float expected;
    };
    // Each case plays 0.3 s in all on a clip of length 1, so the expected value is 0.3 times the
    // speed. Play starts Shoot from 0 again even when it is already current. Speed 0 has to come
    // last, as the check after the loop reads it back.
    for (const Case c : {Case{1.0f, 0.3f}, Case{2.0f, 0.6f}, Case{0.5f, 0.15f}, Case{0.0f, 0.0f}}) {
        animator.SetSpeed(c.speed);
        animator.Play("Shoot");
        animator.Update(0.1f);
        animator.Update(0.2f);
        EXPECT_NEAR(animator.NormalizedTime(), c.expected, 1e-6f) << "speed " << c.speed;
    }
    EXPECT_FLOAT_EQ(animator.Speed(), 0.0f);
}

TEST_F(AnimatorRuntimeTest, PlayStartsAtTheGivenTime) {
    ASSERT_TRUE(animator.Play("Shoot", 0.3f));
    EXPECT_EQ(animator.CurrentStateName(), "Shoot");
    EXPECT_NEAR(animator.CurrentClipTime(), 0.3f, 1e-6f);
    animator.Update(0.25f);  // 0.3 .. 0.55 crosses C only
    EXPECT_EQ(Fired(), (Names{"C"}));
    ASSERT_TRUE(animator.Play("Still"));
    EXPECT_EQ(animator.CurrentClip(), nullptr);
    // A state without a clip still counts time, as if its length were 1: half a second gives 0.5,
    // while the clip time stays 0.
    animator.Update(0.5f);
    EXPECT_FLOAT_EQ(animator.CurrentClipTime(), 0.0f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-6f);
}

TEST_F(AnimatorRuntimeTest, HandlerThatChangesStateDropsTheRest) {
    // The grenade's end handler sends the unit back, as the throw's last event does in battle.
    animator.SetEventCallback([this](std::string_view name) {
        fired.emplace_back(name);
        // Play called from inside the callback ends the event run of the current update. C and the
        // later loops are dropped, and the rest of the 3 s step is not spent on Grenade, whose
        // Start and End come only with the next update.
        if (name == "B") animator.Play("Grenade");
        // The trigger waits for the following update, which is why the test ends with a zero step.
        if (name == "End") animator.SetTrigger("Idle");
    });
    animator.Play("Idle");
    animator.Update(3.0f);  // would fire A B C A B C ... without the handler
    EXPECT_EQ(Fired(), (Names{"A", "B"}));
    EXPECT_EQ(animator.CurrentStateName(), "Grenade");
    animator.Update(2.0f);
    EXPECT_EQ(Fired(), (Names{"Start", "End"}));
    animator.Update(0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorRuntimeTest, CallbackReplacedInsideAHandlerTakesEffectAfterTheUpdate) {
    std::vector<std::string> second;
    animator.SetEventCallback([&](std::string_view name) {
        fired.emplace_back(name);
        // The handler replaces itself while it is running. The old one has to stay alive and in
        // use until the update ends, or its captures would vanish under it. So B still goes to
        // fired, and C in the next update is the first to reach second.
        animator.SetEventCallback([&](std::string_view n) { second.emplace_back(n); });
    });
    animator.Update(0.3f);
    EXPECT_EQ(Fired(), (Names{"A", "B"}));
    animator.Update(0.3f);
    EXPECT_EQ(second, (Names{"C"}));
}

TEST_F(AnimatorRuntimeTest, CrossfadeIsOfferedForTheRenderer) {
    animator.Update(0.3f);
    EXPECT_FALSE(animator.CurrentCrossfade().active);
    animator.SetTrigger("Shoot");  // a 0.2 s crossfade
    animator.Update(0.1f);
    // The update started the fade and then moved 0.1 s, so the weight is 0.1 of 0.2 s, or 0.5, and
    // Idle has gone on from 0.3 to 0.4. Another 0.1 s completes the fade and switches it off.
    AnimatorRuntime::Crossfade fade = animator.CurrentCrossfade();
    ASSERT_TRUE(fade.active);
    // State indices follow the order of the controller's state list.
    EXPECT_EQ(fade.fromState, 0);
    EXPECT_NEAR(fade.weight, 0.5f, 1e-5f);
    EXPECT_NEAR(fade.fromClipTime, 0.4f, 1e-5f) << "the old state keeps moving while it fades";
    animator.Update(0.1f);
    EXPECT_FALSE(animator.CurrentCrossfade().active);
}

TEST(AnimatorRuntimeSetupTest, MissingClipNamesStateAndClip) {
    auto controller = std::make_shared<AnimatorController>();
    std::string error;
    // Parsing accepts a clip name it cannot look up, since it is given no clip library. Initialize
    // is the first call to see both sides, so the missing Hammer is reported there.
    ASSERT_TRUE(ParseAnimatorController(
        R"({"name": "Engineer", "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Repair", "clip": "Hammer"}]})",
        "engineer.json", *controller, error));
    ClipLibrary clips;
    clips.Add({"Idle", 1.0f, true, {}});
    AnimatorRuntime animator;
    EXPECT_FALSE(animator.Initialize(controller, clips, error));
    EXPECT_NE(error.find("\"Engineer\": state \"Repair\" plays clip \"Hammer\""), std::string::npos)
        << error;
    EXPECT_FALSE(animator.IsInitialized());
    // After a failed Initialize these calls still have defined results: Update does nothing,
    // SetTrigger returns false and the state name is empty.
    animator.Update(1.0f);  // harmless
    EXPECT_FALSE(animator.SetTrigger("Run"));
    EXPECT_EQ(animator.CurrentStateName(), "");
}

}  // namespace
}  // namespace engine
