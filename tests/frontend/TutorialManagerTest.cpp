// The tutorial's steps: what each entry does (dialogue, music, notification) and in which order,
// what subscribers see while notified, the delayed move to the skills, and the saved finish.
#include <map>

#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "game/core/ObjectPooler.h"
#include "game/frontend/DialogueManager.h"
#include "game/frontend/TutorialManager.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

using TS = TutorialState;

// Moves the tutorial manager straight from step to step, without the menu or a battle, and watches
// the current step, the dialogues, the background music and the saved index. Notifications pairs
// steps with their events, so that one subscriber can also catch an event raised by the wrong
// step. Subscriptions use the fixture as their key and are removed before the test ends, because
// their callbacks refer to local variables. The closing tests cover how a stored index becomes the
// step the manager starts with.
class TutorialManagerTest : public testing::FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        BootWith();
        OfferAllDialogues();
        tutorial = TutorialManager::Instance();
        ASSERT_TRUE(tutorial);
    }
    engine::AudioSource* Music() {
        // Reads the front of the background music queue; an empty queue gives null, which the
        // caller asserts against.
        auto& queue = ObjectPooler::Instance()->poolDictionary[ObjectTag::BG_Audio];
        return queue.empty() ? nullptr : queue.front()->GetComponent<engine::AudioSource>();
    }
    // Each notification with the step it belongs to.
    std::map<TS, engine::Event<>*> Notifications() {
        return {
            {TS::Tutorial_Welcome, &tutorial->tutorial_Welcome},
            {TS::Tutorial_Welcome_Show_DefensiveWall,
             &tutorial->tutorial_Welcome_Show_DefensiveWall},
            {TS::Tutorial_DefensiveWall_Enter, &tutorial->tutorial_DefensiveWall_Enter},
            {TS::Tutorial_DefensiveWall_Enter_2_2, &tutorial->tutorial_DefensiveWall_Enter_2_2},
            {TS::Tutorial_DefensiveWall_InBattle_1, &tutorial->tutorial_DefensiveWall_InBattle_1},
            {TS::Tutorial_DefensiveWall_InBattle_2, &tutorial->tutorial_DefensiveWall_InBattle_2},
            {TS::Tutorial_DefensiveWall_BattleEnded, &tutorial->tutorial_DefensiveWall_BattleEnded},
        };
    }
    TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialManagerTest, EachStepShowsItsDialogueStartsItsMusicAndNotifies) {
    struct Case {
        TS state;
        bool dialogue;
        bool battleMusic;
        bool notifies;
        // Matters only for a step with both a dialogue and a notification; it tells which of the
        // two comes first.
        bool notifiesBeforeDialogue;
    };
    // The end of the battle is the one row that notifies before its dialogue opens. Battle music
    // starts in two steps, and the other rows must leave the title's music playing.
    const Case cases[] = {
        {TS::Tutorial_Welcome, true, false, true, false},
        {TS::Tutorial_Welcome_Show_DefensiveWall, false, true, true, false},
        {TS::Tutorial_DefensiveWall_Enter, true, true, true, false},
        {TS::Tutorial_DefensiveWall_Enter_2, true, false, false, false},
        {TS::Tutorial_DefensiveWall_Enter_2_2, true, false, true, false},
        {TS::Tutorial_DefensiveWall_InBattle_1, false, false, true, false},
        {TS::Tutorial_DefensiveWall_InBattle_2, true, false, true, false},
        {TS::Tutorial_DefensiveWall_BattleEnded, true, false, true, true},
        {TS::Tutorial_ResourceManagementExplain, true, false, false, false},
        {TS::None, false, false, false, false},
    };
    auto notifications = Notifications();
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.state));
        const std::string name(NameOf(c.state));
        // Music of the title screen, so that a change is seen.
        ObjectPooler::Instance()->SpawnFromPool_Audio(ObjectTag::BG_Audio, "BG_Audio", 0.5f, 0, 0,
                                                      true);
        // The second row moves to this very step, which shows that entering the current step again
        // still runs its music and notification.
        const TS before = TS::Tutorial_Welcome_Show_DefensiveWall;
        tutorial->currentState = before;
        int raised = 0;
        // No row uses the finish, so this value cannot be mistaken for a step seen by a
        // subscriber.
        TS seen = TS::Tutorial_Finished;
        size_t dialoguesWhenNotified = 0;
        for (auto& [state, event] : notifications) {
            // The step is copied into the capture under its own name, since a structured binding
            // cannot portably be captured directly.
            event->Subscribe(this, [&, state = state] {
                EXPECT_EQ(state, c.state) << "the notification of another step";
                ++raised;
                seen = tutorial->currentState;
                dialoguesWhenNotified = DialogueNames().size();
            });
        }
        tutorial->SetStateTransition(c.state);
        for (auto& [state, event] : notifications)
            event->Unsubscribe(this);

        EXPECT_EQ(tutorial->currentState, c.state);
        EXPECT_EQ(raised, c.notifies ? 1 : 0);
        if (c.notifies) {
            // The manager notifies first and changes currentState afterwards, so a subscriber that
            // needs the new step cannot read it there.
            EXPECT_EQ(seen, before) << "subscribers see the step they come from";
            // For most dialogue steps one dialogue is already open when subscribers run; for the
            // end of the battle there is none yet, and it opens afterwards.
            EXPECT_EQ(dialoguesWhenNotified, c.dialogue && !c.notifiesBeforeDialogue ? 1u : 0u);
        }
        auto names = DialogueNames();
        if (c.dialogue) {
            ASSERT_EQ(names.size(), 1u);
            EXPECT_EQ(names[0], name);
        } else {
            EXPECT_TRUE(names.empty());
        }
        ASSERT_TRUE(Music());
        EXPECT_EQ(Music()->clip ? Music()->clip->name : "",
                  c.battleMusic ? "BG_InBattle_Audio" : "BG_Audio");
        if (c.battleMusic) {
            EXPECT_FLOAT_EQ(Music()->volume, 0.5f);
        }
        // Clear the stage for the next step.
        tutorial->DelayStateTransition(TS::None, 1000.0f);
        ClearDialogues();
    }
    EXPECT_EQ(Saved("TutorialIndex"), "0") << "no step before the finish is saved";
}

