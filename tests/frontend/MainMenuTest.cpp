// The main menu: stored resources, the player's name and id code, where each of the eight
// buttons leads, and the tutorial's start, locks, glow and closing explanation.
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "game/data/DataManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/RegisterCanvas.h"
#include "game/frontend/TutorialGlowButton.h"
#include "game/frontend/TutorialManager.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

using S = SceneState;
using TS = TutorialState;

// Boots the game with chosen saved values, enters the main menu and reads the live components
// back. Enter offers the dialogues before the menu loads, so a step that the menu starts can show
// one and DialogueNames can report it. A stored TutorialIndex of 10 keeps the tutorial out of the
// way, while 0 lets the welcome run. A menu pointer serves only for one visit: after a button has
// led elsewhere, the tests look the menu up again.
class MainMenuTest : public testing::FrontendFixture {
protected:
    // Uses EXPECT because an ASSERT cannot return from a function with a result. A missing menu
    // therefore comes back as null, and callers must assert on it before using it.
    MainMenu* Enter(const std::vector<std::pair<std::string, std::string>>& saved) {
        BootWith(saved);
        OfferAllDialogues();
        Go(S::MainMenu);
        MainMenu* menu = Find<MainMenu>();
        EXPECT_TRUE(menu);
        return menu;
    }
    // A button the menu has not set comes back as null, so the first test asserts each pointer
    // before reading it.
    static std::vector<engine::Button*> Buttons(MainMenu& m) {
        return {m.communicationButton, m.frontlineButton, m.mineButton,     m.farmButton,
                m.residentialButton,   m.barrackButton,   m.worldmapButton, m.backButton};
    }
    static bool Glowing(engine::Button* b) {
        auto* glow = b->GetObject().GetComponentInChildren<TutorialGlowButton>(true);
        // A button without any glow counts as not glowing, so a missing glow shows up only where
        // true is expected.
        return glow && glow->IsOn();
    }
};

TEST_F(MainMenuTest, ShowsTheStoredResourcesNameAndIdCode) {
    MainMenu* menu = Enter({{"Registered", "1"},
                            {"TutorialIndex", "10"},
                            {"GoldCoin", "1234"},
                            {"Gem", "56"},
                            {"Grain", "789"},
                            {"Population", "5"},
                            {"MaxPopulation", "8"},
                            {"DisplayName", "Kane"},
                            {"IDCode", "420"}});
    ASSERT_TRUE(menu);
    Frames(1);
    EXPECT_EQ(menu->goldAmount->text, "1234");
    EXPECT_EQ(menu->gemAmount->text, "56");
    EXPECT_EQ(menu->grainAmount->text, "789");
    // Two stored values share one text: Population 5 and MaxPopulation 8 give "5/8".
    EXPECT_EQ(menu->populationAmount->text, "5/8");
    EXPECT_EQ(menu->userName->text, "Kane");
    EXPECT_EQ(menu->idCode->text, "420");
    for (engine::Button* b : Buttons(*menu)) {
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->IsInteractable()) << b->GetObject().Path();
    }
}

TEST_F(MainMenuTest, TheNameAppearsOnceItIsStored) {
    MainMenu* menu = Enter({{"Registered", "1"}, {"TutorialIndex", "10"}});
    ASSERT_TRUE(menu);
    // Ten frames make sure the text stays empty, rather than being read before a late fill.
    Frames(10);
    EXPECT_EQ(menu->userName->text, "");
    // The menu is already open here, so the new values must reach its texts without a second
    // visit.
    DataManager::Instance()->UpdateUserData(UserDataType::DisplayName, "Okafor");
    DataManager::Instance()->UpdateUserData(UserDataType::IDCode, "77");
    Frames(2);
    EXPECT_EQ(menu->userName->text, "Okafor");
    EXPECT_EQ(menu->idCode->text, "77");
}

TEST_F(MainMenuTest, EachButtonLeadsToItsArea) {
    struct Case {
        // A pointer to member lets the table be written before any menu exists; it is applied to
        // whichever menu the current round finds.
        engine::Button* MainMenu::*button;
        S target;
        const char* logged;
    };
    const Case cases[] = {
        {&MainMenu::communicationButton, S::Communication, nullptr},
        {&MainMenu::frontlineButton, S::Frontline_Menu, nullptr},
        {&MainMenu::mineButton, S::Mine, nullptr},
        {&MainMenu::farmButton, S::Farm, nullptr},
        {&MainMenu::residentialButton, S::Residential, "ResidentialClicked"},
        {&MainMenu::barrackButton, S::Barrack, nullptr},
        {&MainMenu::worldmapButton, S::WorldMap, nullptr},
        {&MainMenu::backButton, S::Login, nullptr},
    };
    ASSERT_TRUE(Enter({{"Registered", "1"}, {"TutorialIndex", "10"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.target));
        MainMenu* menu = Find<MainMenu>();
        ASSERT_TRUE(menu);
        // Taken before the press, so that a message logged in an earlier round cannot satisfy the
        // check.
        const uint64_t since = engine::Log::NextIndex();
        Press(menu->*c.button);
        Frames(3);
        EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, c.target);
        EXPECT_FALSE(Find<MainMenu>());
        if (c.logged) {
            EXPECT_TRUE(engine::Log::Contains(c.logged, engine::LogLevel::Debug, since));
        }
        // Each round ends back on the menu, because the next one begins by looking for it.
        Go(S::MainMenu);
    }
}

