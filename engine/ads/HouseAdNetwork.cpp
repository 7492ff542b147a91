/*
 * Plays the part of an ad network inside the scene, with timers and random rolls in place of a
 * server. Requests change the state of an ad unit or banner and queue their outcome with Post;
 * BeforeUpdate advances the timers, settles due loads and then delivers the queue through Deliver,
 * so callers hear of results from the frame step and not from inside their own call. A rewarded or
 * interstitial unit goes from empty through loading and ready to showing, and back to empty. One
 * such ad can be on screen at a time, held in shown_, while banners live apart in banners_.
 */
#include "engine/ads/HouseAdNetwork.h"

#include "engine/ads/HouseAdCard.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            break;
    }
    return "banner";
}

}  // namespace

// Registers with the scene so that BeforeUpdate gets called. The destructor unregisters through
// the same scene, which must therefore outlive the network.
HouseAdNetwork::HouseAdNetwork(Scene& scene, AssetCatalogue& catalogue, HouseAdSettings settings,
                               uint64_t seed)
    : scene_(scene), catalogue_(catalogue), settings_(std::move(settings)), random_(seed) {
    scene_.AddSystem(this);
}

HouseAdNetwork::~HouseAdNetwork() {
    scene_.RemoveSystem(this);
    // A card still on screen must not call a network that is gone.
    auto silence = [](HouseAdCard* card) {
        if (!card) return;
        card->onClosed = nullptr;
        card->onClicked = nullptr;
    };
    silence(shown_.card.Get());
    for (auto& [unit, banner] : banners_)
        silence(banner.strip.Get());
}

// Unscaled time, so start-up and loads take as long when the game is slowed or paused.
double HouseAdNetwork::Now() const {
    return scene_.GetTime().unscaledTime;
}

// Rates of 0 and below or 1 and above are settled without a draw, so they leave the random
// sequence where it was. Between them one number is drawn: a rate of 0.25 succeeds for values
// under 0.25.
bool HouseAdNetwork::Chance(double rate) {
    if (rate <= 0.0) return false;
    if (rate >= 1.0) return true;
    return random_.Value() < static_cast<float>(rate);
}

// Creates the unit's entry when it is new. FindUnit looks without creating, which lets IsReady
// stay const.
HouseAdNetwork::Unit& HouseAdNetwork::UnitOf(AdFormat format, const std::string& unitId) {
    return units_[{format, unitId}];
}

const HouseAdNetwork::Unit* HouseAdNetwork::FindUnit(AdFormat format,
                                                     const std::string& unitId) const {
    auto it = units_.find({format, unitId});
    return it == units_.end() ? nullptr : &it->second;
}

void HouseAdNetwork::Post(Pending::Kind kind, AdFormat format, const std::string& unitId,
                          std::string reason) {
    pending_.push_back(Pending{kind, format, unitId, std::move(reason)});
}

void HouseAdNetwork::SetSdkKey(const std::string& key) {
    ++calls_;
    sdkKey_ = key;
}

void HouseAdNetwork::SetUserId(const std::string& userId) {
    ++calls_;
    userId_ = userId;
}

// A call after start-up has finished is answered again with the event; one made while it is
// running is dropped, since the event already on its way answers both.
void HouseAdNetwork::Initialise() {
    ++calls_;
    if (initialised_) {
        Post(Pending::Kind::Initialised, AdFormat::Rewarded, {});
        return;
    }
    if (initialising_) return;
    initialising_ = true;
    initialisedAt_ = Now() + settings_.initialiseSeconds;
    Log::Debug("house ads: starting for user " + userId_);
}

// Only an empty unit starts to load. A request during the show is remembered and started by
// EndShow; one for a unit that is loading or ready changes nothing and posts no event. Loading may
// be asked for before the network is initialised, but BeforeUpdate settles it only afterwards.
void HouseAdNetwork::Load(AdFormat format, const std::string& unitId) {
    ++calls_;
    Unit& unit = UnitOf(format, unitId);
    if (unit.state == UnitState::Showing) unit.loadAfterShow = true;
    if (unit.state != UnitState::Empty) return;
    StartLoad(format, unitId, unit);
}

void HouseAdNetwork::StartLoad(AdFormat format, const std::string& unitId, Unit& unit) {
    ++loads_;
    unit.state = UnitState::Loading;
    unit.loadAfterShow = false;
    unit.due = Now() + settings_.loadSeconds;
    Log::Debug(std::string("house ads: loading ") + FormatName(format) + " " + unitId);
}

// Clears only the active flag: the format and unit id stay in shown_, because the callers read
// them for the events they post afterwards.
void HouseAdNetwork::EndShow() {
    shown_.active = false;
    Unit& unit = UnitOf(shown_.format, shown_.unitId);
    unit.state = UnitState::Empty;
    if (unit.loadAfterShow) StartLoad(shown_.format, shown_.unitId, unit);
}