TEST_F(TutorialManagerTest, OnlyTheFinishIsSaved) {
    const uint64_t logStart = engine::Log::NextIndex();
    // Entering this step leaves the stored index at 0; only the finish writes it.
    tutorial->SetStateTransition(TS::Tutorial_DefensiveWall_BattleEnded);
    EXPECT_EQ(Saved("TutorialIndex"), "0");
    tutorial->SetStateTransition(TS::Tutorial_Finished);
    EXPECT_EQ(Saved("TutorialIndex"), "10");
    EXPECT_EQ(tutorial->currentState, TS::Tutorial_Finished);
    EXPECT_TRUE(engine::Log::Contains("TutorialFinished", logStart));
}

TEST_F(TutorialManagerTest, TheSkillsStepFollowsTheFirstWaveAfterThirteenAndAHalfGameSeconds) {
    int skills = 0;
    tutorial->tutorial_DefensiveWall_InBattle_2.Subscribe(this, [&] { ++skills; });
    tutorial->SetStateTransition(TS::Tutorial_DefensiveWall_InBattle_1);
    // Entering the step is enough to schedule the move to the skills; the test itself asks for no
    // delay.
    EXPECT_TRUE(tutorial->DelayedTransitionPending());
    // Paused, the game clock stands still and so does the tutorial.
    scene->GetTime().timeScale = 0.0f;
    // Twenty seconds of frames, well over the 13.5 s delay, so a timer running on real time would
    // have fired by now.
    Frames(20 * 60);
    EXPECT_EQ(tutorial->currentState, TS::Tutorial_DefensiveWall_InBattle_1);
    scene->GetTime().timeScale = 1.0f;
    // 798 frames, 12 short of the 810 that make 13.5 s; the 20 frames after that carry it past the
    // mark.
    Frames(static_cast<int>(13.3f * 60));
    EXPECT_EQ(tutorial->currentState, TS::Tutorial_DefensiveWall_InBattle_1);
    Frames(20);
    EXPECT_EQ(tutorial->currentState, TS::Tutorial_DefensiveWall_InBattle_2);
    EXPECT_EQ(skills, 1);
    auto names = DialogueNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Tutorial_DefensiveWall_InBattle_2");
    // The callback refers to the local counter, so it must not outlive this test.
    tutorial->tutorial_DefensiveWall_InBattle_2.Unsubscribe(this);
}

TEST_F(TutorialManagerTest, ANewDelayedMoveReplacesThePendingOne) {
    tutorial->currentState = TS::Tutorial_DefensiveWall_InBattle_1;
    tutorial->DelayStateTransition(TS::Tutorial_DefensiveWall_InBattle_2, 0.5f);
    tutorial->DelayStateTransition(TS::None, 1.0f);
    // 45 frames are 0.75 s, past the first delay of 0.5 s but before the second of 1 s. The next
    // 20 bring it to about 1.08 s.
    Frames(45);
    EXPECT_EQ(tutorial->currentState, TS::Tutorial_DefensiveWall_InBattle_1);
    Frames(20);
    EXPECT_EQ(tutorial->currentState, TS::None);
    EXPECT_FALSE(tutorial->DelayedTransitionPending());
}

TEST(TutorialStoredState, ParsesStepNumbersAndFallsBackToTheWelcome) {
    struct Case {
        const char* stored;
        TS expected;
    };
    // 9 is a valid index that stands for None, so it does not fall back. Numbers outside the range
    // do, and so does text that is not a number from start to end, such as "7x".
    const Case cases[] = {
        {"0", TS::Tutorial_Welcome},
        {"7", TS::Tutorial_DefensiveWall_BattleEnded},
        {"9", TS::None},
        {"10", TS::Tutorial_Finished},
        {"11", TS::Tutorial_Welcome},
        {"-1", TS::Tutorial_Welcome},
        {"seven", TS::Tutorial_Welcome},
        {"7x", TS::Tutorial_Welcome},
        {"", TS::Tutorial_Welcome},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TutorialManager::ParseStoredState(c.stored), c.expected) << c.stored;
    }
}

// Separate from the fixture above, whose SetUp already boots without a stored step; here the test
// has to choose the saved value before the manager starts.
class TutorialStartTest : public testing::FrontendFixture {};

TEST_F(TutorialStartTest, TheManagerStartsAtTheStoredStep) {
    BootWith({{"TutorialIndex", "7"}});
    EXPECT_EQ(Tutorial().currentState, TS::Tutorial_DefensiveWall_BattleEnded);
}

}  // namespace
}  // namespace game