TEST_F(MainMenuTest, TheWelcomeStartsForARegisteredNewcomerOnly) {
    struct Case {
        const char* registered;
        const char* tutorialIndex;
        const char* dialogue;  // none: ""
        bool locked;
        bool popup;
        TS after;
    };
    // In the second row the step is already the welcome, but the registration popup is up, so
    // there is no dialogue and no lock yet. Index 1 is past the welcome and starts nothing on
    // entry.
    const Case cases[] = {
        {"1", "0", "Tutorial_Welcome", true, false, TS::Tutorial_Welcome},
        {"0", "0", "", false, true, TS::Tutorial_Welcome},
        {"1", "1", "", false, false, TS::Tutorial_Welcome_Show_DefensiveWall},
        {"1", "10", "", false, false, TS::Tutorial_Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.registered) + "/" + c.tutorialIndex);
        // Every row needs its own boot with its own saved values. Tearing down first and setting
        // up again leaves exactly one live fixture for the framework's final TearDown.
        TearDown();
        SetUp();
        MainMenu* menu = Enter({{"Registered", c.registered}, {"TutorialIndex", c.tutorialIndex}});
        ASSERT_TRUE(menu);
        auto names = DialogueNames();
        // No dialogue is mapped to an empty string, so one comparison covers the rows with and
        // without a welcome.
        EXPECT_EQ(names.empty() ? std::string() : names[0], c.dialogue);
        for (engine::Button* b : Buttons(*menu))
            EXPECT_EQ(b->IsInteractable(), !c.locked) << b->GetObject().Path();
        EXPECT_EQ(Find<RegisterCanvas>() != nullptr, c.popup);
        EXPECT_EQ(Tutorial().currentState, c.after);
    }
}

TEST_F(MainMenuTest, AfterTheWelcomeOnlyTheFrontLineIsUsableAndGlows) {
    MainMenu* menu = Enter({{"Registered", "1"}, {"TutorialIndex", "0"}});
    ASSERT_TRUE(menu);
    // While the welcome is still showing, the front line does not glow; the glow belongs to the
    // next step.
    EXPECT_FALSE(Glowing(menu->frontlineButton));
    // The welcome's last page moves the tutorial on.
    ASSERT_TRUE(FramesUntil([&] { return DialogueNames().empty(); }, 60.0f));
    EXPECT_EQ(Tutorial().currentState, TS::Tutorial_Welcome_Show_DefensiveWall);
    EXPECT_TRUE(menu->frontlineButton->IsInteractable());
    EXPECT_TRUE(Glowing(menu->frontlineButton));
    for (engine::Button* b : Buttons(*menu)) {
        // The lock set by the welcome stays on the other buttons when the front line is released.
        if (b != menu->frontlineButton) {
            EXPECT_FALSE(b->IsInteractable()) << b->GetObject().Path();
        }
    }
    Press(menu->frontlineButton);
    Frames(3);
    EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, S::Frontline_Menu);
}

TEST_F(MainMenuTest, BackFromTheFirstBattleTheTutorialExplainsAndFinishesInOneStep) {
    BootWith({{"Registered", "1"}, {"TutorialIndex", "7"}});
    OfferAllDialogues();
    ASSERT_EQ(Tutorial().currentState, TS::Tutorial_DefensiveWall_BattleEnded);
    // The change is requested directly, so that the test can step through the frames before the
    // menu exists and check the step in each of them.
    GameSceneManager::Instance()->SceneTransition(S::MainMenu);
    // The menu starts in the frame after its group has loaded: both steps happen there.
    for (int i = 0; i < 5 && !Find<MainMenu>(); ++i) {
        // Loading alone must not move the tutorial; the loop gives the menu at most five frames to
        // appear.
        EXPECT_EQ(Tutorial().currentState, TS::Tutorial_DefensiveWall_BattleEnded);
        Frames(1);
    }
    Frames(1);
    EXPECT_EQ(Tutorial().currentState, TS::Tutorial_Finished);
    EXPECT_EQ(Saved("TutorialIndex"), "10");
    auto names = DialogueNames();
    // One dialogue, not two: the explanation is still open although the step is already finished
    // and saved as 10.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Tutorial_ResourceManagementExplain");
}

TEST_F(MainMenuTest, AFinishedTutorialShowsNoDialogues) {
    MainMenu* menu = Enter({{"Registered", "1"}, {"TutorialIndex", "10"}});
    ASSERT_TRUE(menu);
    Frames(30);
    EXPECT_TRUE(DialogueNames().empty());
    // The front line has tutorial steps of its own, so it is checked for silence as well as the
    // menu.
    Go(S::Frontline_Menu);
    Frames(30);
    EXPECT_TRUE(DialogueNames().empty());
    EXPECT_EQ(Tutorial().currentState, TS::Tutorial_Finished);
}

}  // namespace
}  // namespace game