bool HouseAdNetwork::IsReady(AdFormat format, const std::string& unitId) const {
    // A question, not a request: it is not counted as a call.
    const Unit* unit = FindUnit(format, unitId);
    return initialised_ && unit && unit->state == UnitState::Ready;
}

void HouseAdNetwork::Show(AdFormat format, const std::string& unitId) {
    ++calls_;
    Unit& unit = UnitOf(format, unitId);
    if (unit.state != UnitState::Ready) {
        Post(Pending::Kind::DisplayFailed, format, unitId, "no ad is loaded");
        return;
    }
    // Checked before the unit is emptied, so an ad refused because another is on screen stays
    // ready for a later Show.
    if (shown_.active) {
        Post(Pending::Kind::DisplayFailed, format, unitId, "another ad is on screen");
        return;
    }
    unit.state = UnitState::Empty;  // a shown ad is used up, whatever comes of it
    if (Chance(settings_.failureRate)) {
        Post(Pending::Kind::DisplayFailed, format, unitId, "the card could not be shown");
        return;
    }
    std::string error;
    const bool rewarded = format == AdFormat::Rewarded;
    HouseAdCard* card =
        MakeCard(rewarded ? settings_.rewardedCard : settings_.interstitialCard, error);
    if (!card) {
        Log::Error("house ads: " + error);
        Post(Pending::Kind::DisplayFailed, format, unitId, error);
        return;
    }
    card->seconds = rewarded ? settings_.rewardedSeconds : settings_.interstitialCloseSeconds;
    card->closeLocked = !rewarded;
    card->onClosed = [this](bool watched) { CardClosed(watched); };
    // Reads shown_ at the moment of the press, which is enough because a second card cannot
    // replace this one while it is active.
    card->onClicked = [this] { Post(Pending::Kind::Clicked, shown_.format, shown_.unitId); };
    shown_ = Shown{format, unitId, Ref<HouseAdCard>(card), true};
    Unit& shownUnit = UnitOf(format, unitId);
    shownUnit.state = UnitState::Showing;
    Post(Pending::Kind::Displayed, format, unitId);
    Post(Pending::Kind::Revenue, format, unitId);
    Log::Debug(std::string("house ads: showing ") + FormatName(format) + " " + unitId);
}

// Returns null with the reason in error, which the callers log and post as a display failure. An
// instance without a HouseAdCard is destroyed here, or it would stay in the scene with nobody
// holding it.
HouseAdCard* HouseAdNetwork::MakeCard(const std::string& templatePath, std::string& error) {
    auto asset = catalogue_.LoadFile(templatePath, "template");
    if (!asset) {
        error = "the card " + templatePath + " cannot be loaded";
        return nullptr;
    }
    GameObject* object = InstantiateTemplate(scene_, *asset, nullptr, catalogue_, &error);
    if (!object) return nullptr;
    HouseAdCard* card = object->GetComponentInChildren<HouseAdCard>(true);
    if (!card) {
        error = "the card " + templatePath + " has no HouseAdCard";
        scene_.Destroy(object);
        return nullptr;
    }
    return card;
}

// The reward is queued ahead of the hidden event, and the queue keeps its order, so a listener
// knows of the reward by the time it hears that the ad is gone. A rewarded card closed early posts
// the hidden event alone.
void HouseAdNetwork::CardClosed(bool watched) {
    if (!shown_.active) return;
    EndShow();
    if (watched && shown_.format == AdFormat::Rewarded) {
        Post(Pending::Kind::Reward, shown_.format, shown_.unitId);
    }
    Post(Pending::Kind::Hidden, shown_.format, shown_.unitId);
}

// Banners skip the load timer and the fill roll: loaded is posted at once, while the strip itself
// is made by the first ShowBanner. A repeated call keeps the colour and any existing strip and
// only moves it.
void HouseAdNetwork::CreateBanner(const std::string& unitId, BannerPosition position) {
    ++calls_;
    Banner& banner = banners_[unitId];
    banner.position = position;
    if (banner.strip) PlaceBanner(banner);
    Post(Pending::Kind::Loaded, AdFormat::Banner, unitId);
}

void HouseAdNetwork::SetBannerBackgroundColor(const std::string& unitId, glm::vec4 color) {
    ++calls_;
    Banner& banner = banners_[unitId];
    banner.color = color;
    if (banner.strip) PlaceBanner(banner);
}

void HouseAdNetwork::ShowBanner(const std::string& unitId) {
    ++calls_;
    auto it = banners_.find(unitId);
    if (it == banners_.end()) {
        Post(Pending::Kind::DisplayFailed, AdFormat::Banner, unitId, "no banner was created");
        return;
    }
    Banner& banner = it->second;
    // The strip is kept while hidden and reused; it is made again only if its object has been
    // destroyed meanwhile.
    if (!banner.strip) {
        std::string error;
        HouseAdCard* strip = MakeCard(settings_.bannerStrip, error);
        if (!strip) {
            Log::Error("house ads: " + error);
            Post(Pending::Kind::DisplayFailed, AdFormat::Banner, unitId, error);
            return;
        }
        strip->seconds = 0.0;
        // Keeps its own copy of the unit id, since several banners can exist and shown_ does not
        // cover them.
        strip->onClicked = [this, unitId] {
            Post(Pending::Kind::Clicked, AdFormat::Banner, unitId);
        };
        banner.strip.Reset(strip);
    }
    banner.strip->GetObject().SetActive(true);
    PlaceBanner(banner);
    Post(Pending::Kind::Displayed, AdFormat::Banner, unitId);
}

