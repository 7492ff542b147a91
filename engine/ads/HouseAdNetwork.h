#pragma once
// The house network: an ad network that needs no connection. It serves the game's own cards
// (templates of the content, named in its settings): a rewarded card that pays after its
// countdown, an interstitial card closable after a short wait, and a banner strip. Loads take
// the settings' time and fill at its rate; a display fails at its failure rate. Everything it
// reports is raised from the scene's frame (BeforeUpdate), on the main loop, in a later frame
// than the call that caused it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ads/HouseAdSettings.h"
#include "engine/core/AdNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine {

class AssetCatalogue;
class HouseAdCard;

class HouseAdNetwork : public AdNetwork, public SceneSystem {
public:
    HouseAdNetwork(Scene& scene, AssetCatalogue& catalogue, HouseAdSettings settings,
                   uint64_t seed);
    ~HouseAdNetwork() override;

    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void Initialise() override;
    bool IsInitialised() const override { return initialised_; }
    void Load(AdFormat format, const std::string& unitId) override;
    bool IsReady(AdFormat format, const std::string& unitId) const override;
    void Show(AdFormat format, const std::string& unitId) override;
    void CreateBanner(const std::string& unitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unitId, glm::vec4 color) override;
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;

    void BeforeUpdate() override;

    HouseAdSettings& Settings() { return settings_; }
    // Every call made to the network since it was made, and the loads among them.
    uint64_t CallCount() const { return calls_; }
    uint64_t LoadCount() const { return loads_; }
    // The card on screen, if any.
    HouseAdCard* ShownCard() const { return shown_.card.Get(); }

private:
    enum class UnitState { Empty, Loading, Ready, Showing };
    struct Unit {
        UnitState state = UnitState::Empty;
        double due = 0.0;            // when the load completes
        bool loadAfterShow = false;  // asked for again while its ad was on screen
    };
    struct Shown {
        AdFormat format = AdFormat::Rewarded;
        std::string unitId;
        Ref<HouseAdCard> card;
        bool active = false;
    };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
        Ref<HouseAdCard> strip;
    };
    // A notification waiting for the next frame.
    struct Pending {
        enum class Kind {
            Initialised,
            Loaded,
            LoadFailed,
            Displayed,
            DisplayFailed,
            Clicked,
            Hidden,
            Revenue,
            Reward
        };
        Kind kind = Kind::Initialised;
        AdFormat format = AdFormat::Rewarded;
        std::string unitId;
        std::string reason;
    };

    double Now() const;
    bool Chance(double rate);
    Unit& UnitOf(AdFormat format, const std::string& unitId);
    const Unit* FindUnit(AdFormat format, const std::string& unitId) const;
    void Post(Pending::Kind kind, AdFormat format, const std::string& unitId,
              std::string reason = {});
    void Deliver(const Pending& p);
    void StartLoad(AdFormat format, const std::string& unitId, Unit& unit);
    void EndShow();
    void CardClosed(bool watched);
    HouseAdCard* MakeCard(const std::string& templatePath, std::string& error);
    void PlaceBanner(Banner& banner);

    Scene& scene_;
    AssetCatalogue& catalogue_;
    HouseAdSettings settings_;
    Random random_;
    std::string sdkKey_;
    std::string userId_;
    bool initialising_ = false;
    bool initialised_ = false;
    double initialisedAt_ = 0.0;
    std::map<std::pair<AdFormat, std::string>, Unit> units_;
    std::map<std::string, Banner> banners_;
    Shown shown_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    uint64_t calls_ = 0;
    uint64_t loads_ = 0;
};

}  // namespace engine
