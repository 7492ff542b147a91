// The scene state machine: the transition table's edge cases, notifications and their side
// effects, and failures that must leave the state as it was.
#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/SaveHealth.h"
#include "game/frontend/AdmobManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/FakeAdNetwork.h"

namespace game {
namespace {

using S = SceneState;
using Slot = GameSceneManager::Slot;

// Both keys are saved before Boot so that the managers start from known progress: level 1 and
// already registered, which keeps the registration popup out of the other tests. Every test starts
// in Login.
class SceneFlowTest : public testing::GameFixture {
protected:
    GameSceneManager* gsm = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        SetSaved("NextLevel", "1");
        SetSaved("Registered", "1");
        Boot();
        gsm = GameSceneManager::Instance();
        ASSERT_TRUE(gsm);
        ASSERT_EQ(gsm->currentSceneState, S::Login);
    }
    // Requests a transition and then lets its loads finish. Tests that need the state at the
    // moment of the request call SceneTransition directly.
    void Go(S state) {
        gsm->SceneTransition(state);
        Frames(2);  // group loads complete in a later frame
    }
    // Front-line battle scene, as a player reaches it.
    void ToBattle() {
        // Each step depends on the state before it, so the battle scene is reached through both
        // menus. A failed assertion here leaves only this helper, not the test that called it.
        Go(S::MainMenu);
        Go(S::Frontline_Menu);
        Go(S::Frontline);
        ASSERT_EQ(gsm->currentSceneState, S::Frontline);
        ASSERT_TRUE(gsm->Current(Slot::frontline));
    }
    engine::AudioSource* Music() {
        ObjectPooler* pooler = ObjectPooler::Instance();
        // Uses find, so asking for the music adds no entry when the pool is absent; the caller
        // then gets null.
        auto it = pooler->poolDictionary.find(ObjectTag::BG_Audio);
        return it == pooler->poolDictionary.end()
                   ? nullptr
                   : it->second.front()->GetComponent<engine::AudioSource>();
    }
};

TEST_F(SceneFlowTest, StartReachesTheTitleScreenWithItsMusic) {
    EXPECT_TRUE(gsm->Current(Slot::login_canvas));
    ASSERT_TRUE(Music());
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_EQ(Music()->clip->name, "BG_Audio");
}

TEST_F(SceneFlowTest, MainMenuFromAStateWithoutARowOnlyRecordsTheState) {
    for (S from : {S::Tutorial, S::Intro, S::Mine3D, S::BarrackManager}) {
        // Writing the state directly puts the machine there without loading what belongs to it.
        // The object and handler counts must then stay the same, which shows that MainMenu loaded
        // and released nothing.
        gsm->currentSceneState = from;
        size_t objects = scene->ObjectCount();
        size_t held = AddressableManager::Instance()->sceneObjectHandlers.size();
        gsm->SceneTransition(S::MainMenu);
        Frames(2);
        EXPECT_EQ(gsm->currentSceneState, S::MainMenu) << NameOf(from);
        EXPECT_EQ(scene->ObjectCount(), objects) << NameOf(from);
        EXPECT_EQ(AddressableManager::Instance()->sceneObjectHandlers.size(), held);
    }
}

TEST_F(SceneFlowTest, VictoryRaisesNextLevelOnlyWhileTheBattleListens) {
    // The front line without its battle scene: nothing listens to the wave's end.
    Go(S::MainMenu);
    Go(S::Frontline_Menu);
    // Setting the state by hand skips loading the battle scene and with it the listeners. Victory
    // therefore leaves NextLevel at 1.
    gsm->currentSceneState = S::Frontline;
    Go(S::StartWave);
    Go(S::BattleEnd_Victory);
    EXPECT_EQ(Saved("NextLevel"), "1");

    int raised = 0;
    // With a listener in place the same victory turns 10 into 11 and calls it exactly once. The
    // test's address serves as the key for removing the subscription, which must happen before the
    // captured local goes out of scope.
    gsm->waveEndVictoryEvent.Subscribe(this, [&] { ++raised; });
    SetSaved("NextLevel", "10");
    Go(S::Frontline);
    Go(S::StartWave);
    Go(S::BattleEnd_Victory);
    EXPECT_EQ(Saved("NextLevel"), "11");
    EXPECT_EQ(raised, 1);
    gsm->waveEndVictoryEvent.Unsubscribe(this);
}

TEST_F(SceneFlowTest, AWaveEndsOnce) {
    // A kill after the last one, or the wall falling after the victory, must not end the wave a
    // second time: the level goes up once and one wave-end is told.
    struct Case {
        SceneState first, second;
        const char* level;  // NextLevel afterwards, from 10
    };
    const Case cases[] = {{S::BattleEnd_Victory, S::BattleEnd_Victory, "11"},
                          {S::BattleEnd_Victory, S::BattleEnd_Defeat, "11"},
                          {S::BattleEnd_Defeat, S::BattleEnd_Victory, "10"},
                          {S::BattleEnd_Defeat, S::BattleEnd_Defeat, "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.first)) + " then " + std::string(NameOf(c.second)));
        SetSaved("NextLevel", "10");
        if (gsm->currentSceneState != S::Frontline) ToBattle();
        int ends = 0;
        gsm->waveEndVictoryEvent.Subscribe(this, [&] { ++ends; });
        gsm->waveEndDefeatedEvent.Subscribe(this, [&] { ++ends; });
        Go(S::StartWave);
        Go(c.first);
        Go(c.second);
        EXPECT_EQ(gsm->currentSceneState, c.first);
        EXPECT_EQ(Saved("NextLevel"), c.level);
        EXPECT_EQ(ends, 1);
        gsm->waveEndVictoryEvent.Unsubscribe(this);
        gsm->waveEndDefeatedEvent.Unsubscribe(this);
        Go(S::Frontline);
    }
}

TEST_F(SceneFlowTest, LeavingTheBattleShowsAnInterstitialAboveLevelTen) {
    struct Case {
        const char* level;
        int adType;
        int shown;
    };
    // A network whose interstitial is always loaded.
    testing::FakeAdNetwork network;
    AdmobManager* ads = AdmobManager::Instance();
    engine::Services::Get().ads = &network;
    ads->interstitialAdUnitId = "b0a17e5d5eed0002";
    ads->Start();
    network.FinishInitialise();
    for (Case c : {Case{"10", 2, 0}, Case{"11", 2, 1}, Case{"11", 1, 0}}) {
        network.ready.insert({engine::AdFormat::Interstitial, ads->interstitialAdUnitId});
        ads->adType = c.adType;
        ads->interstitialShown = 0;
        SetSaved("NextLevel", c.level);
        if (gsm->currentSceneState != S::Frontline) ToBattle();
        Go(S::Frontline_Menu);
        EXPECT_EQ(ads->interstitialShown, c.shown) << c.level << " ad type " << c.adType;
        EXPECT_TRUE(gsm->Current(Slot::frontline_menu));
        EXPECT_FALSE(gsm->Current(Slot::frontline));
        Go(S::Frontline);
    }
    ads->OnDestroy();
    engine::Services::Get().ads = nullptr;
}

// Whatever the stored level holds, a victory is shown and the battle can be left; the level is
// left as it is and the player is told which value cannot be read.
TEST_F(SceneFlowTest, AnUnreadableLevelNeverClosesTheWayBack) {
    for (const char* stored : {"x", "", "99999999999", "1.5"}) {
        SCOPED_TRACE(stored);
        SaveHealth::Current().Reset();
        SetSaved("NextLevel", stored);
        AdmobManager::Instance()->adType = 2;  // leaving the battle reads the level
        if (gsm->currentSceneState != S::Frontline) ToBattle();
        int victories = 0;
        gsm->waveEndVictoryEvent.Subscribe(this, [&] { ++victories; });
        Go(S::StartWave);
        Go(S::BattleEnd_Victory);
        EXPECT_EQ(gsm->currentSceneState, S::BattleEnd_Victory);
        EXPECT_EQ(victories, 1);
        gsm->waveEndVictoryEvent.Unsubscribe(this);
        Go(S::Frontline);
        Go(S::Frontline_Menu);
        EXPECT_EQ(gsm->currentSceneState, S::Frontline_Menu);
        EXPECT_TRUE(gsm->Current(Slot::frontline_menu));
        EXPECT_FALSE(gsm->Current(Slot::frontline));
        EXPECT_EQ(Saved("NextLevel"), stored);
        const auto& told = SaveHealth::Current().UnreadableValues();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].key, "NextLevel");
        EXPECT_EQ(told[0].value, stored);
        Go(S::Frontline);
    }
}