void HouseAdNetwork::HideBanner(const std::string& unitId) {
    ++calls_;
    auto it = banners_.find(unitId);
    if (it == banners_.end() || !it->second.strip) return;
    it->second.strip->GetObject().SetActive(false);
    Post(Pending::Kind::Hidden, AdFormat::Banner, unitId);
}

// Anchors and pivot get the same y, 0 for the bottom and 1 for the top, so with a zero offset the
// strip's own edge lies on that edge of its parent.
void HouseAdNetwork::PlaceBanner(Banner& banner) {
    HouseAdCard* strip = banner.strip.Get();
    if (!strip || !strip->background) return;
    strip->background->color = banner.color;
    if (auto* rect = strip->background->GetComponent<RectTransform>()) {
        const float y = banner.position == BannerPosition::BottomCenter ? 0.0f : 1.0f;
        rect->anchorMin.y = y;
        rect->anchorMax.y = y;
        rect->pivot.y = y;
        rect->anchoredPosition.y = 0.0f;
    }
}

// Start-up is settled before the loads, so a load that fell due earlier resolves in the same
// frame. With 2 s to initialise and 1 s to load, both asked for at time 0, the load is due at 1
// but settled at 2, its event queued behind the initialised one.
void HouseAdNetwork::BeforeUpdate() {
    const double now = Now();
    if (initialising_ && now >= initialisedAt_) {
        initialising_ = false;
        initialised_ = true;
        Post(Pending::Kind::Initialised, AdFormat::Rewarded, {});
    }
    if (initialised_) {
        for (auto& [key, unit] : units_) {
            if (unit.state != UnitState::Loading || now < unit.due) continue;
            // Compared with the scene's clock, not with the load's own start: with 10 offline
            // seconds, a load settled at 9.9 fails and one settled at 10 goes on to the fill roll.
            if (now < settings_.offlineSeconds) {
                unit.state = UnitState::Empty;
                Post(Pending::Kind::LoadFailed, key.first, key.second, "no connection");
            } else if (Chance(settings_.fillRate)) {
                unit.state = UnitState::Ready;
                Post(Pending::Kind::Loaded, key.first, key.second);
            } else {
                unit.state = UnitState::Empty;
                Post(Pending::Kind::LoadFailed, key.first, key.second, "no fill");
            }
        }
    }
    // A card removed by anything but its close button (the scene cleared under it) ends the ad
    // unwatched.
    if (shown_.active && !shown_.card) {
        EndShow();
        Post(Pending::Kind::Hidden, shown_.format, shown_.unitId);
    }
    if (pending_.empty()) return;
    // What the handlers ask for now is reported in a later frame.
    delivering_.swap(pending_);
    pending_.clear();
    // Handlers may call back into the network here: whatever they post goes into pending_, so the
    // list being walked does not change under the loop.
    for (const Pending& p : delivering_)
        Deliver(p);
    delivering_.clear();
}

void HouseAdNetwork::Deliver(const Pending& p) {
    // Handled before the events are looked up by format, because the format posted with it is only
    // a filler.
    if (p.kind == Pending::Kind::Initialised) {
        Log::Debug("house ads: initialised");
        initialised.Raise();
        return;
    }
    AdFormatEvents& events = Events(p.format);
    switch (p.kind) {
        case Pending::Kind::Initialised:
            break;
        case Pending::Kind::Loaded:
            events.loaded.Raise(p.unitId);
            break;
        case Pending::Kind::LoadFailed:
            Log::Debug(std::string("house ads: ") + FormatName(p.format) + " " + p.unitId +
                       " failed to load: " + p.reason);
            events.loadFailed.Raise(p.unitId, p.reason);
            break;
        case Pending::Kind::Displayed:
            events.displayed.Raise(p.unitId);
            break;
        case Pending::Kind::DisplayFailed:
            Log::Debug(std::string("house ads: ") + FormatName(p.format) + " " + p.unitId +
                       " failed to show: " + p.reason);
            events.displayFailed.Raise(p.unitId, p.reason);
            break;
        case Pending::Kind::Clicked:
            events.clicked.Raise(p.unitId);
            break;
        case Pending::Kind::Hidden:
            events.hidden.Raise(p.unitId);
            break;
        case Pending::Kind::Revenue:
            events.revenuePaid.Raise(p.unitId, settings_.revenue);
            break;
        case Pending::Kind::Reward:
            events.rewardReceived.Raise(p.unitId,
                                        AdReward{settings_.rewardLabel, settings_.rewardAmount});
            break;
    }
}

}  // namespace engine
