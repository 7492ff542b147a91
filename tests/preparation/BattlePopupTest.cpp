// The battle's end popups: the victory's reward paid once, by a press or by itself after three
// seconds; the defeat's return without reward, saying why the wave was lost; each with its sting;
// a popup whose wave end is already over.
#include "engine/core/Audio.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/ui/BattleEndDefeatedPopupCanvas.h"
#include "game/battle/ui/BattleEndVictoryPopupCanvas.h"
#include "game/battle/ui/BattleStartPopupCanvas.h"
#include "game/battle/ui/ForceEndBattlePopupCanvas.h"
#include "game/battle/ui/InBattleTopCanvas.h"
#include "tests/preparation/FrontlineFixture.h"

namespace game {
namespace {

class BattlePopupTest : public testing::FrontlineFixture {
protected:
    // Wins the running wave as its last kill does (NextLevel is raised on the way).
    void Win() {
        GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Victory);
        Frames(1);
    }
};

TEST_F(BattlePopupTest, WinningLevelSevenPaysThreeHundredFiftyGoldAndAGemOnce) {
    SetSaved("NextLevel", "7");
    SetSaved("GoldCoin", "1000");
    SetSaved("Gem", "3");
    ASSERT_TRUE(ToBattle());
    StartWave();
    battle->goldGained = 40;  // won during the wave, banked on the way back
    Win();
    EXPECT_EQ(Saved("NextLevel"), "8");
    auto* popup = Find<BattleEndVictoryPopupCanvas>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->currentLevel, "7");
    EXPECT_EQ(TextOf(popup->goldText), "+ 350");  // 7 x the shipped multiplier 50
    EXPECT_EQ(TextOf(popup->gemText), "+ 1");
    Press(popup->confirmButton);
    popup->ConfirmButton_Clicked();  // a second press in the same frame pays nothing more
    EXPECT_EQ(Saved("GoldCoin"), "1390");
    EXPECT_EQ(Saved("Gem"), "4");
    EXPECT_TRUE(battle->wonPreviousBattle);
    EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, SceneState::Frontline);
    Seconds(3.5f);  // its own confirmation, had it still been waiting, would have paid again
    EXPECT_EQ(Saved("GoldCoin"), "1390");
    EXPECT_FALSE(Find<BattleEndVictoryPopupCanvas>());
}

TEST_F(BattlePopupTest, TheEndPopupsConfirmThemselvesAfterThreeSecondsOfGameTime) {
    struct Case {
        const char* name;
        SceneState end;
        bool reward;
    };
    for (Case c : {Case{"victory", SceneState::BattleEnd_Victory, true},
                   Case{"defeat", SceneState::BattleEnd_Defeat, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetSaved("GoldCoin", "500");
        SetSaved("Gem", "0");
        ASSERT_TRUE(ToBattle());
        StartWave();
        GameSceneManager::Instance()->SceneTransition(c.end);
        Seconds(2.8f);
        EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, c.end);
        Seconds(0.4f);
        EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, SceneState::Frontline);
        EXPECT_EQ(battle->wonPreviousBattle, c.reward);
        EXPECT_EQ(Saved("Gem"), c.reward ? "1" : "0");
        EXPECT_EQ(Saved("GoldCoin"), c.reward ? "550" : "500");  // level 1 won: 1 x 50
        EXPECT_FALSE(Find<BattleEndVictoryPopupCanvas>());
        EXPECT_FALSE(Find<BattleEndDefeatedPopupCanvas>());
    }
}

TEST_F(BattlePopupTest, ALostWaveSaysWhyAndBothEndsHaveTheirSting) {
    struct Case {
        const char* name;
        WaveLoss loss;
        const char* title;
    };
    const Case cases[] = {
        {"the wall falls", WaveLoss::WallFallen, "The wall has fallen"},
        {"given up", WaveLoss::GivenUp, "Wave given up"},
        {"stalled", WaveLoss::Stalled, "The horde was out of reach"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(ToBattle());
        StartWave();
        switch (c.loss) {
            case WaveLoss::WallFallen:
                battle->GiveDamageToBarrier(battle->Wall().Max());
                break;
            case WaveLoss::GivenUp: {
                Find<InBattleTopCanvas>()->ForceEnd();
                Frames(1);
                auto* ask = Find<ForceEndBattlePopupCanvas>();
                ASSERT_TRUE(ask);
                Press(ask->confirmButton);
                break;
            }
            case WaveLoss::Stalled:
                battle->LoseWave(WaveLoss::Stalled);  // the standstill itself: WaveTest
                break;
        }
        Frames(2);
        EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, SceneState::BattleEnd_Defeat);
        auto* popup = Find<BattleEndDefeatedPopupCanvas>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(TextOf(popup->titleText), c.title);
        EXPECT_TRUE(Playing("Defeat_01"));
    }
    // The next wave lost at the wall says so again.
    Seconds(3.5f);
    StartWave();
    battle->GiveDamageToBarrier(battle->Wall().Max());
    Frames(2);
    ASSERT_TRUE(Find<BattleEndDefeatedPopupCanvas>());
    EXPECT_EQ(TextOf(Find<BattleEndDefeatedPopupCanvas>()->titleText), "The wall has fallen");
    // A victory has its own.
    Seconds(3.5f);
    StartWave();
    Win();
    Frames(1);
    EXPECT_TRUE(Playing("Victory_01"));
}

