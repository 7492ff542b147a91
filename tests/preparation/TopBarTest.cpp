// The top bar in the battle scene: its two layouts, the speed cycle with pause and force end,
// the automatic chain of waves, the weapon slots and the equip-display toggle; the battle's texts
// written from code change language with the settings, at once.
#include "engine/ui/Image.h"
#include "game/battle/PlayerUnitController.h"
#include "game/battle/ui/ForceEndBattlePopupCanvas.h"
#include "game/battle/ui/InBattleMenuCanvas.h"
#include "game/battle/ui/InBattleTopCanvas.h"
#include "game/battle/ui/PausePopupCanvas.h"
#include "game/core/LanguageManager.h"
#include "game/preparation/UIRankDisplay.h"
#include "tests/preparation/FrontlineFixture.h"

namespace game {
namespace {

class TopBarTest : public testing::FrontlineFixture {
protected:
    // Looked up on each call instead of kept in a member, because a test may tear the scene down
    // and build it again in its body.
    InBattleTopCanvas* Top() { return Find<InBattleTopCanvas>(); }
    SceneState State() { return GameSceneManager::Instance()->currentSceneState; }
};

TEST_F(TopBarTest, ShowsThePreparationLayoutBetweenWavesAndTheBattleLayoutDuringThem) {
    ASSERT_TRUE(ToBattle());
    InBattleTopCanvas* top = Top();
    ASSERT_TRUE(top);
    // The battle holds the bar by its base type; the cast makes both sides the same pointer type,
    // adjusted to the base part of the object.
    EXPECT_EQ(battle->TopBar(), static_cast<BattleTopBar*>(top));
    EXPECT_EQ(TextOf(top->nextWaveText), "Wave 1");
    EXPECT_EQ(TextOf(top->goldAmountText), Saved("GoldCoin"));
    EXPECT_TRUE(top->prebattleButtonGrp->ActiveSelf());
    EXPECT_FALSE(top->inBattleButtonGrp->ActiveSelf());
    EXPECT_TRUE(Shown(top->startWaveButton));
    EXPECT_FALSE(Shown(top->pauseButton));
    EXPECT_FALSE(top->creatureNumber->ActiveSelf());
    Press(top->startWaveButton);
    Frames(2);
    EXPECT_EQ(State(), SceneState::StartWave);
    EXPECT_EQ(battle->CurrentState(), GameModeState::Campaign);
    EXPECT_FALSE(top->prebattleButtonGrp->ActiveSelf());
    EXPECT_TRUE(top->inBattleButtonGrp->ActiveSelf());
    EXPECT_FALSE(Shown(top->startWaveButton));
    EXPECT_FALSE(Shown(top->returnToMainButton));
    EXPECT_TRUE(Shown(top->pauseButton));
    EXPECT_TRUE(Shown(top->endWaveButton));
    EXPECT_TRUE(top->creatureNumber->ActiveSelf());
    EXPECT_EQ(TextOf(top->creatureNumberText), std::to_string(battle->GetCreatureNumber()));
    // In-battle gold replaces the stored gold on the bar when it changes.
    battle->goldGained = 7;
    // The field above is written directly, so the event is raised by hand to bring the bar up to
    // date. The sum is shown, not the gain alone: a start gold of 100 would read "107".
    battle->BattleLocalResourceUpdateEvent_Invoke();
    EXPECT_EQ(TextOf(top->goldAmountText), std::to_string(battle->startGold + 7));
}

// The settings change the language in the middle of a wave (from the pause popup): "Wave 1", the
// wall's "Level 1" and the soldiers' names change with it, without waiting for a refresh.
TEST_F(TopBarTest, TextsWrittenFromCodeChangeLanguageAtOnce) {
    ASSERT_TRUE(ToBattle());
    Press(Top()->startWaveButton);
    Frames(2);
    InBattleMenuCanvas* bar = Find<InBattleMenuCanvas>();
    UIRankDisplay* label = Find<UIRankDisplay>();
    ASSERT_TRUE(bar && label);
    LanguageManager* languages = LanguageManager::Instance();
    // The saved value is a key into the language texts, not the name itself, so it is read once
    // and looked up again under each language.
    const std::string nameKey = Saved("Unit_01_Name");
    using LM = LanguageManager::LanguageMode;
    // English comes last so that the literal "Wave 1" after the loop can be checked. The checks
    // inside compare with GetName only and would also pass if it gave the same word for each
    // language.
    for (LM mode : {LM::Korean, LM::Russian, LM::English}) {
        SCOPED_TRACE(NameOf(mode));
        // No frame runs between this call and the checks, so the texts have to be rewritten within
        // the call itself.
        languages->SetLanguage(mode);
        EXPECT_EQ(TextOf(Top()->nextWaveText), languages->GetName("Wave") + " 1");
        EXPECT_EQ(TextOf(bar->defensiveWallLevel_text), languages->GetName("Level") + " 1");
        EXPECT_EQ(TextOf(label->nameText), languages->GetName(nameKey));
    }
    EXPECT_EQ(TextOf(Top()->nextWaveText), "Wave 1");
}

TEST_F(TopBarTest, TheChosenSpeedHoldsAcrossPauseForceEndAndWaves) {
    ASSERT_TRUE(ToBattle());
    InBattleTopCanvas* top = Top();
    ASSERT_TRUE(top);
    ASSERT_GE(top->gameSpeedList.size(), 2u);
    // The texts and time scales below are written for 1.5 as the second speed; a changed list
    // stops the test here instead of failing further down.
    ASSERT_FLOAT_EQ(top->gameSpeedList[1], 1.5f);
    EXPECT_EQ(TextOf(top->speedText), "x1");
    Press(top->gameSpeedButton);
    const float chosen = 1.5f;
    EXPECT_FLOAT_EQ(scene->GetTime().timeScale, chosen);
    EXPECT_EQ(TextOf(top->speedText), "x1.5");
    Press(top->startWaveButton);
    Frames(1);
    EXPECT_FLOAT_EQ(scene->GetTime().timeScale, chosen);
    // Pause stops the game until the popup is closed.
    Press(top->pauseButton);
    Frames(1);
    EXPECT_FLOAT_EQ(scene->GetTime().timeScale, 0.0f);
    auto* pause = Find<PausePopupCanvas>();
    ASSERT_TRUE(pause);
    Press(pause->confirmButton);
    Frames(1);
    EXPECT_FALSE(Find<PausePopupCanvas>());
    EXPECT_FLOAT_EQ(scene->GetTime().timeScale, chosen);
    // A cancelled force end resumes at the chosen speed, but remembers it was asked.
    Press(top->endWaveButton);
    Frames(1);
    EXPECT_FLOAT_EQ(scene->GetTime().timeScale, 0.0f);
    EXPECT_TRUE(top->forceEnded);
    auto* ask = Find<ForceEndBattlePopupCanvas>();
    ASSERT_TRUE(ask);
    Press(ask->cancelButton);
    Frames(1);
    EXPECT_FLOAT_EQ(scene->GetTime().timeScale, chosen);
    EXPECT_EQ(State(), SceneState::StartWave);
    EXPECT_TRUE(top->forceEnded);
    // Confirmed, the wave is lost as if the wall had fallen.
    Press(top->endWaveButton);
    Frames(1);
    // Looked up again, since the earlier pointer belongs to the popup that was cancelled.
    ask = Find<ForceEndBattlePopupCanvas>();
    ASSERT_TRUE(ask);
    Press(ask->confirmButton);
    EXPECT_EQ(State(), SceneState::BattleEnd_Defeat);
    // The end of the wave puts the time scale back to 1 while the choice of 1.5 is kept apart from
    // it, which the next start shows.
    EXPECT_FLOAT_EQ(scene->GetTime().timeScale, 1.0f);
    // The next wave starts at the chosen speed again.
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    Frames(2);
    Press(top->startWaveButton);
    // Checked without a frame in between: the press itself has to set the speed.
    EXPECT_FLOAT_EQ(scene->GetTime().timeScale, chosen);
}

TEST_F(TopBarTest, AutomaticModeChainsTheNextWaveOneSecondAfterAVictoryOnly) {
    struct Case {
        const char* name;
        bool won;
        bool forceEnded;
        bool switchedOff;
        bool starts;
    };
    // The force end case also counts as won, so the forced end alone must hold the chain back. The
    // last case differs from the first only in the second press of the automatic button.
    const Case cases[] = {
        {"after a victory", true, false, false, true},
        {"after a defeat", false, false, false, false},
        {"after a force end", true, true, false, false},
        {"switched off in that second", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set the fixture up once, so each case first tears down the
        // scene before it and then starts afresh. The last scene is left to the framework's own
        // TearDown.
        TearDown();
        SetUp();
        ASSERT_TRUE(ToBattle());
        InBattleTopCanvas* top = Top();
        ASSERT_TRUE(top);
        Press(top->autoButton);
        EXPECT_EQ(battle->autoMode, AutoMode::Auto);
        EXPECT_TRUE(top->autoButtonGlow->GetObject().ActiveSelf());
        EXPECT_TRUE(Shown(top->skillAutoButton));
        Press(top->startWaveButton);
        Frames(1);
        // The outcome is written into the fields instead of being fought out, and only after the
        // wave has started.
        top->forceEnded = c.forceEnded;
        battle->wonPreviousBattle = c.won;
        // The victory passes through this state too, so the cases are told apart by the fields set
        // above and not by the state.
        GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Defeat);
        GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
        // Back at the wall the start button is locked at first, after a defeat as well as after a
        // victory; only a forced end leaves it free at once.
        EXPECT_EQ(top->startWaveButton->interactable, c.forceEnded);
        if (c.switchedOff) Press(top->autoButton);
        // The two waits bracket the delay: at 0.9 seconds nothing may have started, and at 0.9 +
        // 0.2 = 1.1 seconds the wave must be running if it is due.
        Seconds(0.9f);
        EXPECT_EQ(State(), SceneState::Frontline);
        Seconds(0.2f);
        EXPECT_EQ(State(), c.starts ? SceneState::StartWave : SceneState::Frontline);
        // Where no wave follows, the lock must have been lifted by now, or the player could not
        // start the next one by hand.
        if (!c.starts) {
            EXPECT_TRUE(top->startWaveButton->IsInteractable());
        }
    }
}

TEST_F(TopBarTest, AWeaponSlotIsChosenForEverySoldierAndMarked) {
    ASSERT_TRUE(ToBattle());
    InBattleTopCanvas* top = Top();
    ASSERT_TRUE(top);
    engine::Image* marks[] = {top->numberImage_1, top->numberImage_2, top->numberImage_3,
                              top->numberImage_4};
    engine::Button* slots[] = {top->quickChnageButton_1, top->quickChnageButton_2,
                               top->quickChnageButton_3, top->quickChnageButton_4};
    // The slot number is part of the key, so this fills slot 3 of the first unit and must be saved
    // before that slot is pressed.
    SetSaved("Unit_01_3_Weapon", "Beretta92");
    // The order jumps back and forth, so a mark left behind on the slot chosen before would be
    // noticed. Slots count from 1 and the arrays from 0, hence the n - 1.
    for (int n : {3, 1, 4}) {
        SCOPED_TRACE(n);
        Press(slots[n - 1]);
        EXPECT_EQ(battle->quickWeaponIndex, n);
        for (int i = 1; i <= 4; ++i) {
            // The chosen number is white and the other three are opaque black, so the marks differ
            // in colour and not in alpha.
            EXPECT_EQ(marks[i - 1]->color, i == n ? glm::vec4(1, 1, 1, 1) : glm::vec4(0, 0, 0, 1));
        }
        // Only slot 3 was given a weapon by this test, so only there is the soldier's weapon
        // known.
        if (n == 3) {
            auto* soldier = battle->playerUnits.front()->GetComponent<PlayerUnitController>();
            EXPECT_EQ(soldier->unitData.weapon, "Beretta92");
        }
    }
}

}  // namespace
}  // namespace game
