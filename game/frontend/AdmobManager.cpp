/*
 * Counts and logs each interstitial while the ad type setting allows one; with another setting the
 * request does nothing.
 */
#include "game/frontend/AdmobManager.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"

namespace game {

void AdmobManager::Bind(engine::Binder& b) {
    b.Field("adType", adType);
    b.Field("interstitialShown", interstitialShown);
}

void AdmobManager::ShowInterstitialAd() {
    if (!IsInterstitialReady()) return;
    ++interstitialShown;
    engine::Log::Debug("interstitial ad shown");
}

}  // namespace game
