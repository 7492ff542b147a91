/*
 * Drives ads from start-up to payout. Start hands the network its settings and waits; the
 * Initialised notice then attaches the two loaders and starts the routine that asks for ads, and
 * Update ticks the loaders with the current time. ShowRewarded stores an offer before the ad runs,
 * and RewardReceived later pays that stored offer through the purse. The methods share network_,
 * which is null until Start has found a network, so they go through Network() or a ready check
 * before using it.
 */
#include "game/frontend/AdmobManager.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/core/GameSceneManager.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"
#include "game/frontend/AdRules.h"

namespace game {

void AdmobManager::Bind(engine::Binder& b) {
    b.Field("adType", adType);
    b.Field("sdkKey", sdkKey);
    b.Field("rewardedAdUnitId", rewardedAdUnitId);
    b.Field("interstitialAdUnitId", interstitialAdUnitId);
    b.Field("userId", userId);
    b.Field("pendingRewardMode", pendingRewardMode);
    b.Field("pendingGold", pendingGold);
    b.Field("pendingGem", pendingGem);
    b.Field("pendingGrain", pendingGrain);
    b.Field("rewardPending", rewardPending);
    b.Field("rewardsPaid", rewardsPaid);
    b.Field("interstitialShown", interstitialShown);
    b.Field("networkCalls", networkCalls);
    // The loaders are private members, so their counters are bound here under a rewarded or
    // interstitial prefix to keep the two sets apart.
    b.Field("rewardedRetryAttempt", rewarded_.retryAttempt);
    b.Field("rewardedRetryDelay", rewarded_.retryDelay);
    b.Field("rewardedLoadRequests", rewarded_.loadRequests);
    b.Field("interstitialRetryAttempt", interstitial_.retryAttempt);
    b.Field("interstitialRetryDelay", interstitial_.retryDelay);
    b.Field("interstitialLoadRequests", interstitial_.loadRequests);
}

// Null covers both a different ad type and a network that was not found or is already let go, so
// callers need just one test.
engine::AdNetwork* AdmobManager::Network() const {
    return adType == kAdTypeShown ? network_ : nullptr;
}

double AdmobManager::Now() const {
    return GetScene().GetTime().unscaledTime;
}

void AdmobManager::Start() {
    // The flag keeps a repeated Start from subscribing twice, and stays false when there is no
    // scene manager to subscribe to. This happens before the ad type is tested, which is why
    // BattleLeft tests the type itself.
    if (!listeningToScenes_) {
        if (GameSceneManager* scenes = GameSceneManager::Instance()) {
            scenes->battleLeftEvent.Subscribe(this, &AdmobManager::BattleLeft);
            listeningToScenes_ = true;
        }
    }
    if (adType != kAdTypeShown || network_) return;
    engine::AdNetwork* network = engine::Services::Get().ads;
    if (!network) {
        engine::Log::Warning("no ad network: the game shows no ads");
        return;
    }
    // network_ and waitingForInitialise_ are both set before Initialise is called, because
    // Initialised returns at once without them, even if the notice comes from inside that call.
    network_ = network;
    rewarded_.SetUnitId(rewardedAdUnitId);
    interstitial_.SetUnitId(interstitialAdUnitId);
    network->initialised.Subscribe(this, &AdmobManager::Initialised);
    waitingForInitialise_ = true;
    // Counts the three calls below: key, user id and initialise.
    networkCalls += 3;
    network->SetSdkKey(sdkKey);
    network->SetUserId(userId);
    network->Initialise();
}

void AdmobManager::Initialised() {
    // A repeated notice stops here, so the loaders are attached and the routine started once per
    // Start.
    if (!waitingForInitialise_ || !network_) return;
    waitingForInitialise_ = false;
    network_->initialised.Unsubscribe(this, &AdmobManager::Initialised);
    Subscribe(*network_);
    loadRoutine_ = StartRoutine(KeepLoaded());
}

void AdmobManager::Subscribe(engine::AdNetwork& network) {
    // Displayed, clicked, hidden and revenue paid change nothing here.
    auto now = [this] { return Now(); };
    rewarded_.Attach(network, now);
    interstitial_.Attach(network, now);
    network.rewarded.rewardReceived.Subscribe(this, &AdmobManager::RewardReceived);
}

// Also drops the Initialised subscription, which is still in place if the manager is destroyed
// before the network has answered.
void AdmobManager::Unsubscribe(engine::AdNetwork& network) {
    network.initialised.Unsubscribe(this, &AdmobManager::Initialised);
    rewarded_.Detach();
    interstitial_.Detach();
    network.rewarded.rewardReceived.Unsubscribe(this, &AdmobManager::RewardReceived);
}

void AdmobManager::OnDestroy() {
    // The manager lives as long as the game; its type is not shut down by its destruction.
    if (loadRoutine_) StopRoutine(loadRoutine_);
    loadRoutine_ = 0;
    // network_ is cleared only after this call, which needs it to reach the events.
    if (network_) Unsubscribe(*network_);
    network_ = nullptr;
    if (listeningToScenes_) {
        listeningToScenes_ = false;
        if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
            scenes->battleLeftEvent.Unsubscribe(this, &AdmobManager::BattleLeft);
        }
    }
}

