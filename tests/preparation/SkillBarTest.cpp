// The skill bar in the battle scene: the wall it follows, prices against in-battle gold, locks,
// cooldown overlays, the wave's end, automatic presses and the tutorial's battle.
#include <algorithm>

#include "engine/core/Audio.h"
#include "engine/ui/Image.h"
#include "game/battle/ui/InBattleMenuCanvas.h"
#include "game/battle/ui/TutorialLink.h"
#include "game/data/DataManager.h"
#include "tests/preparation/FrontlineFixture.h"

namespace game {
namespace {

// Plays the skill bar inside the whole battle scene, through button presses, saved values and
// passing time. A test first writes the saved values it needs, then enters the battle with
// ToBattle, fetches the bar and, where a press should buy something, starts a wave. Spending shows
// up as a negative battle->goldGained, use shows up in SkillReady and in the log, and the overlay
// images are read after frames have run. Prices are taken on entry and again on a resource update,
// so the order of saving, entering and updating matters.
class SkillBarTest : public testing::FrontlineFixture {
protected:
    // Searches the scene at the time of the call, so it is of use only after ToBattle. The tests
    // check the result before using it.
    InBattleMenuCanvas* Bar() { return Find<InBattleMenuCanvas>(); }
};

TEST_F(SkillBarTest, IsTheBattlesSkillBarAndShowsTheWall) {
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(static_cast<BattleSkillBar*>(bar), battle->SkillBar());
    EXPECT_EQ(TextOf(bar->defensiveWallLevel_text), "Level 1");
    EXPECT_EQ(TextOf(bar->defensiveWallHealth_current_text), "1000/1000");
    bar->UpdateDefensiveWall("250");
    EXPECT_EQ(TextOf(bar->defensiveWallHealth_current_text), "250/1000");
    EXPECT_FLOAT_EQ(bar->defensiveWallProgressBar->fillAmount, 0.25f);
    bar->UpdateDefensiveWall("-40");  // shown as it is; the bar stays empty
    EXPECT_EQ(TextOf(bar->defensiveWallHealth_current_text), "-40/1000");
    EXPECT_FLOAT_EQ(bar->defensiveWallProgressBar->fillAmount, 0.0f);
}

TEST_F(SkillBarTest, FollowsTheWallAndAnswersItsBlowsInBothAutomaticModesOnly) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    Frames(1);
    // The wall's text follows every change of its hit points, blows and repairs alike.
    battle->GiveDamageToBarrier(100);
    EXPECT_EQ(TextOf(bar->defensiveWallHealth_current_text), "900/1000");
    // And the blow is heard.
    std::vector<engine::AudioSource*> sources;
    scene->FindObjectsOfType(sources);
    EXPECT_TRUE(std::any_of(sources.begin(), sources.end(), [](engine::AudioSource* s) {
        return s->clip && s->IsPlaying() && s->clip->name.rfind("Stone Impact", 0) == 0;
    }));
    battle->RepairBarrier(40);
    EXPECT_EQ(TextOf(bar->defensiveWallHealth_current_text), "940/1000");
    struct Case {
        const char* name;
        AutoMode mode;
        bool skillAuto;
        bool repaired;
    };
    for (Case c : {Case{"manual", AutoMode::Manual, true, false},
                   Case{"automatic waves only", AutoMode::Auto, false, false},
                   Case{"automatic waves and skills", AutoMode::Auto, true, true}}) {
        SCOPED_TRACE(c.name);
        bar->InitializeSkills();  // every skill ready again
        battle->autoMode = c.mode;
        battle->isSkillAuto = c.skillAuto;
        const uint64_t since = engine::Log::NextIndex();
        battle->GiveDamageToBarrier(1);
        EXPECT_EQ(LoggedSince(since, "SkillUsed: EngineerLevelData"), c.repaired);
    }
}

TEST_F(SkillBarTest, APriceEqualToTheInBattleGoldIsAffordableAndLeavesNothing) {
    SetSaved("GoldCoin", "20");  // the repair costs 20 at level 1
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->repairSkillCost_Amount, 20);
    EXPECT_EQ(TextOf(bar->repairSkillCost), "20G");
    // No wave yet: nothing is bought.
    Press(bar->repairButton);
    EXPECT_EQ(battle->goldGained, 0);
    StartWave();
    Press(bar->repairButton);
    EXPECT_EQ(battle->goldGained, -20);  // spent against the stored gold
    // 20 at the start and -20 gained leave 0. A price equal to the gold is accepted; the
    // comparison must not demand more than the price.
    EXPECT_EQ(battle->InBattleGold(), 0);
    EXPECT_FALSE(bar->SkillReady(BattleSkill::Repair));
    // The grenade (10) is now beyond the in-battle gold.
    Press(bar->grenadeButton);
    EXPECT_EQ(battle->goldGained, -20);
    // A press refused for lack of gold must not start the cooldown, or the player would wait for a
    // skill never used.
    EXPECT_TRUE(bar->SkillReady(BattleSkill::Grenade));
    // A press while cooling down buys nothing.
    battle->goldGained = 100;
    // Gold is now well above the price of 20, so only the running cooldown can refuse this press.
    Press(bar->repairButton);
    EXPECT_EQ(battle->goldGained, 100);
}

