// The house ad network on a scene of its own with small card templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/HouseAdCard.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/ads/RegisterAds.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"
#include "tests/support/TempPath.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A card: a close button, a picture to press and a countdown line.
const char* kCard = R"({
  "name": "Card",
  "components": [{"type": "Canvas"},
                 {"type": "HouseAdCard", "closeButton": "Close", "callToAction": "Art",
                  "countdownText": "Waiting/Seconds", "waitingObject": "Waiting",
                  "earnedObject": "Earned", "background": "Art"}],
  "children": [
    {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                      {"type": "Button"}]},
    {"name": "Art", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                    {"type": "Button"}]},
    {"name": "Waiting", "children": [
      {"name": "Seconds", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Earned", "components": [{"type": "RectTransform"}]}
  ]
})";

// Runs the network against real files and a hand-stepped scene. SetUp writes the same card under
// three names and shortens the waits; a test may then alter the settings before Start builds the
// network from them. Start subscribes to the events, and what they report gathers in heard until
// Take hands it over and empties it. Time moves only through Frames, 0.1 s a step, so the tests
// choose how far a load or countdown has got. Loaded brings a unit to the point where it can be
// shown.
class HouseAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        RegisterAdComponents();
        root = bulwark::test::TempPath("content");
        fs::create_directories(root / "ads");
        for (const char* name : {"Rewarded", "Interstitial", "Banner"}) {
            std::ofstream(root / "ads" / (std::string(name) + ".json")) << kCard;
        }
        // The catalogue is built on a reference to content, so content must be made first and
        // outlive it; the order of the members below ensures that on destruction.
        content = std::make_unique<ContentFS>(root);
        catalogue = std::make_unique<AssetCatalogue>(*content);
        catalogue->RegisterLoader("template", std::make_shared<TemplateLoader>());
        // The waits are kept to whole tenths of a second to fit the 0.1 s frame: a load takes 10
        // frames, the rewarded countdown 30 and the interstitial wait 20.
        settings.initialiseSeconds = 0.0;
        settings.loadSeconds = 1.0;
        settings.rewardedSeconds = 3.0;
        settings.interstitialCloseSeconds = 2.0;
        settings.rewardLabel = "Coins";
        settings.rewardAmount = 7;
        settings.rewardedCard = "ads/Rewarded.json";
        settings.interstitialCard = "ads/Interstitial.json";
        settings.bannerStrip = "ads/Banner.json";
    }
    void TearDown() override {
        // The network goes first because it was built on the scene and the catalogue. The parent
        // folder is removed rather than root alone, so nothing of the temporary path is left
        // behind.
        network.reset();
        scene.Clear();
        fs::remove_all(root.parent_path());
    }
    // The network with the settings as they stand, started, and what it reports written down.
    void Start() {
        // Assigning here would build the new network before destroying an old one, so tests that
        // call Start in a loop reset the network at the end of each pass.
        network = std::make_unique<HouseAdNetwork>(scene, *catalogue, settings, 7);
        for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
            AdFormatEvents& e = network->Events(f);
            e.loaded.Subscribe(this, [this](const std::string& u) { Heard("loaded " + u); });
            e.loadFailed.Subscribe(this, [this](const std::string& u, const std::string& why) {
                Heard("loadFailed " + u + ": " + why);
            });
            e.displayed.Subscribe(this, [this](const std::string& u) { Heard("displayed " + u); });
            e.displayFailed.Subscribe(this, [this](const std::string& u, const std::string& why) {
                Heard("displayFailed " + u + ": " + why);
            });
            e.clicked.Subscribe(this, [this](const std::string& u) { Heard("clicked " + u); });
            e.hidden.Subscribe(this, [this](const std::string& u) { Heard("hidden " + u); });
            e.rewardReceived.Subscribe(this, [this](const std::string& u, const AdReward& r) {
                Heard("reward " + u + " " + r.label + " " + std::to_string(r.amount));
            });
        }
        // Subscribed before Initialise so the event cannot be missed. With initialiseSeconds at 0
        // the single frame below is enough to raise it, which leaves "initialised" as the first
        // entry in heard.
        network->initialised.Subscribe(this, [this] { Heard("initialised"); });
        network->Initialise();
        Frames(1);
    }
    // An event raised straight from a call such as Load or Show, not from a frame, fails the test
    // here. It is an EXPECT, so the entry is still recorded and later comparisons show the whole
    // sequence.
    void Heard(const std::string& what) {
        EXPECT_TRUE(inFrame) << what << " was raised outside the frame";
        heard.push_back(what);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Set around the scene's frame alone, so calls a test makes between frames count as
            // outside.
            inFrame = true;
            scene.Frame(0.1f);
            inFrame = false;
        }
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number does not lose one: 0.3 gives 3.5 and so 3 frames, 1.1 gives 11.
    void Seconds(double s) { Frames(static_cast<int>(s * 10 + 0.5)); }
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
    // Loads the unit and runs the frames the load takes.
    void Loaded(AdFormat format, const std::string& unit) {
        network->Load(format, unit);
        Seconds(settings.loadSeconds);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(network->IsReady(format, unit));
        // Drops "initialised" and "loaded", so a test's next Take holds only what followed the
        // load.
        Take();
    }

    fs::path root;
    std::unique_ptr<ContentFS> content;
    std::unique_ptr<AssetCatalogue> catalogue;
    Scene scene;
    HouseAdSettings settings;
    // Declared after the scene, catalogue and settings it is built from, so it is destroyed before
    // them even without the reset in TearDown.
    std::unique_ptr<HouseAdNetwork> network;
    std::vector<std::string> heard;
    bool inFrame = false;
};

