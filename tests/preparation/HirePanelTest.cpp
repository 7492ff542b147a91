// The wall's hiring panel: a soldier for u x 10000 gold and u x 5 gems and a free resident,
// refusals in the order resources then residents, the limit of fifteen, and the panel out of
// the way during a wave.
#include "engine/ui/CanvasGroup.h"
#include "game/battle/PlayerUnitController.h"
#include "game/frontend/DialogueManager.h"
#include "game/settlement/HireRewardCanvas.h"
#include "tests/preparation/FrontlineFixture.h"

namespace game {
namespace {

class HirePanelTest : public testing::FrontlineFixture {
protected:
    HireRewardCanvas* Panel() { return Find<HireRewardCanvas>(); }
    // Both the name and the component must match, so an object that merely shares the dialogue's
    // name does not count.
    bool DialogueShown(const std::string& name) {
        bool found = false;
        scene->ForEachObject(
            [&](engine::GameObject& o) {
                if (o.name == name && o.GetComponent<DialogueManager>()) found = true;
            },
            false);
        return found;
    }
};

TEST_F(HirePanelTest, HiringTheFourthSoldierCostsThirtyThousandAndFifteenGems) {
    // The price follows the soldiers already hired: 3 x 10000 gold and 3 x 5 gems. The save holds
    // exactly that, and 5 of 6 residents leaves one place, so each condition is met with nothing
    // to spare.
    SetSaved("UnitUnlocked", "3");
    SetSaved("GoldCoin", "30000");
    SetSaved("Gem", "15");
    SetSaved("Population", "5");
    SetSaved("MaxPopulation", "6");
    ASSERT_TRUE(ToBattle());
    HireRewardCanvas* panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->mode, HireRewardCanvas::Mode::DefensiveWall);
    EXPECT_EQ(TextOf(panel->currentWorkerNumber), "Hired: 3");
    EXPECT_EQ(TextOf(panel->hire_gold), "30000");
    EXPECT_EQ(TextOf(panel->hire_gem), "15");
    EXPECT_EQ(TextOf(panel->reward_gold), "1500");  // 5% of 30000
    EXPECT_EQ(TextOf(panel->reward_gem), "5");
    ASSERT_EQ(battle->playerUnits.size(), 3u);
    Press(panel->hireButton);
    EXPECT_EQ(Saved("GoldCoin"), "0");
    EXPECT_EQ(Saved("Gem"), "0");
    EXPECT_EQ(Saved("UnitUnlocked"), "4");
    EXPECT_EQ(Saved("Population"), "6");
    // Stops the test here if nobody was added, since the last entry would then be an old soldier.
    // A new one joins at the end of the list.
    ASSERT_EQ(battle->playerUnits.size(), 4u);
    auto* hired = battle->playerUnits.back()->GetComponent<PlayerUnitController>();
    ASSERT_TRUE(hired);
    EXPECT_EQ(hired->unitType, UnitType::Unit_04);
    EXPECT_EQ(TextOf(panel->currentWorkerNumber), "Hired: 4");
    // The panel already asks for the next price, 4 x 10000, though no frame has passed since the
    // press.
    EXPECT_EQ(TextOf(panel->hire_gold), "40000");
}

TEST_F(HirePanelTest, RefusalsChargeNothingAndNameResourcesBeforeResidents) {
    struct Case {
        const char* name;
        const char* gold;
        const char* gem;
        const char* population;
        const char* dialogue;
    };
    // With one soldier the price is 10000 gold and 5 gems. The first case is one gold short with
    // residents to spare; the second lacks both a gem and a free place, and must name the
    // resources; the third can pay exactly but has 8 of 8 places taken.
    const Case cases[] = {
        {"gold short", "9999", "5", "5", "Dialogue_DefenceWall_NotEnoughResources"},
        {"gems short and no resident", "10000", "4", "8",
         "Dialogue_DefenceWall_NotEnoughResources"},
        {"no free resident", "10000", "5", "8", "Dialogue_DefenceWall_NotEnoughPopulation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, so each case restarts it by hand.
        // Otherwise the soldiers, saves and dialogue of the case before would still be there.
        TearDown();
        SetUp();
        SetSaved("UnitUnlocked", "1");
        SetSaved("GoldCoin", c.gold);
        SetSaved("Gem", c.gem);
        SetSaved("Population", c.population);
        SetSaved("MaxPopulation", "8");
        ASSERT_TRUE(ToBattle());
        HireRewardCanvas* panel = Panel();
        ASSERT_TRUE(panel);
        Press(panel->hireButton);
        Frames(1);
        EXPECT_EQ(Saved("GoldCoin"), c.gold);
        EXPECT_EQ(Saved("Gem"), c.gem);
        EXPECT_EQ(Saved("Population"), c.population);
        EXPECT_EQ(Saved("UnitUnlocked"), "1");
        EXPECT_EQ(battle->playerUnits.size(), 1u);
        EXPECT_TRUE(DialogueShown(c.dialogue));
    }
}

TEST_F(HirePanelTest, AtFifteenSoldiersTheHiringPartGoesAndTheButtonCannotBePressed) {
    SetSaved("UnitUnlocked", "15");
    // Gold and gems lie far above the 150000 and 75 that fifteen soldiers would make the price, so
    // only the limit can be what refuses.
    SetSaved("GoldCoin", "9000000");
    SetSaved("Gem", "9000");
    SetSaved("MaxPopulation", "100");
    ASSERT_TRUE(ToBattle());
    HireRewardCanvas* panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(TextOf(panel->hireButtonText), "Full");
    EXPECT_FLOAT_EQ(panel->hireCanvasGrp->alpha, 0.0f);
    EXPECT_FALSE(panel->hireButton->IsInteractable());
    panel->HireButton_Clicked();  // even called directly it hires nobody
    EXPECT_EQ(Saved("UnitUnlocked"), "15");
    EXPECT_EQ(Saved("GoldCoin"), "9000000");
}

TEST_F(HirePanelTest, IsOutOfTheWayDuringAWaveAndAsItWasAfterIt) {
    ASSERT_TRUE(ToBattle());
    HireRewardCanvas* panel = Panel();
    ASSERT_TRUE(panel);
    // Two groups are at work: this one covers the whole panel and is switched by the wave, while
    // hireCanvasGrp covers the hiring part and is switched by the hide and show buttons. Keeping
    // them apart lets the wave end without disturbing the player's choice.
    auto* whole = panel->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(whole);
    // Hidden before the wave on purpose: a panel that simply reopened afterwards would be caught
    // by the mode check below.
    Press(panel->hideButton);
    EXPECT_EQ(panel->visibilityMode, HireRewardCanvas::VisibilityMode::Hide);
    EXPECT_FALSE(panel->hireCanvasGrp->blocksRaycasts);
    StartWave();
    EXPECT_FLOAT_EQ(whole->alpha, 0.0f);
    EXPECT_FALSE(whole->blocksRaycasts);
    // The show button must be dead during the wave, or a press could change the mode of a panel
    // nobody sees.
    EXPECT_FALSE(panel->showButton->IsInteractable());
    GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Defeat);
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    EXPECT_FLOAT_EQ(whole->alpha, 1.0f);
    EXPECT_TRUE(whole->blocksRaycasts);
    EXPECT_EQ(panel->visibilityMode, HireRewardCanvas::VisibilityMode::Hide);  // as it was
    EXPECT_TRUE(panel->showButton->IsInteractable());
    Press(panel->showButton);
    EXPECT_TRUE(panel->hireButton->IsInteractable());
    EXPECT_FLOAT_EQ(panel->hireCanvasGrp->alpha, 1.0f);
}

}  // namespace
}  // namespace game
