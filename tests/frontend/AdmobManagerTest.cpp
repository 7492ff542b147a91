// The ad manager against a network that reports only what the test tells it: no call at all with
// an ad type other than 2, the keep-loaded routine and the back-off after failed loads and
// displays, and the reward: exactly what the panel offered, once, in one commit, capped, and paid
// whatever became of the screen that asked.
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/data/DataManager.h"
#include "game/frontend/AdRules.h"
#include "game/frontend/AdmobManager.h"
#include "tests/support/FakeAdNetwork.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using engine::AdFormat;

TEST(AdRules, TheRetryWaitDoublesFromTwoSecondsUpToSixtyFour) {
    const std::pair<int32_t, double> cases[] = {{0, 2},  {1, 2},  {2, 4},  {3, 8},  {4, 16},
                                                {5, 32}, {6, 64}, {7, 64}, {50, 64}};
    for (auto [failures, seconds] : cases) {
        EXPECT_EQ(AdRetryDelaySeconds(failures), seconds) << failures << " failures";
    }
}

class AdmobManagerTest : public testing::HeadlessGameTest {
protected:
    // The manager scene with the ad manager's type set, on the fake network, with the balances.
    void BootWithAdType(int adType, const std::string& gold = "30000",
                        const std::string& gem = "20", const std::string& grain = "800") {
        MakeFolder("ads");
        std::ifstream in(std::string(BULWARK_SHIPPED_CONTENT) + "/templates/Managers.json");
        std::stringstream managers;
        managers << in.rdbuf();
        std::string text = managers.str();
        const std::string type = "\"type\": \"AdmobManager\",";
        ASSERT_NE(text.find(type), std::string::npos);
        text.replace(text.find(type), type.size(),
                     type + " \"adType\": " + std::to_string(adType) + ",");
        Overlay("templates/Managers.json", text);
        StartGame({});
        engine::Services::Get().ads = &network;
        SetSaved("GoldCoin", gold);
        SetSaved("Gem", gem);
        SetSaved("Grain", grain);
        LoadManagers();
        ads = AdmobManager::Instance();
        ASSERT_TRUE(ads);
        ASSERT_EQ(ads->adType, adType);
    }
    // Starts the network and runs the frame in which the keep-loaded routine first asks.
    void Initialise() {
        network.FinishInitialise();
        Frames(1);
    }
    const std::string& RewardedUnit() const { return ads->rewardedAdUnitId; }
    const std::string& InterstitialUnit() const { return ads->interstitialAdUnitId; }
    int Loads(AdFormat format) const { return network.Count("Load", format); }

    testing::FakeAdNetwork network;
    AdmobManager* ads = nullptr;
};

TEST_F(AdmobManagerTest, StartsTheNetworkWithItsKeyAndTheFixedUserId) {
    BootWithAdType(2);
    ASSERT_GE(network.calls.size(), 3u);
    EXPECT_EQ(network.calls[0].what, "SetSdkKey");
    EXPECT_EQ(network.calls[0].unit.size(), 86u);
    EXPECT_EQ(network.calls[1].what, "SetUserId");
    EXPECT_EQ(network.calls[1].unit, "USER_ID");
    EXPECT_EQ(network.calls[2].what, "Initialise");
    // Nothing is loaded before the network says it has started.
    EXPECT_EQ(network.calls.size(), 3u);
    Initialise();
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    EXPECT_EQ(RewardedUnit().size(), 16u);
    EXPECT_EQ(InterstitialUnit().size(), 16u);
}

TEST_F(AdmobManagerTest, AnAdTypeOtherThanTwoNeverCallsTheNetwork) {
    for (int adType : {0, 1, 3}) {
        SCOPED_TRACE(adType);
        network = testing::FakeAdNetwork{};
        BootWithAdType(adType);
        // Even a network that claims to have both ads ready is left alone.
        network.ready.insert({AdFormat::Rewarded, RewardedUnit()});
        network.ready.insert({AdFormat::Interstitial, InterstitialUnit()});
        network.FinishInitialise();
        Seconds(25);
        EXPECT_FALSE(ads->IsRewardedReady());
        EXPECT_FALSE(ads->IsInterstitialReady());
        ads->LoadRewarded();
        ads->LoadInterstitialAd();
        ads->ShowRewarded(HireMode::Mine, 1500, 5, 0);
        ads->ShowInterstitialAd();
        SetSaved("NextLevel", "12");
        ads->BattleLeft();
        network.ReportReward(RewardedUnit(), {"Coins", 1});
        Frames(2);
        EXPECT_TRUE(network.calls.empty()) << network.calls.front().what;
        EXPECT_EQ(ads->networkCalls, 0);
        EXPECT_EQ(Saved("GoldCoin"), "30000");
        TearDown();
    }
}