TEST_F(SkillBarTest, TheOverlayEmptiesOverTheCooldownAndTheWaveEndReadiesEverySkill) {
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    StartWave();
    // An assertion, because the waits below are worked out from 15 seconds: 7.5 is half of it.
    ASSERT_FLOAT_EQ(bar->grenadeButtonCoolTime, 15.0f);  // GrenadeSkillData level 1
    Press(bar->grenadeButton);
    Frames(1);
    EXPECT_NEAR(bar->grenadeCooltimeImage->fillAmount, 1.0f, 0.01f);
    Seconds(7.5f);
    EXPECT_NEAR(bar->grenadeCooltimeImage->fillAmount, 0.5f, 0.01f);
    // At double speed the second half passes in half the real time.
    scene->GetTime().timeScale = 2.0f;
    // The remaining 7.5 game seconds take 3.75 real seconds at double speed; 3.76 goes just past
    // the end.
    Seconds(3.76f);
    EXPECT_NEAR(bar->grenadeCooltimeImage->fillAmount, 0.0f, 0.01f);
    EXPECT_TRUE(bar->SkillReady(BattleSkill::Grenade));
    // Back to normal speed, so the next wait of one second is also one second of cooldown.
    scene->GetTime().timeScale = 1.0f;
    // Used again, then the wave ends: ready at once whatever was left.
    Press(bar->grenadeButton);
    Press(bar->repairButton);
    Seconds(1.0f);
    // Confirms that the grenade is still cooling down. Without this the readiness after the wave
    // would prove nothing.
    EXPECT_FALSE(bar->SkillReady(BattleSkill::Grenade));
    GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Defeat);
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    // No frame has run since the transitions, so readiness must be restored by the change of state
    // and not by passing time.
    EXPECT_TRUE(bar->SkillReady(BattleSkill::Grenade));
    EXPECT_TRUE(bar->SkillReady(BattleSkill::Repair));
    EXPECT_FALSE(bar->buttonsActive);
    // The fill is read only after a frame, unlike the readiness above.
    Frames(1);
    EXPECT_FLOAT_EQ(bar->grenadeCooltimeImage->fillAmount, 0.0f);
}

TEST_F(SkillBarTest, SkillsNotBoughtAreLockedAndNotPressedAutomatically) {
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    StartWave();
    // Both automatic switches are on, so the silence of the locked skills comes from their locks
    // and not from automatic play being off.
    battle->autoMode = AutoMode::Auto;
    battle->isSkillAuto = true;
    struct Case {
        const char* name;
        engine::Button* button;
        engine::GameObject* lock;
        int32_t cost;
        // A pointer to the member function lets one loop call the automatic press belonging to
        // each skill.
        void (InBattleMenuCanvas::*automatic)();
    };
    const Case locked[] = {
        {"mortar", bar->mortarButton, bar->mortarLock, bar->mortarSkillCost_Amount,
         &InBattleMenuCanvas::Mortar_Auto},
        {"airstrike", bar->airstrikeButton, bar->airstrikeLock, bar->airstrikeSkillCost_Amount,
         &InBattleMenuCanvas::Airstrike_Auto},
        {"fence", bar->electricFenceButton, bar->electricFenceLock,
         bar->electricFenceSkillCost_Amount, &InBattleMenuCanvas::ElectricFence_Auto},
    };
    for (const Case& c : locked) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.button->IsInteractable());
        ASSERT_TRUE(c.lock);
        EXPECT_TRUE(c.lock->ActiveSelf());
        // An unbought skill has an amount of 0, which any gold would cover, so the price alone
        // cannot keep it from being used.
        EXPECT_EQ(c.cost, 0);
        // The log position is taken right before the call, so that only lines written by this
        // press are searched.
        uint64_t since = engine::Log::NextIndex();
        (bar->*c.automatic)();
        EXPECT_FALSE(LoggedSince(since, "SkillUsed"));
    }
    EXPECT_FALSE(bar->grenadeLock->ActiveSelf());
    uint64_t since = engine::Log::NextIndex();
    bar->Grenade_Auto();  // bought: pressed as a click would
    EXPECT_TRUE(LoggedSince(since, "SkillUsed: GrenadeSkillData"));
    // The price is 10 per soldier at level 1, so a single soldier makes it 10.
    EXPECT_EQ(battle->goldGained, -10);
}

