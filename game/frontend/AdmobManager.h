#pragma once
// The advertising manager. The desktop build has no ad network: this manager keeps the ad type
// setting the scene flow asks about and records the ads it would show. The rewarded flow comes
// with the ad work.
#include <cstdint>

#include "game/core/Singleton.h"

namespace game {

class AdmobManager : public Singleton<AdmobManager> {
public:
    int32_t adType = 2;  // only 2 has behaviour
    int32_t interstitialShown = 0;

    void Bind(engine::Binder& b) override;
    void OnDestroy() override {}  // keeps the type alive when destroyed
    // Listens to the scene flow for the interstitial while active.
    void OnEnable() override;
    void OnDisable() override;

    bool IsInterstitialReady() const { return adType == 2; }
    void ShowInterstitialAd();
    // Leaving the battle for the front-line menu: an interstitial once the player is past level
    // 10 (NextLevel 11 and above), with the ad type setting 2.
    void BattleLeft();

private:
    bool listening_ = false;
};

}  // namespace game
