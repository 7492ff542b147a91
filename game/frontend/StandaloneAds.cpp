/*
 * Runs ads straight on the engine::AdNetwork that Start takes from engine::Services; without one
 * the components request nothing. ADS waits for the network's initialised event and then shows its
 * banner. Interstitial and Rewarded share StandaloneAd, which gives its AdUnitLoader the time on
 * each Update and passes loads and rewards on to the virtual hooks WhenLoaded and WhenRewarded.
 */
#include "game/frontend/StandaloneAds.h"

#include "engine/core/Binder.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"

namespace game {

void ADS::Bind(engine::Binder& b) {
    b.Field("bannerAdUnitId", bannerAdUnitId);
    b.Field("sdkKey", sdkKey);
    b.Field("userId", userId);
}

void ADS::Start() {
    network_ = engine::Services::Get().ads;
    if (!network_) return;
    // Subscribed before Initialise, so the event is not missed even if it is raised during that
    // call.
    network_->initialised.Subscribe(this, &ADS::Initialised);
    network_->SetSdkKey(sdkKey);
    network_->SetUserId(userId);
    network_->Initialise();
}

void ADS::Initialised() {
    if (!network_) return;
    // Dropped at once, so a repeated event does not create a second banner.
    network_->initialised.Unsubscribe(this, &ADS::Initialised);
    network_->CreateBanner(bannerAdUnitId, engine::BannerPosition::BottomCenter);
    network_->SetBannerBackgroundColor(bannerAdUnitId, {0.0f, 0.0f, 0.0f, 1.0f});
    network_->ShowBanner(bannerAdUnitId);
}

void ADS::OnDestroy() {
    if (network_) network_->initialised.Unsubscribe(this, &ADS::Initialised);
    network_ = nullptr;
}

void StandaloneAd::Bind(engine::Binder& b) {
    b.Field("adUnitId", adUnitId);
    b.Field("retryAttempt", loader_.retryAttempt);
}

double StandaloneAd::Now() const {
    return GetScene().GetTime().unscaledTime;
}

void StandaloneAd::Start() {
    network_ = engine::Services::Get().ads;
    if (!network_) return;
    loader_.SetUnitId(adUnitId);
    loader_.onLoaded = [this] { WhenLoaded(); };
    loader_.Attach(*network_, [this] { return Now(); });
    network_->Events(loader_.Format())
        .rewardReceived.Subscribe(this, &StandaloneAd::RewardReceived);
}

void StandaloneAd::OnDestroy() {
    if (!network_) return;
    loader_.Detach();
    network_->Events(loader_.Format())
        .rewardReceived.Unsubscribe(this, &StandaloneAd::RewardReceived);
    // Null from here on, which turns Load, Show and the base Update into no-ops.
    network_ = nullptr;
}

void StandaloneAd::Update() {
    if (network_) loader_.Tick(*network_, Now());
}

void StandaloneAd::Load() {
    if (network_) loader_.Load(*network_);
}

void StandaloneAd::Show() {
    if (network_ && loader_.IsReady(*network_)) network_->Show(loader_.Format(), adUnitId);
}

void StandaloneAd::RewardReceived(const std::string& unit, const engine::AdReward&) {
    // The event belongs to the ad format, not to one unit, so rewards of other units are filtered
    // out here.
    if (loader_.Concerns(unit)) WhenRewarded();
}

void Rewarded::Start() {
    // The base goes first: it sets network_, without which Load does nothing.
    StandaloneAd::Start();
    LoadRewardedAd();
}

void Rewarded::Update() {
    // Keeps the loader's Tick going; an override without this call would stop it.
    StandaloneAd::Update();
    for (const engine::InputEvent& e : engine::Input::Get().Events()) {
        if (e.kind != engine::InputEvent::Kind::Key) continue;
        if (e.text == "A" || e.text == "a") ShowRewardedAd();
        if (e.text == "B" || e.text == "b") LoadRewardedAd();
    }
}

void Rewarded::ShowRewardedAd() {
    Show();
}

void Rewarded::WhenRewarded() {
    engine::Log::Warning("User is now Rewarded");
}

}  // namespace game