TEST_F(HouseAdNetworkTest, SettingsFileErrorsNameTheFileAndTheSetting) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The messages are compared whole, so a change of wording in the parser must be made here too.
    // "fillrate" shows that names are matched by case, and an empty card path is refused like a
    // value of the wrong type.
    const Case cases[] = {
        {R"({"fillRate": 1.5})", "ads.json: \"fillRate\" must be from 0 to 1"},
        {R"({"loadSeconds": "fast"})", "ads.json: \"loadSeconds\" is not a number"},
        {R"({"fillrate": 1})", "ads.json: \"fillrate\" is not a setting of the house ads"},
        {R"({"rewardAmount": 1.5})", "ads.json: \"rewardAmount\" is not a whole number"},
        {R"({"rewardedCard": ""})", "ads.json: \"rewardedCard\" is not a text"},
        {R"([1, 2])", "ads.json: is not a JSON object"},
        {R"({"failureRate": -0.1})", "ads.json: \"failureRate\" must be from 0 to 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(HouseAdSettings::Parse(c.json, "ads.json", error)) << c.json;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Standard JSON has no comments, yet the parser takes this line. A setting left out keeps its
    // default, which is read from a fresh HouseAdSettings so that the test does not repeat the
    // number.
    auto s = HouseAdSettings::Parse(
        "// comments are allowed\n{\"fillRate\": 0.25, \"offlineSeconds\": 30}", "ads.json", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->fillRate, 0.25);
    EXPECT_EQ(s->offlineSeconds, 30.0);
    EXPECT_EQ(s->loadSeconds, HouseAdSettings{}.loadSeconds);
}

TEST_F(HouseAdNetworkTest, ALoadTakesItsTimeAndIsReportedFromAFrame) {
    Start();
    EXPECT_EQ(Take(), std::vector<std::string>{"initialised"});
    network->Load(AdFormat::Rewarded, "r1");
    network->Load(AdFormat::Rewarded, "r1");  // already loading: nothing more
    EXPECT_EQ(network->LoadCount(), 1u);
    // Eight frames fall short of the 1.0 s load; the three further on bring it to 1.1 s and past
    // its end.
    Seconds(0.8);
    EXPECT_FALSE(network->IsReady(AdFormat::Rewarded, "r1"));
    EXPECT_TRUE(Take().empty());
    Seconds(0.3);
    EXPECT_TRUE(network->IsReady(AdFormat::Rewarded, "r1"));
    // Readiness belongs to the format and unit together, so the same unit name under another
    // format is not ready.
    EXPECT_FALSE(network->IsReady(AdFormat::Interstitial, "r1"));
    EXPECT_EQ(Take(), std::vector<std::string>{"loaded r1"});
}

TEST_F(HouseAdNetworkTest, LoadsFailWithoutFillAndWhileOffline) {
    struct Case {
        const char* name;
        double fill;
        double offline;
        const char* heard;
    };
    // Fill rates of 0 and 1 leave nothing to chance, and 100 s offline far outlasts the 1.2 s that
    // a case runs.
    const Case cases[] = {
        {"no fill", 0.0, 0.0, "loadFailed i1: no fill"},
        {"offline", 1.0, 100.0, "loadFailed i1: no connection"},
        {"filled", 1.0, 0.0, "loaded i1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.fillRate = c.fill;
        settings.offlineSeconds = c.offline;
        Start();
        Take();
        network->Load(AdFormat::Interstitial, "i1");
        Seconds(1.1);
        EXPECT_EQ(Take(), std::vector<std::string>{c.heard});
        network.reset();
    }
}

TEST_F(HouseAdNetworkTest, TheRewardedCardPaysOnlyWhenClosedAfterItsCountdown) {
    // Both passes press the same close button; only the time before the press differs, so the
    // reward must hang on the countdown.
    for (bool waited : {false, true}) {
        SCOPED_TRACE(waited ? "watched" : "closed early");
        Start();
        Loaded(AdFormat::Rewarded, "r1");
        network->Show(AdFormat::Rewarded, "r1");
        EXPECT_FALSE(network->IsReady(AdFormat::Rewarded, "r1")) << "a shown ad is used up";
        Frames(1);
        EXPECT_EQ(Take(), (std::vector<std::string>{"displayed r1"}));
        HouseAdCard* card = network->ShownCard();
        ASSERT_TRUE(card);
        // A rewarded card may be closed at once, at the cost of the reward, unlike the
        // interstitial, whose button starts locked.
        EXPECT_TRUE(card->closeButton->IsInteractable());
        // At most one 0.1 s frame has been counted, so at least 2.9 s remain and the line still
        // reads 3.
        EXPECT_EQ(card->countdownText->text, "3");
        EXPECT_TRUE(card->waitingObject->ActiveSelf());
        EXPECT_FALSE(card->earnedObject->ActiveSelf());
        card->callToAction->Press();
        Frames(1);
        EXPECT_EQ(Take(), (std::vector<std::string>{"clicked r1"}));
        if (waited) {
            // Comes on top of the two frames already run, so the 3.0 s countdown is over with a
            // little to spare.
            Seconds(3.0);
            EXPECT_TRUE(card->Watched());
            EXPECT_FALSE(card->waitingObject->ActiveSelf());
            EXPECT_TRUE(card->earnedObject->ActiveSelf());
        }
        // The press takes effect in the next frame, after which the network no longer has the
        // card; the card pointer must not be used beyond that point.
        card->closeButton->Press();
        Frames(1);
        EXPECT_FALSE(network->ShownCard());
        if (waited) {
            // The order matters: the reward is reported before the ad is hidden, so a listener to
            // hidden already knows whether it was paid.
            EXPECT_EQ(Take(), (std::vector<std::string>{"reward r1 Coins 7", "hidden r1"}));
        } else {
            EXPECT_EQ(Take(), (std::vector<std::string>{"hidden r1"}));
        }
        network.reset();
    }
}

TEST_F(HouseAdNetworkTest, TheInterstitialCanBeClosedOnlyAfterItsWait) {
    Start();
    Loaded(AdFormat::Interstitial, "i1");
    network->Show(AdFormat::Interstitial, "i1");
    Frames(1);
    HouseAdCard* card = network->ShownCard();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->closeButton->IsInteractable());
    // Pressing a button that is not interactable does nothing: the card is still up a frame later.
    card->closeButton->Press();
    Frames(1);
    EXPECT_TRUE(network->ShownCard());
    Seconds(2.0);
    EXPECT_TRUE(card->closeButton->IsInteractable());
    card->closeButton->Press();
    Frames(1);
    // Nothing was taken since the show, so this also proves that the refused press raised no event
    // and that an interstitial pays no reward.
    EXPECT_EQ(Take(), (std::vector<std::string>{"displayed i1", "hidden i1"}));
}

TEST_F(HouseAdNetworkTest, AFailedDisplayIsReportedAndUsesTheAdUp) {
    // Rate 1.0 makes every show fail but leaves loading alone, so Loaded still succeeds.
    settings.failureRate = 1.0;
    Start();
    Loaded(AdFormat::Rewarded, "r1");
    network->Show(AdFormat::Rewarded, "r1");
    // Both failures wait for the same frame and are reported in the order the shows were asked.
    network->Show(AdFormat::Interstitial, "i1");  // never loaded
    Frames(1);
    EXPECT_FALSE(network->ShownCard());
    EXPECT_FALSE(network->IsReady(AdFormat::Rewarded, "r1"));
    EXPECT_EQ(Take(), (std::vector<std::string>{"displayFailed r1: the card could not be shown",
                                                "displayFailed i1: no ad is loaded"}));
}

TEST_F(HouseAdNetworkTest, ALoadAskedWhileItsAdIsOnScreenStartsWhenItCloses) {
    Start();
    Loaded(AdFormat::Rewarded, "r1");
    network->Show(AdFormat::Rewarded, "r1");
    Frames(1);
    network->Load(AdFormat::Rewarded, "r1");
    // Twice the load time: had the load begun while the card was up, the unit would be ready by
    // now.
    Seconds(2.0);
    EXPECT_FALSE(network->IsReady(AdFormat::Rewarded, "r1"));
    network->ShownCard()->closeButton->Press();
    Frames(1);
    // The load's 1.0 s counts from the closing, so 11 more frames cover it.
    Seconds(1.1);
    EXPECT_TRUE(network->IsReady(AdFormat::Rewarded, "r1"));
}

TEST_F(HouseAdNetworkTest, ACardClearedAwayEndsItsAdUnwatched) {
    Start();
    Loaded(AdFormat::Rewarded, "r1");
    network->Show(AdFormat::Rewarded, "r1");
    Frames(1);
    Take();
    // Past the 3.0 s countdown, so a press on close would have paid. The card is destroyed
    // instead, and only "hidden" may follow.
    Seconds(3.5);
    scene.Destroy(&network->ShownCard()->GetObject());
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"hidden r1"}));
}