engine::Routine AdmobManager::KeepLoaded() {
    while (true) {
        // Loads before the first wait, so the first requests do not come ten seconds late.
        KeepLoadedOnce();
        co_await engine::WaitForSecondsRealtime{10.0f};
    }
}

void AdmobManager::KeepLoadedOnce() {
    // A unit that is loading or waiting for its retry is left to it.
    LoadRewarded();
    LoadInterstitialAd();
}

void AdmobManager::Update() {
    engine::AdNetwork* network = Network();
    // Until the network has initialised the loaders are not attached, so they are not ticked.
    if (!network || waitingForInitialise_) return;
    const double now = Now();
    for (AdUnitLoader* loader : {&rewarded_, &interstitial_}) {
        // Tick may send a load request of its own, so the growth of the loader's counter is added:
        // from 4 to 5 adds 1, unchanged adds 0.
        const int32_t before = loader->loadRequests;
        loader->Tick(*network, now);
        networkCalls += loader->loadRequests - before;
    }
}

bool AdmobManager::IsRewardedReady() const {
    engine::AdNetwork* network = Network();
    return network && rewarded_.IsReady(*network);
}

bool AdmobManager::IsInterstitialReady() const {
    engine::AdNetwork* network = Network();
    return network && interstitial_.IsReady(*network);
}

void AdmobManager::LoadRewarded() {
    engine::AdNetwork* network = Network();
    // Counted only when Load returns true; a call it turns down leaves networkCalls as it was.
    if (network && rewarded_.Load(*network)) ++networkCalls;
}

void AdmobManager::LoadInterstitialAd() {
    engine::AdNetwork* network = Network();
    if (network && interstitial_.Load(*network)) ++networkCalls;
}

// Keeps a single offer: a second call before the first is paid replaces it. With 200 gold, 3 gems
// and 0 grain, those amounts wait in the pending fields until RewardReceived hands them to the
// purse.
void AdmobManager::ShowRewarded(HireMode mode, int32_t gold, int32_t gem, int32_t grain) {
    // Returns before the pending fields are touched, so an earlier unpaid offer survives a press
    // with no ad ready. Passing this test also proves network_ is not null for the Show call
    // below.
    if (!IsRewardedReady()) return;
    pendingRewardMode = mode;
    pendingGold = gold;
    pendingGem = gem;
    pendingGrain = grain;
    rewardPending = true;
    engine::Log::Debug("rewarded ad for " + std::string(NameOf(mode)) + ": gold " +
                       std::to_string(gold) + " gems " + std::to_string(gem) + " grain " +
                       std::to_string(grain));
    ++networkCalls;
    network_->Show(engine::AdFormat::Rewarded, rewarded_.UnitId());
}

void AdmobManager::ShowInterstitialAd() {
    if (!IsInterstitialReady()) return;
    ++interstitialShown;
    engine::Log::Debug("interstitial ad shown");
    ++networkCalls;
    network_->Show(engine::AdFormat::Interstitial, interstitial_.UnitId());
}

void AdmobManager::BattleLeft() {
    if (adType != kAdTypeShown) return;
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // A level that cannot be read gives no ad.
    auto level = data->ReadUserDataInt(UserDataType::NextLevel);
    if (level && *level >= kInterstitialFromLevel) ShowInterstitialAd();
}

void AdmobManager::RewardReceived(const std::string& unit, const engine::AdReward&) {
    // The network's own label and amount are not the game's: the reward is what the panel
    // offered when its button was pressed.
    if (!rewarded_.Concerns(unit)) return;
    engine::Log::Warning("User is now Rewarded");
    // rewardPending is what makes a payment single: a second notice for the same ad finds it false
    // and pays nothing.
    if (!rewardPending) {
        engine::Log::Debug("the reward was paid already");
        return;
    }
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // Gold, gems and grain in one commit; the purse's notice refreshes whichever screen is open
    // (the screen that asked, if the player is still on it).
    PurseQuote paid =
        data->purse.Run(AdRewardCommand(pendingRewardMode, pendingGold, pendingGem, pendingGrain));
    // A refused payment leaves rewardPending set and the amounts in place, so the offer stays open
    // until a later notice pays it or ShowRewarded replaces it.
    if (!paid.Accepted()) {
        engine::Log::Error("the ad reward for " + std::string(NameOf(pendingRewardMode)) +
                           " is not paid: " + paid.Reason());
        return;
    }
    rewardPending = false;
    ++rewardsPaid;
}

}  // namespace game