TEST_F(AdmobManagerTest, AFailedLoadIsRetriedByTheBackOffAloneAndASuccessResetsIt) {
    BootWithAdType(2);
    Initialise();
    // The third failure in a row waits 8 s, from the sixth on 64 s; the keep-loaded routine
    // (every 10 s) asks nothing while a retry waits.
    const double waits[] = {2, 4, 8, 16, 32, 64, 64};
    int loads = 1;
    for (double wait : waits) {
        network.ReportLoadFailed(AdFormat::Rewarded, RewardedUnit());
        EXPECT_EQ(ads->RewardedLoader().retryDelay, wait);
        Seconds(static_cast<float>(wait) - 0.1f);
        EXPECT_EQ(Loads(AdFormat::Rewarded), loads) << "asked before the " << wait << " s wait";
        Seconds(0.2f);
        EXPECT_EQ(Loads(AdFormat::Rewarded), ++loads) << "not asked after " << wait << " s";
    }
    EXPECT_EQ(ads->RewardedLoader().retryAttempt, 7);
    EXPECT_TRUE(
        engine::Log::Contains("Rewarded ad failed to load (no fill), 3 in a row: next "
                              "try in 8 s"));
    network.ReportLoaded(AdFormat::Rewarded, RewardedUnit());
    EXPECT_EQ(ads->RewardedLoader().retryAttempt, 0);
    EXPECT_TRUE(ads->IsRewardedReady());
    network.ready.clear();
    network.ReportLoadFailed(AdFormat::Rewarded, RewardedUnit());
    EXPECT_EQ(ads->RewardedLoader().retryDelay, 2);
    // The interstitial's load was never answered: in all that time it was asked for once.
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    EXPECT_EQ(ads->InterstitialLoader().retryAttempt, 0);
}

TEST_F(AdmobManagerTest, AnAnsweredAdIsKeptLoadedEveryTenSeconds) {
    BootWithAdType(2);
    Initialise();
    network.ReportLoaded(AdFormat::Interstitial, InterstitialUnit());
    network.ReportLoaded(AdFormat::Rewarded, RewardedUnit());
    ads->ShowInterstitialAd();  // shown and used up
    EXPECT_EQ(network.Count("Show", AdFormat::Interstitial), 1);
    EXPECT_EQ(ads->interstitialShown, 1);
    Seconds(9.8f);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    Seconds(0.4f);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1) << "a loaded ad is not asked for again";
}

TEST_F(AdmobManagerTest, AFailedDisplayReloadsThroughTheSameBackOff) {
    BootWithAdType(2);
    Initialise();
    network.ReportLoaded(AdFormat::Rewarded, RewardedUnit());
    ads->ShowRewarded(HireMode::Mine, 1500, 5, 0);
    ASSERT_EQ(network.Count("Show", AdFormat::Rewarded), 1);
    network.ReportDisplayFailed(AdFormat::Rewarded, RewardedUnit());
    Frames(1);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1) << "not at once";
    EXPECT_EQ(ads->RewardedLoader().retryAttempt, 1);
    Seconds(2.1f);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
    EXPECT_EQ(Saved("GoldCoin"), "30000");
}

TEST_F(AdmobManagerTest, NothingIsShownOrPromisedWhileNoAdIsReady) {
    BootWithAdType(2);
    Initialise();
    ads->ShowRewarded(HireMode::Mine, 1500, 5, 0);
    ads->ShowInterstitialAd();
    EXPECT_EQ(network.Count("Show", AdFormat::Rewarded), 0);
    EXPECT_EQ(network.Count("Show", AdFormat::Interstitial), 0);
    EXPECT_FALSE(ads->rewardPending);
    network.ReportReward(RewardedUnit(), {"Coins", 1});
    EXPECT_EQ(Saved("GoldCoin"), "30000");
}

