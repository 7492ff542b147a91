// The stand-alone ad components a scene may carry: the banner at the bottom on black, the
// interstitial shown as soon as it loads, the rewarded ad on the keys A and B, and the same
// back-off as the ad manager's after failures.
#include "engine/ads/HouseAdCard.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/StandaloneAds.h"
#include "tests/support/FakeAdNetwork.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using engine::AdFormat;

// Checks ad components that work without the ad manager, first against a fake network that records
// calls and lets the test report loads, failures and rewards, then against the house network with
// the shipped cards. Make sets a component's unit before its first frame, and Key turns a key name
// into a press lasting one frame. The network is reached through the shared services, so the last
// test swaps it there and puts the fake back when done.
class StandaloneAdsTest : public testing::HeadlessGameTest {
protected:
    void SetUp() override {
        MakeFolder("standalone-ads");
        StartGame({});
        // Set after StartGame, so that nothing done during the start can replace the fake.
        engine::Services::Get().ads = &network;
    }
    template <class T>
    T* Make(const std::string& unit) {
        T* component = scene->CreateObject(unit)->AddComponent<T>();
        // The id has to be in place before the frame below, because a component may ask for its
        // load in that frame, as Rewarded does.
        component->adUnitId = unit;
        Frames(1);
        return component;
    }
    void Key(const std::string& name) {
        engine::Input::Get().Push({engine::InputEvent::Kind::Key, 0, {}, name});
        engine::Input::Get().BeginFrame();
        Frames(1);
        // A second BeginFrame with nothing queued ends the key, so one call is one press and later
        // frames do not see it again.
        engine::Input::Get().BeginFrame();
    }
    testing::FakeAdNetwork network;
};

TEST_F(StandaloneAdsTest, TheBannerStartsTheNetworkThenShowsAtTheBottomOnBlack) {
    ADS* banner = scene->CreateObject("Banner")->AddComponent<ADS>();
    banner->bannerAdUnitId = "b0a17e5d5eed0003";
    Frames(1);
    // Starting the network takes three calls, of which Initialise must be the last. No banner call
    // may come before the network reports that it has finished.
    ASSERT_EQ(network.calls.size(), 3u);
    EXPECT_EQ(network.calls[2].what, "Initialise");
    network.FinishInitialise();
    // Three more calls: the banner is created, gets its background colour and only then is shown,
    // so it does not appear in another colour first.
    ASSERT_EQ(network.calls.size(), 6u);
    EXPECT_EQ(network.calls[3].what, "CreateBanner");
    EXPECT_EQ(network.calls[4].what, "SetBannerBackgroundColor");
    EXPECT_EQ(network.calls[5].what, "ShowBanner");
    EXPECT_EQ(network.calls[5].unit, "b0a17e5d5eed0003");
}

TEST_F(StandaloneAdsTest, TheInterstitialShowsAsSoonAsItLoadsAndBacksOffAfterFailures) {
    Interstitial* ad = Make<Interstitial>("b0a17e5d5eed0004");
    ad->LoadInterstitial();
    ad->LoadInterstitial();  // one load at a time
    EXPECT_EQ(network.Count("Load", AdFormat::Interstitial), 1);
    network.ReportLoadFailed(AdFormat::Interstitial, ad->adUnitId);
    // A failure of another unit must be ignored; counted as this ad's own, it would disturb the
    // back-off.
    network.ReportLoadFailed(AdFormat::Interstitial, "another unit");
    // The two waits bracket the first delay of 2 s: no new load after 1.9 s, one after 2.1 s.
    Seconds(1.9f);
    EXPECT_EQ(network.Count("Load", AdFormat::Interstitial), 1);
    Seconds(0.2f);
    EXPECT_EQ(network.Count("Load", AdFormat::Interstitial), 2);
    // Nothing asks for the ad to be shown; the report of the load alone must lead to the one Show.
    network.ReportLoaded(AdFormat::Interstitial, ad->adUnitId);
    EXPECT_EQ(network.Count("Show", AdFormat::Interstitial), 1);
}