// With both automatic modes on, a skill used by itself (or by its key) spends beyond the wave's
// winnings at most half of what winning the wave pays; a tap on its button, or a key with the
// automatic modes off, is not held.
TEST_F(SkillBarTest, AutomaticUseOverspendsTheWaveAtMostHalfOfWhatWinningItPays) {
    SetSaved("NextLevel", "4");  // a win pays 4 x 50 = 200: automatic use may overspend 100
    SetSaved("GoldCoin", "10000");
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    StartWave();
    ASSERT_EQ(bar->grenadeSkillCost_Amount, 10);
    struct Case {
        const char* name;
        AutoMode mode;
        bool skillAuto;
        bool tap;  // the button pressed, else the automatic call the soldiers and keys make
        int32_t gainedBefore;
        bool used;
    };
    const Case cases[] = {
        {"automatic, ending exactly at the bound", AutoMode::Auto, true, false, -90, true},
        {"automatic, one gold past the bound", AutoMode::Auto, true, false, -91, false},
        {"automatic, out of the wave's winnings", AutoMode::Auto, true, false, 300, true},
        {"a key with automatic skills off", AutoMode::Auto, false, false, -500, true},
        {"a tap with both automatic modes on", AutoMode::Auto, true, true, -500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->InitializeSkills();
        battle->autoMode = c.mode;
        battle->isSkillAuto = c.skillAuto;
        battle->goldGained = c.gainedBefore;
        const uint64_t since = engine::Log::NextIndex();
        if (c.tap) {
            Press(bar->grenadeButton);
        } else {
            bar->Grenade_Auto();
        }
        EXPECT_EQ(LoggedSince(since, "SkillUsed: GrenadeSkillData"), c.used);
        EXPECT_EQ(battle->goldGained, c.used ? c.gainedBefore - 10 : c.gainedBefore);
    }
}

TEST_F(SkillBarTest, TheGrenadesPriceGrowsWithTheSoldiersOnTheNextResourceUpdate) {
    SetSaved("UnitUnlocked", "8");
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(TextOf(bar->grenadeSkillCost), "80G");  // 10 per soldier at level 1
    SetSaved("UnitUnlocked", "9");
    // Saving the new count does not touch the label. It stays at 8 x 10 = 80 until the update
    // event makes the bar read the count again, giving 90.
    EXPECT_EQ(TextOf(bar->grenadeSkillCost), "80G");
    battle->ResourceUpdateEvent_Invoke();
    EXPECT_EQ(TextOf(bar->grenadeSkillCost), "90G");
    EXPECT_EQ(bar->grenadeSkillCost_Amount, 90);
}

TEST_F(SkillBarTest, TheTutorialsBattleUsesTheMortarAndAirstrikeAtRowTwentyForNothing) {
    SetSaved("TutorialIndex",
             std::to_string(static_cast<int>(TutorialState::Tutorial_DefensiveWall_Enter)));
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->mortarLock->ActiveSelf());
    EXPECT_FALSE(bar->airstrikeLock->ActiveSelf());
    EXPECT_EQ(bar->mortarSkillCost_Amount, 0);
    EXPECT_EQ(bar->airstrikeSkillCost_Amount, 0);
    ASSERT_TRUE(battle->dataManager);
    const MortarSkillData* row20 = battle->dataManager->mortarSkillDataMapping.Find("20");
    ASSERT_TRUE(row20);
    // The expected value is read from the loaded table, so editing row 20 does not break the test
    // as long as the cell stays a number; std::stof throws otherwise.
    EXPECT_FLOAT_EQ(bar->mortarButtonCooltime, std::stof(row20->cooldown));
    // The fence has no such exception.
    EXPECT_TRUE(bar->electricFenceLock->ActiveSelf());
}

