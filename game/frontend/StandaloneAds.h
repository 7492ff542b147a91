#pragma once
// Three small ad components a scene may carry on their own, without the ad manager:
//   ADS           starts the network and shows a banner of its unit at the bottom centre, on an
//                 opaque black strip;
//   Interstitial  loads its unit with LoadInterstitial() and shows the ad as soon as it is
//                 loaded;
//   Rewarded      loads its unit when it starts; the key A shows it (when ready), B loads it; a
//                 watched ad only writes "User is now Rewarded".
// Failed loads and displays are retried after the same back-off as the ad manager's.
#include <string>

#include "engine/core/AdNetwork.h"
#include "engine/core/Component.h"
#include "game/frontend/AdUnitLoader.h"

namespace game {

class ADS : public engine::Component {
public:
    std::string bannerAdUnitId;
    std::string sdkKey;
    std::string userId = "USER_ID";

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Initialised();
    engine::AdNetwork* network_ = nullptr;
};

// What the two full-screen components share: the unit's loader and the network's load results.
class StandaloneAd : public engine::Component {
public:
    explicit StandaloneAd(engine::AdFormat format, const char* label) : loader_(format, label) {}

    std::string adUnitId;  // the loader's failures in a row are bound as "retryAttempt"

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    virtual void WhenLoaded() {}
    virtual void WhenRewarded() {}
    void Load();
    void Show();
    engine::AdNetwork* network_ = nullptr;
    AdUnitLoader loader_;

private:
    double Now() const;
    void RewardReceived(const std::string& unit, const engine::AdReward& reward);
};

class Interstitial : public StandaloneAd {
public:
    Interstitial() : StandaloneAd(engine::AdFormat::Interstitial, "Interstitial") {}
    void LoadInterstitial() { Load(); }

protected:
    void WhenLoaded() override { Show(); }
};

class Rewarded : public StandaloneAd {
public:
    Rewarded() : StandaloneAd(engine::AdFormat::Rewarded, "Rewarded") {}
    void Start() override;
    void Update() override;
    void ShowRewardedAd();
    void LoadRewardedAd() { Load(); }

protected:
    void WhenRewarded() override;
};

}  // namespace game
