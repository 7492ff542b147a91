#pragma once
// The ad network the game earns through: rewarded, interstitial and banner ads by unit id, each
// with load, is-ready and show, and the network's notifications per ad format. An implementation
// delivers every notification on the main loop (from the scene's frame, never from inside the
// call that caused it), so a handler may write the save and touch screens.
//
// The desktop build ships the house network (engine/ads/HouseAdNetwork.h), which serves the
// game's own cards offline. A phone build puts its store's ad SDK behind this same interface.
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"

namespace engine {

enum class AdFormat { Rewarded, Interstitial, Banner };
enum class BannerPosition { TopCenter, BottomCenter };

// What the network itself says a watched rewarded ad is worth. Games that promise their own
// reward ignore it.
struct AdReward {
    std::string label;
    int32_t amount = 0;
};

// The notifications of one ad format. Each carries the unit id it concerns; failures carry the
// network's reason.
struct AdFormatEvents {
    Event<const std::string&> loaded;
    Event<const std::string&, const std::string&> loadFailed;
    Event<const std::string&> displayed;
    Event<const std::string&, const std::string&> displayFailed;
    Event<const std::string&> clicked;
    Event<const std::string&> hidden;
    Event<const std::string&, double> revenuePaid;
    Event<const std::string&, const AdReward&> rewardReceived;  // rewarded ads only
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the network; `initialised` is raised once it can load ads.
    virtual void Initialise() = 0;
    virtual bool IsInitialised() const = 0;

    // Asks for an ad of the unit; `loaded` or `loadFailed` follows in a later frame. A load of a
    // unit already loading or loaded changes nothing.
    virtual void Load(AdFormat format, const std::string& unitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unitId) const = 0;
    // Shows the loaded ad; `displayed` or `displayFailed` follows, then `hidden` when the player
    // closes it (a rewarded ad watched to its end raises `rewardReceived` before `hidden`). A
    // shown ad is used up: the unit must be loaded again.
    virtual void Show(AdFormat format, const std::string& unitId) = 0;

    virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unitId, glm::vec4 color) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;

    Event<> initialised;
    AdFormatEvents& Events(AdFormat format) {
        switch (format) {
            case AdFormat::Rewarded:
                return rewarded;
            case AdFormat::Interstitial:
                return interstitial;
            case AdFormat::Banner:
                break;
        }
        return banner;
    }
    AdFormatEvents rewarded;
    AdFormatEvents interstitial;
    AdFormatEvents banner;
};

}  // namespace engine