TEST_F(SceneFlowTest, ReturningFromAWavePlaysCampMusicOnlyWhenSomethingListens) {
    // The front line without its battle scene: nothing listens to the wave's end.
    Go(S::MainMenu);
    Go(S::Frontline_Menu);
    gsm->currentSceneState = S::Frontline;
    Go(S::StartWave);
    EXPECT_EQ(Music()->clip->name, "BG_InBattle_Audio");  // a wave start always plays it
    Go(S::BattleEnd_Defeat);
    Go(S::Frontline);
    EXPECT_EQ(Music()->clip->name, "BG_InBattle_Audio");

    // The battle scene listens, and so does this test.
    gsm->currentSceneState = S::Frontline_Menu;
    Go(S::Frontline);
    ASSERT_TRUE(gsm->Current(Slot::frontline));
    int ended = 0;
    gsm->waveEndEvent.Subscribe(this, [&] { ++ended; });
    Go(S::StartWave);
    Go(S::BattleEnd_Defeat);
    Go(S::Frontline);
    // Defeat and the return to the front line together raise the event once, not once for each
    // transition.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Music()->clip->name, "BG_Audio");
    gsm->waveEndEvent.Unsubscribe(this);
}

TEST_F(SceneFlowTest, MainMenuShowsTheRegistrationPopupOnlyBeforeRegistering) {
    struct Case {
        const char* registered;
        bool popup;
    };
    for (Case c : {Case{"0", true}, Case{"1", false}}) {
        SetSaved("Registered", c.registered);
        Go(S::MainMenu);
        bool found = false;
        scene->ForEachObject([&](engine::GameObject& o) { found |= o.name == "Popup_Register"; },
                             true);
        EXPECT_EQ(found, c.popup) << "Registered " << c.registered;
        // The popup is removed after each row, or the second row would find the one left by the
        // first. Going back to Login lets the next row enter the main menu again.
        scene->ForEachObject(
            [&](engine::GameObject& o) {
                if (o.name == "Popup_Register") scene->Destroy(&o);
            },
            true);
        Go(S::Login);
    }
}

