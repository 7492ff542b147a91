// The front-line menu: its three buttons, and the tutorial's locks there (only the enter button
// on the way in, only the return button after the first battle).
#include "engine/ui/Button.h"
#include "game/core/GameSceneManager.h"
#include "game/frontend/TutorialGlowButton.h"
#include "game/frontend/TutorialManager.h"
#include "game/preparation/DefenceWallMenuCanvas.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

using S = SceneState;
using TS = TutorialState;

// Opens the front-line menu at a chosen tutorial step and checks which buttons can be used, which
// glow and where each leads. Enter boots the game, goes through the main menu and returns the menu
// canvas, which the tests then inspect or press. Each case takes down the game and sets it up
// again, so no scene or tutorial state carries over.
class FrontlineMenuTest : public testing::FrontendFixture {
protected:
    // The front-line menu reached from the main menu with the tutorial at `step`.
    DefenceWallMenuCanvas* Enter(const char* step) {
        // The saved index only serves to reach the main menu; the step under test replaces it
        // below.
        BootWith({{"Registered", "1"}, {"TutorialIndex", "10"}});
        OfferAllDialogues();
        Go(S::MainMenu);
        // The state is set before the transition so that the menu opens with it and applies its
        // locks and dialogue.
        Tutorial().currentState = TutorialManager::ParseStoredState(step);
        Go(S::Frontline_Menu);
        return Find<DefenceWallMenuCanvas>();
    }
    static bool Glowing(engine::Button* b) {
        // The glow is looked up among the button's children, and a button without one counts as
        // not glowing.
        auto* glow = b->GetObject().GetComponentInChildren<TutorialGlowButton>(true);
        return glow && glow->IsOn();
    }
};

TEST_F(FrontlineMenuTest, TheTutorialLeavesOnlyTheButtonToPress) {
    struct Case {
        const char* stored;
        TS after;
        const char* dialogue;
        bool enter, upgrade, back;  // usable
        bool enterGlows, backGlows;
    };
    // The stored step and the state afterwards are separate columns because opening the menu can
    // itself involve the tutorial. Step "1" allows only enter, "7" only return, and "10" frees all
    // three with no glow.
    const Case cases[] = {
        {"1", TS::Tutorial_DefensiveWall_Enter, "Tutorial_DefensiveWall_Enter", true, false, false,
         true, false},
        {"7", TS::Tutorial_DefensiveWall_BattleEnded, "", false, false, true, false, true},
        {"10", TS::Tutorial_Finished, "", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The test framework has already called SetUp once and will call TearDown at the end.
        // Taking down first and then setting up keeps the calls paired in every round.
        TearDown();
        SetUp();
        DefenceWallMenuCanvas* menu = Enter(c.stored);
        ASSERT_TRUE(menu);
        EXPECT_EQ(Tutorial().currentState, c.after);
        auto names = DialogueNames();
        // An empty name stands for no dialogue, which lets one comparison cover both kinds of
        // case.
        EXPECT_EQ(names.empty() ? std::string() : names[0], c.dialogue);
        EXPECT_EQ(menu->enterButton->IsInteractable(), c.enter);
        EXPECT_EQ(menu->upgradeButton->IsInteractable(), c.upgrade);
        EXPECT_EQ(menu->returnButton->IsInteractable(), c.back);
        EXPECT_EQ(Glowing(menu->enterButton), c.enterGlows);
        EXPECT_EQ(Glowing(menu->returnButton), c.backGlows);
    }
}

TEST_F(FrontlineMenuTest, ButtonsLeadIntoBattleToTheUpgradesAndBack) {
    struct Case {
        // A pointer to member names the button before any menu exists; it is applied to the new
        // menu in each round.
        engine::Button* DefenceWallMenuCanvas::*button;
        S target;
    };
    for (Case c : {Case{&DefenceWallMenuCanvas::upgradeButton, S::DefensiveWallUpgrade},
                   Case{&DefenceWallMenuCanvas::returnButton, S::MainMenu},
                   Case{&DefenceWallMenuCanvas::enterButton, S::Frontline}}) {
        SCOPED_TRACE(NameOf(c.target));
        TearDown();
        SetUp();
        // Step "10" is the finished tutorial, where all three buttons are usable, so no lock can
        // block the press.
        DefenceWallMenuCanvas* menu = Enter("10");
        ASSERT_TRUE(menu);
        Press(menu->*c.button);
        // The press starts the transition, and these frames let it finish, the same number that Go
        // runs.
        Frames(3);
        EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, c.target);
    }
}

}  // namespace
}  // namespace game
