#pragma once
// The advertising manager. With the ad type 2 it starts the ad network, keeps one rewarded and
// one interstitial ad loaded (a keep-loaded routine every 10 s, and after each failure a retry
// after 2, 4, 8, 16, 32, then 64 s), shows a rewarded ad when a hiring and reward panel asks and
// pays the reward the panel offered when the network reports it watched, and shows an
// interstitial when the player leaves a battle past level 10. With any other ad type it never
// touches the network.
#include <cstdint>
#include <string>

#include "engine/core/AdNetwork.h"
#include "game/core/HireMode.h"
#include "game/core/Singleton.h"
#include "game/frontend/AdUnitLoader.h"

namespace game {

class AdmobManager : public Singleton<AdmobManager> {
public:
    int32_t adType = 2;  // only 2 has behaviour
    // Deployment settings of the build: the network's key (86 characters) and the two ad units
    // (16 hexadecimal digits each).
    std::string sdkKey;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string userId = "USER_ID";

    // The reward promised with the last rewarded-ad request; paid once, when the network reports
    // the ad watched.
    HireMode pendingRewardMode = HireMode::Mine;
    int32_t pendingGold = 0;
    int32_t pendingGem = 0;
    int32_t pendingGrain = 0;
    bool rewardPending = false;

    // What the manager did, for the log and the automation driver.
    int32_t rewardsPaid = 0;
    int32_t interstitialShown = 0;
    int32_t networkCalls = 0;  // requests made of the network (questions are not counted)

    void Bind(engine::Binder& b) override;
    // Starts the network (ad type 2 only) and listens to the scene flow for the interstitial.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewarded(HireMode mode, int32_t gold, int32_t gem, int32_t grain);
    bool IsRewardedReady() const;
    void LoadRewarded();
    void ShowInterstitialAd();
    bool IsInterstitialReady() const;
    void LoadInterstitialAd();
    // Leaving the battle for the front-line menu: an interstitial once the player is past level
    // 10 (NextLevel 11 and above), with the ad type 2.
    void BattleLeft();

    const AdUnitLoader& RewardedLoader() const { return rewarded_; }
    const AdUnitLoader& InterstitialLoader() const { return interstitial_; }

private:
    engine::AdNetwork* Network() const;
    double Now() const;
    void Initialised();
    void Subscribe(engine::AdNetwork& network);
    void Unsubscribe(engine::AdNetwork& network);
    engine::Routine KeepLoaded();
    void KeepLoadedOnce();

    void RewardReceived(const std::string& unit, const engine::AdReward& reward);

    AdUnitLoader rewarded_{engine::AdFormat::Rewarded, "Rewarded"};
    AdUnitLoader interstitial_{engine::AdFormat::Interstitial, "Interstitial"};
    engine::AdNetwork* network_ = nullptr;  // the network subscribed to
    bool waitingForInitialise_ = false;
    bool listeningToScenes_ = false;
    engine::RoutineId loadRoutine_ = 0;
};

}  // namespace game