TEST_F(AdmobManagerTest, TheRewardIsWhatThePanelOfferedPaidOnceInOneCommit) {
    struct Case {
        const char* name;
        HireMode mode;
        int32_t gold, gem, grain;
        const char* storedGold;
        const char* storedGem;
        const char* storedGrain;
        const char* gold_after;
        const char* gem_after;
        const char* grain_after;
    };
    const Case cases[] = {
        {"the mine", HireMode::Mine, 1500, 5, 0, "30000", "20", "800", "31500", "25", "800"},
        {"the farm", HireMode::Farm, 0, 5, 1000, "30000", "20", "800", "30000", "25", "1800"},
        {"the barracks", HireMode::Barrack, 1000, 0, 2500, "12000", "3", "50000", "13000", "3",
         "52500"},
        {"at the cap", HireMode::DefensiveWall, 10000, 5, 0, "2147480000", "2147483647", "7",
         "2147483647", "2147483647", "7"},
        // A balance the reward does not add to is not read: unreadable grain stops nothing.
        {"grain unreadable", HireMode::DefensiveWallUpgrade, 1000, 5, 0, "500", "0", "x", "1500",
         "5", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network = testing::FakeAdNetwork{};
        BootWithAdType(2, c.storedGold, c.storedGem, c.storedGrain);
        Initialise();
        int commits = 0;
        DataManager::Instance()->purse.balancesChangedEvent.Subscribe(this, [&] { ++commits; });
        network.ReportLoaded(AdFormat::Rewarded, RewardedUnit());
        ads->ShowRewarded(c.mode, c.gold, c.gem, c.grain);
        EXPECT_TRUE(ads->rewardPending);
        EXPECT_EQ(ads->pendingRewardMode, c.mode);
        const uint64_t since = engine::Log::NextIndex();
        // The network's own idea of the reward is not the game's.
        network.ReportReward(RewardedUnit(), {"Coins", 999});
        EXPECT_TRUE(
            engine::Log::Contains("User is now Rewarded", engine::LogLevel::Warning, since));
        EXPECT_EQ(Saved("GoldCoin"), c.gold_after);
        EXPECT_EQ(Saved("Gem"), c.gem_after);
        EXPECT_EQ(Saved("Grain"), c.grain_after);
        EXPECT_EQ(commits, 1);
        EXPECT_FALSE(ads->rewardPending);
        // The same notification again pays nothing more.
        network.ReportReward(RewardedUnit(), {"Coins", 999});
        EXPECT_EQ(Saved("GoldCoin"), c.gold_after);
        EXPECT_EQ(commits, 1);
        EXPECT_EQ(ads->rewardsPaid, 1);
        DataManager::Instance()->purse.balancesChangedEvent.Unsubscribe(this);
        TearDown();
    }
}

TEST_F(AdmobManagerTest, ALaterRequestReplacesThePendingReward) {
    BootWithAdType(2);
    Initialise();
    network.ReportLoaded(AdFormat::Rewarded, RewardedUnit());
    ads->ShowRewarded(HireMode::Mine, 1500, 5, 0);
    network.ReportLoaded(AdFormat::Rewarded, RewardedUnit());
    ads->ShowRewarded(HireMode::Farm, 0, 5, 1000);
    network.ReportReward(RewardedUnit(), {"Coins", 1});
    EXPECT_EQ(Saved("GoldCoin"), "30000");
    EXPECT_EQ(Saved("Grain"), "1800");
}

TEST_F(AdmobManagerTest, AGoneManagerHearsNothingFromTheNetwork) {
    BootWithAdType(2);
    Initialise();
    network.ReportLoaded(AdFormat::Rewarded, RewardedUnit());
    ads->ShowRewarded(HireMode::Mine, 1500, 5, 0);
    scene->Destroy(&ads->GetObject());
    Frames(1);
    // The manager's object is deleted: a notification now must not reach it.
    network.ReportReward(RewardedUnit(), {"Coins", 1});
    network.ReportLoadFailed(AdFormat::Interstitial, InterstitialUnit());
    network.FinishInitialise();
    Frames(2);
    EXPECT_EQ(Saved("GoldCoin"), "30000");
}

}  // namespace
}  // namespace game
