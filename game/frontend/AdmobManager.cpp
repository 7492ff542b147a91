#include "game/frontend/AdmobManager.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "game/core/GameSceneManager.h"
#include "game/data/DataManager.h"

namespace game {

void AdmobManager::Bind(engine::Binder& b) {
    b.Field("adType", adType);
    b.Field("interstitialShown", interstitialShown);
}

void AdmobManager::OnEnable() {
    if (listening_) return;
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->battleLeftEvent.Subscribe(this, &AdmobManager::BattleLeft);
        listening_ = true;
    }
}

void AdmobManager::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->battleLeftEvent.Unsubscribe(this, &AdmobManager::BattleLeft);
    }
}

void AdmobManager::BattleLeft() {
    if (adType != 2) return;
    DataManager* data = DataManager::Instance();
    if (!data) return;
    auto level = data->ReadUserDataInt(UserDataType::NextLevel);
    if (level && *level > 10) ShowInterstitialAd();
}

void AdmobManager::ShowInterstitialAd() {
    if (!IsInterstitialReady()) return;
    ++interstitialShown;
    engine::Log::Debug("interstitial ad shown");
}

}  // namespace game