TEST_F(SceneFlowTest, MissingSceneAssetStopsTheTransitionAndKeepsTheState) {
    Go(S::MainMenu);
    Go(S::Frontline_Menu);
    uint64_t since = engine::Log::NextIndex();
    // Only the asset's name is broken; the route through the table stays valid. The state is
    // checked without running a frame, since the transition has to stop during the call itself.
    gsm->slotNames[static_cast<size_t>(Slot::frontline)] = "NoSuchScene";
    gsm->SceneTransition(S::Frontline);
    EXPECT_EQ(gsm->currentSceneState, S::Frontline_Menu);
    EXPECT_TRUE(engine::Log::Contains("NoSuchSceneis NuLL", since));
}

TEST_F(SceneFlowTest, TheMineMenusWayToTheFarmLetsTheMineGo) {
    Go(S::MainMenu);
    Go(S::Mine);
    ASSERT_EQ(gsm->currentSceneState, S::Mine);
    // The mine menu's farm button: the mine's group is released on the way to the farm...
    Go(S::Farm);
    EXPECT_EQ(gsm->currentSceneState, S::Farm);
    Go(S::MainMenu);
    ASSERT_EQ(gsm->currentSceneState, S::MainMenu);
    // ...so a later visit to the mine loads it again.
    Go(S::Mine);
    EXPECT_EQ(gsm->currentSceneState, S::Mine);
}

TEST_F(SceneFlowTest, LoadingAGroupThatIsStillHeldStopsTheTransition) {
    Go(S::MainMenu);
    Go(S::Farm);
    ASSERT_EQ(gsm->currentSceneState, S::Farm);
    // As if the farm had been left without letting its group go.
    gsm->currentSceneState = S::MainMenu;
    gsm->SceneTransition(S::Farm);
    EXPECT_EQ(gsm->currentSceneState, S::MainMenu);
}

// After quitting, Instance gives null although the manager is still in the scene. Resetting lifts
// that block, and the lookup finds the same object again without creating a second one.
TEST_F(SceneFlowTest, InstanceAfterQuitGivesNothingAndWarns) {
    uint64_t since = engine::Log::NextIndex();
    SingletonRegistry::ApplicationQuit();
    EXPECT_EQ(GameSceneManager::Instance(), nullptr);
    EXPECT_TRUE(engine::Log::Contains(
        "[Singleton] Instance 'GameSceneManager' already destroyed. Returning null.",
        engine::LogLevel::Warning, since));
    SingletonRegistry::ResetForNewRun();
    EXPECT_EQ(GameSceneManager::Instance(), gsm);  // found again in the scene
}

}  // namespace
}  // namespace game