TEST_F(BattlePopupTest, AWonWaveLeftAnotherWayIsPaidOnceByTheWavesEndNotByThePopup) {
    SetSaved("GoldCoin", "500");
    SetSaved("Gem", "0");
    ASSERT_TRUE(ToBattle());
    StartWave();
    Win();
    ASSERT_TRUE(Find<BattleEndVictoryPopupCanvas>());
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);  // left another way
    // The reward is the battle's: the wave's end paid it, with the popup still waiting.
    EXPECT_EQ(Saved("GoldCoin"), "550");
    EXPECT_EQ(Saved("Gem"), "1");
    StartWave();
    Seconds(3.5f);
    EXPECT_FALSE(Find<BattleEndVictoryPopupCanvas>());
    EXPECT_EQ(Saved("GoldCoin"), "550");  // and the popup, closing, paid nothing more
    EXPECT_EQ(Saved("Gem"), "1");
    EXPECT_EQ(battle->CurrentState(), GameModeState::Campaign);  // the next wave was left alone
}

TEST_F(BattlePopupTest, TheWavesEndCapsItsSumsAndNeverPaysANegativeReward) {
    struct Case {
        const char* name;
        const char* level;
        const char* gold;
        int32_t won;
        bool victory;
        const char* levelAfter;
        const char* goldAfter;
    };
    const Case cases[] = {
        // Once saved as "-2147483614".
        {"a wave's gold past the cap", "3", "2147483640", 34, false, "3", "2147483647"},
        // Once saved as a figure above the cap that the game's readers refused.
        {"a victory at level 30 past the cap", "30", "2147483000", 0, true, "31", "2147483647"},
        // Once saved as "-2147483648".
        {"a victory at the last level", "2147483647", "100", 0, true, "2147483647", "2147483647"},
        {"a victory at level 0", "0", "100", 0, true, "2", "150"},
        {"a victory at a negative level", "-4", "100", 0, true, "2", "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSaved("NextLevel", c.level);
        SetSaved("GoldCoin", c.gold);
        SetSaved("Gem", "0");
        ASSERT_TRUE(ToBattle());
        StartWave();
        battle->EarnWaveGold(c.won);
        Frames(1);
        // A level below 1 brings no creatures: the wave is won at once, by itself.
        GameSceneManager* scenes = GameSceneManager::Instance();
        if (scenes->currentSceneState != SceneState::BattleEnd_Victory) {
            scenes->SceneTransition(c.victory ? SceneState::BattleEnd_Victory
                                              : SceneState::BattleEnd_Defeat);
            Frames(1);
        }
        GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
        EXPECT_EQ(Saved("NextLevel"), c.levelAfter);
        EXPECT_EQ(Saved("GoldCoin"), c.goldAfter);
        EXPECT_EQ(Saved("Gem"), c.victory ? "1" : "0");
        TearDown();
        SetUp();
    }
}

TEST_F(BattlePopupTest, ANegativeStoredGoldIsNeitherSpentNorBanked) {
    SetSaved("GoldCoin", "-5");
    ASSERT_TRUE(ToBattle());
    StartWave();
    EXPECT_EQ(battle->GetStartGold(), 0);
    EXPECT_FALSE(battle->PayWaveGold(1));
    battle->EarnWaveGold(30);
    GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Defeat);
    Frames(1);
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    EXPECT_EQ(Saved("GoldCoin"), "-5");  // refused by name, nothing written
    EXPECT_TRUE(engine::Log::Contains("GoldCoin \"-5\"", engine::LogLevel::Error));
}

TEST_F(BattlePopupTest, TheWaveBannerShowsTheLevelFadesAndGoes) {
    SetSaved("NextLevel", "4");
    ASSERT_TRUE(ToBattle());
    auto* top = Find<InBattleTopCanvas>();
    ASSERT_TRUE(top);
    Press(top->startWaveButton);
    Frames(1);
    auto* banner = Find<BattleStartPopupCanvas>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(TextOf(banner->nextWaveText), "Wave 4");
    Seconds(2.3f);
    ASSERT_TRUE(Find<BattleStartPopupCanvas>());
    EXPECT_LT(banner->canvasGroup->alpha, 0.7f);
    EXPECT_GT(banner->canvasGroup->alpha, 0.3f);
    Seconds(0.6f);
    EXPECT_FALSE(Find<BattleStartPopupCanvas>());
    EXPECT_EQ(BattleStartPopupCanvas::AnnouncementOf("x Dialogue_Wave_ZombieHorde y"),
              "Dialogue_Wave_ZombieHorde");
    EXPECT_EQ(BattleStartPopupCanvas::AnnouncementOf(""), "");
}

}  // namespace
}  // namespace game