// What the mortar and airstrike cost texts say in a battle entered at a tutorial step.
struct CostTextCase {
    TutorialState stored;
    const char* mortar;
    const char* airstrike;
};

// Googletest finds this function through the namespace of its argument, so it must stay beside
// CostTextCase. Failures then show the step's name instead of the raw bytes of the struct.
void PrintTo(const CostTextCase& c, std::ostream* os) {
    *os << engine::NameOf(c.stored);
}

// Inherits the scene helpers from SkillBarTest and adds the parameter, which TEST_P needs for
// GetParam.
class SkillBarCostTextTest : public SkillBarTest,
                             public ::testing::WithParamInterface<CostTextCase> {};

TEST_P(SkillBarCostTextTest, SayTheTutorialsSkillsAreFreeAndTheOthersShowPriceOrDash) {
    const CostTextCase& c = GetParam();
    SetSaved("TutorialIndex", std::to_string(static_cast<int>(c.stored)));
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(TextOf(bar->mortarSkillCost), c.mortar);
    EXPECT_EQ(TextOf(bar->airstrikeSkillCost), c.airstrike);
    // The fence and the grenade are the same in each case, which shows that the tutorial step
    // affects only the other two texts.
    EXPECT_EQ(TextOf(bar->electricFenceSkillCost), "-");
    EXPECT_EQ(TextOf(bar->grenadeSkillCost), "10G");
    // A resource update reads the prices again and keeps the same texts.
    battle->ResourceUpdateEvent_Invoke();
    EXPECT_EQ(TextOf(bar->mortarSkillCost), c.mortar);
    EXPECT_EQ(TextOf(bar->airstrikeSkillCost), c.airstrike);
    // The amount is 0 both for a lent skill and for one not bought, so the text and the lock are
    // what tell them apart.
    EXPECT_EQ(bar->mortarSkillCost_Amount, 0);
    EXPECT_EQ(bar->airstrikeSkillCost_Amount, 0);
}

INSTANTIATE_TEST_SUITE_P(TutorialSteps, SkillBarCostTextTest,
                         ::testing::Values(
                             // The first battle: lent, used for nothing, and the player reads that.
                             CostTextCase{TutorialState::Tutorial_DefensiveWall_Enter, "Free",
                                          "Free"},
                             // Any other battle: not bought, so the dash beside the lock.
                             CostTextCase{TutorialState::Tutorial_Finished, "-", "-"},
                             CostTextCase{TutorialState::Tutorial_Welcome, "-", "-"}),
                         [](const ::testing::TestParamInfo<CostTextCase>& info) {
                             // The step's name becomes part of the test's name. Those names must
                             // be unique, so two cases may not use the same step.
                             return std::string(engine::NameOf(info.param.stored));
                         });

TEST_F(SkillBarTest, TheTutorialsLentSkillsChargeNothingWhenPressed) {
    SetSaved("TutorialIndex",
             std::to_string(static_cast<int>(TutorialState::Tutorial_DefensiveWall_Enter)));
    // With no gold at all, a press that succeeds must really have cost nothing.
    SetSaved("GoldCoin", "0");
    ASSERT_TRUE(ToBattle());
    InBattleMenuCanvas* bar = Bar();
    ASSERT_TRUE(bar);
    StartWave();
    // The skill step lights and frees them.
    TutorialLink::MoveTo(TutorialState::Tutorial_DefensiveWall_InBattle_2);
    ASSERT_EQ(TutorialLink::Current(), TutorialState::Tutorial_DefensiveWall_InBattle_2);
    ASSERT_TRUE(bar->mortarButton->IsInteractable());
    for (engine::Button* button : {bar->mortarButton, bar->airstrikeButton}) {
        uint64_t since = engine::Log::NextIndex();
        Press(button);
        // Both checks are needed: unchanged gold alone would also fit a press that was refused.
        EXPECT_TRUE(LoggedSince(since, "SkillUsed"));
        EXPECT_EQ(battle->goldGained, 0);
    }
    // A free use still starts the cooldown.
    EXPECT_FALSE(bar->SkillReady(BattleSkill::Mortar));
    EXPECT_FALSE(bar->SkillReady(BattleSkill::Airstrike));
    // The text must still read Free at this later step and after a use.
    EXPECT_EQ(TextOf(bar->mortarSkillCost), "Free");
}

}  // namespace
}  // namespace game