TEST_F(StandaloneAdsTest, TheRewardedAdLoadsAtOnceShowsOnAAndOnlyLogsItsReward) {
    Rewarded* ad = Make<Rewarded>("b0a17e5d5eed0005");
    EXPECT_EQ(network.Count("Load", AdFormat::Rewarded), 1);
    Key("A");  // nothing ready yet
    EXPECT_EQ(network.Count("Show", AdFormat::Rewarded), 0);
    network.ReportLoaded(AdFormat::Rewarded, ad->adUnitId);
    Key("A");
    EXPECT_EQ(network.Count("Show", AdFormat::Rewarded), 1);
    // Taking the log position first limits the search to lines written by the reward that follows.
    const uint64_t since = engine::Log::NextIndex();
    network.ReportReward(ad->adUnitId, {"Coins", 5});
    EXPECT_TRUE(engine::Log::Contains("User is now Rewarded", engine::LogLevel::Warning, since));
    // B requests the next ad, so the count rises from the one load made at the start to two.
    Key("B");
    EXPECT_EQ(network.Count("Load", AdFormat::Rewarded), 2);
}

// The shipped cards on the house network with the shipped settings: each card has what the
// network drives (close button, countdown, call to action), the banner its strip at the bottom.
TEST_F(StandaloneAdsTest, TheShippedCardsAreWholeOnTheHouseNetwork) {
    std::string error;
    auto settings = engine::HouseAdSettings::Read(*content, "data/ads/HouseAds.json", error);
    ASSERT_TRUE(settings) << error;
    engine::HouseAdNetwork house(*scene, *catalogue, *settings, 7);
    engine::Services::Get().ads = &house;
    ADS* banner = scene->CreateObject("Banner")->AddComponent<ADS>();
    banner->bannerAdUnitId = "b0a17e5d5eed0003";
    // A tenth of a second beyond the configured time keeps rounding in the frame steps from
    // deciding the result.
    Seconds(static_cast<float>(settings->initialiseSeconds) + 0.1f);
    ASSERT_TRUE(house.IsInitialised());
    engine::HouseAdCard* strip = nullptr;
    // No other ad has been loaded or shown yet, so a card found now is the banner's.
    scene->ForEachObject(
        [&](engine::GameObject& o) {
            if (auto* c = o.GetComponent<engine::HouseAdCard>()) strip = c;
        },
        false);
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->background && strip->callToAction);
    EXPECT_EQ(strip->background->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(strip->background->GetComponent<engine::RectTransform>()->anchorMin.y, 0.0f);
    for (auto format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
        SCOPED_TRACE(format == AdFormat::Rewarded ? "rewarded" : "interstitial");
        house.Load(format, "unit");
        Seconds(static_cast<float>(settings->loadSeconds) + 0.1f);
        ASSERT_TRUE(house.IsReady(format, "unit"));
        house.Show(format, "unit");
        engine::HouseAdCard* card = house.ShownCard();
        ASSERT_TRUE(card);
        ASSERT_TRUE(card->closeButton && card->callToAction && card->countdownText &&
                    card->waitingObject);
        // The two formats differ here: an interstitial opens with its close button locked, while
        // only the rewarded card has an object for the earned reward.
        EXPECT_EQ(card->closeLocked, format == AdFormat::Interstitial);
        EXPECT_EQ(card->earnedObject != nullptr, format == AdFormat::Rewarded);
        Frames(1);
        EXPECT_FALSE(card->countdownText->text.empty());
        // The card's own time has to run out first, so that the press comes when the interstitial
        // may be closed.
        Seconds(static_cast<float>(card->seconds) + 0.1f);
        card->closeButton->Press();
        Frames(1);
        EXPECT_FALSE(house.ShownCard());
    }
    // The house network is a local object, so the banner using it is destroyed and the services
    // are pointed back at the fake before it goes out of scope.
    scene->Destroy(&banner->GetObject());
    Frames(1);
    engine::Services::Get().ads = &network;
}

}  // namespace
}  // namespace game