TEST_F(HouseAdNetworkTest, TheBannerStandsWhereAndOnWhatColourItIsAsked) {
    Start();
    Take();
    // Banners need no Load: CreateBanner brings the "loaded" event, and showing one that was never
    // created fails like any other display, through an event in the next frame.
    network->ShowBanner("b1");  // not created
    network->CreateBanner("b1", BannerPosition::TopCenter);
    network->SetBannerBackgroundColor("b1", {0.0f, 0.0f, 0.0f, 1.0f});
    network->ShowBanner("b1");
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"displayFailed b1: no banner was created",
                                                "loaded b1", "displayed b1"}));
    std::vector<HouseAdCard*> cards;
    scene.ForEachObject(
        [&](GameObject& o) {
            if (auto* c = o.GetComponent<HouseAdCard>()) cards.push_back(c);
        },
        true);
    ASSERT_EQ(cards.size(), 1u);
    // The card's background names the "Art" child, so the placing and the colour are read from
    // that object and not from the card's root.
    auto* rect = cards[0]->background->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchorMin.y, 1.0f);
    EXPECT_EQ(rect->pivot.y, 1.0f);
    EXPECT_EQ(cards[0]->background->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // Creating the same unit again moves the banner already there: rect, taken before the call,
    // shows the new anchor.
    network->CreateBanner("b1", BannerPosition::BottomCenter);
    EXPECT_EQ(rect->anchorMax.y, 0.0f);
    // Hiding switches the card's object off at once, with no frame needed, and keeps it in the
    // scene.
    network->HideBanner("b1");
    EXPECT_FALSE(cards[0]->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace engine
