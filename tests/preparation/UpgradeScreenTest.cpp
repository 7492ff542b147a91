// The upgrade screen as a player uses it: its three screens, buying rows with exact and short
// balances, the last level, and saved values that are not whole numbers.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"
#include "game/preparation/DefensiveWallUpgrade.h"
#include "game/preparation/DefensiveWallUpgradeManager.h"
#include "game/preparation/DefensiveWallUpgradeTopCanvas.h"
#include "game/settlement/HireRewardCanvas.h"
#include "tests/preparation/FrontlineFixture.h"

namespace game {
namespace {

// Plays purchases on the opened screen and compares the saved strings, the texts on the rows and
// the resource bar, and the log. A test that needs its own balances or levels saves them first,
// then calls ToUpgradeScreen, finds the screen's objects and presses a button, so the screen opens
// on the prepared values. Pointers from Find belong to the current scene and are looked up again
// after every rebuild. Tests that loop over cases rebuild the fixture themselves, because a
// purchase changes what is saved.
class UpgradeScreenTest : public testing::FrontlineFixture {};

TEST_F(UpgradeScreenTest, OpensItsThreeScreensAndShowsEveryRow) {
    ToUpgradeScreen();
    auto* manager = Find<DefensiveWallUpgradeManager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(DefensiveWallUpgradeManager::Find(*scene), manager);
    auto* list = Find<DefensiveWallUpgrade>();
    auto* bar = Find<DefensiveWallUpgradeTopCanvas>();
    auto* reward = Find<HireRewardCanvas>();
    ASSERT_TRUE(list && bar && reward);
    EXPECT_EQ(reward->mode, HireRewardCanvas::Mode::DefensiveWallUpgrade);
    // The shipped start: wall 1, repair 1, grenade 1, the other skills not bought.
    EXPECT_EQ(TextOf(list->wallNextLevel), "Wall Lv. 2");
    EXPECT_EQ(TextOf(list->wallInfo), "HP 1600(+600)");
    EXPECT_EQ(TextOf(list->wallGold), "2500");
    EXPECT_EQ(TextOf(list->mortarNextLevel), "Mortar Lv. 1");
    EXPECT_EQ(TextOf(list->mortarInfo), "Mortar count 1(+1)");
    // The bar is compared with the store rather than with fixed figures, so these two checks hold
    // for whatever balances the game starts with.
    EXPECT_EQ(TextOf(bar->goldText), Saved("GoldCoin"));
    EXPECT_EQ(TextOf(bar->populationText), Saved("Population") + "/" + Saved("MaxPopulation"));
    EXPECT_EQ(TextOf(reward->buttonText), "Waiting...");
    EXPECT_FALSE(reward->rewardButton->IsInteractable());
    // Back to the front-line menu takes the three screens along.
    Press(bar->backButton);
    // The scene change is not checked right after the press; two frames pass before the old
    // objects must be gone.
    Frames(2);
    EXPECT_FALSE(Find<DefensiveWallUpgrade>());
    EXPECT_FALSE(Find<HireRewardCanvas>());
    EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, SceneState::Frontline_Menu);
}

TEST_F(UpgradeScreenTest, BuysOnlyWhenGoldAndGemsBothCoverTheCosts) {
    struct Case {
        const char* name;
        const char* gold;
        const char* gem;
        bool bought;
    };
    // The wall row costs 2500 gold and 1 gem at level 1. Each refused case is short by exactly one
    // unit of one currency, so a check that looked at only one of them would fail here.
    const Case cases[] = {
        {"exactly the costs", "2500", "1", true},
        {"gems short", "2500", "0", false},
        {"gold short", "2499", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the fixture by hand, since the loop runs inside one test. Without it the level
        // 2 bought in the first case would carry over into the refused ones, which expect level 1.
        TearDown();
        SetUp();
        SetSaved("GoldCoin", c.gold);
        SetSaved("Gem", c.gem);
        ToUpgradeScreen();
        auto* list = Find<DefensiveWallUpgrade>();
        auto* bar = Find<DefensiveWallUpgradeTopCanvas>();
        ASSERT_TRUE(list && bar);
        // Taken just before the press, so that a click logged earlier cannot satisfy the check
        // below.
        uint64_t since = engine::Log::NextIndex();
        Press(list->wallUpgradeButton);
        // Expected in the refused cases too: it shows that the click arrived and that the
        // balances, not a dead button, stopped the purchase.
        EXPECT_TRUE(LoggedSince(since, "ButtonClicked"));
        if (c.bought) {
            EXPECT_EQ(Saved("GoldCoin"), "0");
            EXPECT_EQ(Saved("Gem"), "0");
            EXPECT_EQ(Saved("BarrierLevel"), "2");
            EXPECT_EQ(TextOf(list->wallNextLevel), "Wall Lv. 3");
            EXPECT_EQ(TextOf(bar->goldText), "0");  // the bar heard the screen's event
        } else {
            // A refusal must take neither currency. With 2500 gold and 0 gems the gold stays at
            // 2500, although it would have covered its own part.
            EXPECT_EQ(Saved("GoldCoin"), c.gold);
            EXPECT_EQ(Saved("Gem"), c.gem);
            EXPECT_EQ(Saved("BarrierLevel"), "1");
            EXPECT_EQ(TextOf(list->wallNextLevel), "Wall Lv. 2");
        }
    }
}

TEST_F(UpgradeScreenTest, EveryBalanceChangeRefreshesTheResourceBarOnce) {
    struct Case {
        const char* name;
        const char* gold;
        bool fromTheRow;  // the wall row's button, else a purse command from elsewhere
        int refreshes;
        const char* shownGold;
    };
    // Banking 100 on top of 700 shows 800. The purchase changes gold and gems together, yet counts
    // as one refresh; the refusal changes nothing and causes none.
    const Case cases[] = {
        {"a wave banked elsewhere", "700", false, 1, "800"},
        {"the wall row bought", "2500", true, 1, "0"},
        {"the wall row refused", "2499", true, 0, "2499"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetSaved("GoldCoin", c.gold);
        SetSaved("Gem", "2");
        ToUpgradeScreen();
        auto* manager = Find<DefensiveWallUpgradeManager>();
        auto* list = Find<DefensiveWallUpgrade>();
        auto* bar = Find<DefensiveWallUpgradeTopCanvas>();
        ASSERT_TRUE(manager && list && bar);
        int refreshes = 0;
        // Subscribed after the screen has opened, so refreshes during opening are not counted. The
        // address of the counter serves as the key for removing the handler again.
        manager->resourceUpdateEvent.Subscribe(&refreshes, [&refreshes] { ++refreshes; });
        if (c.fromTheRow)
            Press(list->wallUpgradeButton);
        else
            ASSERT_TRUE(DataManager::Instance()->purse.Run(WaveBankCommand(100, {})).Accepted());
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(TextOf(bar->goldText), c.shownGold);
        // The handler holds a reference to the local counter, so it has to go before the counter
        // leaves scope at the end of this pass.
        manager->resourceUpdateEvent.Unsubscribe(&refreshes);
    }
}

TEST_F(UpgradeScreenTest, TheClosedScreenNoLongerHearsThePurse) {
    ToUpgradeScreen();
    engine::Event<>& changed = DataManager::Instance()->purse.balancesChangedEvent;
    // Other listeners may be subscribed as well, so the test compares counts before and after
    // instead of expecting a fixed number.
    const size_t open = changed.SubscriberCount();
    // Also keeps open - 1 below from wrapping round, as size_t has no negative values.
    ASSERT_GE(open, 1u) << "the open screen's manager listens";
    Press(Find<DefensiveWallUpgradeTopCanvas>()->backButton);
    Frames(2);
    ASSERT_FALSE(Find<DefensiveWallUpgradeManager>());
    EXPECT_EQ(changed.SubscriberCount(), open - 1);
    // Nobody is left holding a handler into the destroyed screen.
    EXPECT_TRUE(DataManager::Instance()->purse.Run(WaveBankCommand(100, {})).Accepted());
}

TEST_F(UpgradeScreenTest, TheLastLevelShowsMaxWithoutButtonOrCosts) {
    // Both skills start one level below the last, so a single press on each row reaches level 10.
    SetSaved("ElectricFenceSkillLevel", "9");
    SetSaved("EngineerLevel", "9");
    SetSaved("GoldCoin", "10000000");
    SetSaved("Gem", "10000");
    ToUpgradeScreen();
    auto* list = Find<DefensiveWallUpgrade>();
    ASSERT_TRUE(list);
    Press(list->electricFenceUpgradeButton);
    EXPECT_EQ(Saved("ElectricFenceSkillLevel"), "10");
    EXPECT_EQ(TextOf(list->electricFenceNextLevel), "Lv. 10 MAX");
    // rfind with position 0 can match only at the start of the text, so this checks the prefix and
    // leaves the damage figure open.
    EXPECT_EQ(TextOf(list->electricFenceInfo).rfind("Electric fence Damage ", 0), 0u);
    // The bracketed gain must be gone, as there is no further level to gain from.
    EXPECT_EQ(TextOf(list->electricFenceInfo).find("(+"), std::string::npos);
    EXPECT_FALSE(Shown(list->electricFenceUpgradeButton));
    EXPECT_FALSE(Shown(list->electricFenceGold));  // the cost display went with it
    EXPECT_TRUE(Shown(list->repairUpgradeButton));
    // The repair row hides its button's holder; only this row was shown again.
    Press(list->repairUpgradeButton);
    EXPECT_EQ(Saved("EngineerLevel"), "10");
    // Looks at the parent object, because the holder is what gets switched off here, not just the
    // button.
    EXPECT_FALSE(list->repairUpgradeButton->GetObject().Parent()->ActiveSelf());
    EXPECT_TRUE(Shown(list->wallUpgradeButton));
}

TEST_F(UpgradeScreenTest, SavedValuesThatAreNotWholeNumbersWriteNothing) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Each pass breaks one of the three values the wall purchase depends on and leaves the other
    // two valid.
    for (Case c : {Case{"GoldCoin", "12x"}, Case{"Gem", "two"}, Case{"BarrierLevel", "1.5"}}) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        SetSaved("GoldCoin", "50000");
        SetSaved("Gem", "50");
        // Must come after the two valid balances, or they would overwrite the broken one.
        SetSaved(c.key, c.value);
        ToUpgradeScreen();
        auto* list = Find<DefensiveWallUpgrade>();
        ASSERT_TRUE(list);
        uint64_t since = engine::Log::NextIndex();
        // Calls the handler directly, so the purchase is attempted whatever state the button is
        // in.
        list->WallUpgradeButton_Clicked();
        // For the first case the text looked for is GoldCoin "12x", so the error names both the
        // key and the unreadable value.
        EXPECT_TRUE(engine::Log::Contains(std::string(c.key) + " \"" + c.value + "\"",
                                          engine::LogLevel::Error, since));
        // The unreadable text stays as it was; it is not replaced by 0 or by its leading digits.
        EXPECT_EQ(Saved(c.key), c.value);
        struct Kept {
            const char* key;
            const char* value;
        };
        for (Kept k : {Kept{"GoldCoin", "50000"}, Kept{"Gem", "50"}, Kept{"BarrierLevel", "1"}}) {
            // Skips the key broken in this pass. The std::string makes this a comparison of
            // characters; two const char pointers would compare addresses.
            if (std::string(k.key) != c.key) {
                EXPECT_EQ(Saved(k.key), k.value);
            }
        }
    }
}

}  // namespace
}  // namespace game
