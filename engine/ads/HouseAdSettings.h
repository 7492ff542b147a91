#pragma once
// The house network's settings: how long a load takes, how often it fills, how often a display
// fails, how long the cards keep the player, and which card templates it serves. Read from a
// JSON file of the content (`data/ads/HouseAds.json`), so a test overlay or a script's content
// folder can make the network slow, empty or failing; the program's options override the three
// rates.
#include <optional>
#include <string>

namespace engine {

class ContentFS;

struct HouseAdSettings {
    double initialiseSeconds = 0.2;         // from Initialise to `initialised`
    double loadSeconds = 1.5;               // from Load to `loaded` or `loadFailed`
    double fillRate = 1.0;                  // chance that a load brings an ad (else "no fill")
    double failureRate = 0.0;               // chance that showing a loaded ad fails
    double offlineSeconds = 0.0;            // loads ending before this time fail ("no connection")
    double rewardedSeconds = 5.0;           // the rewarded card's countdown before it pays
    double interstitialCloseSeconds = 3.0;  // the interstitial card's close button waits this
    double revenue = 0.0;                   // reported with each display
    std::string rewardLabel = "Supplies";   // what the network says the reward is
    int rewardAmount = 1;
    std::string rewardedCard = "templates/ads/HouseAd_Rewarded.json";
    std::string interstitialCard = "templates/ads/HouseAd_Interstitial.json";
    std::string bannerStrip = "templates/ads/HouseAd_Banner.json";

    // Parses the settings; an unknown key, a value of the wrong type or out of its range is an
    // error naming the file and the key.
    static std::optional<HouseAdSettings> Parse(const std::string& json, const std::string& file,
                                                std::string& error);
    static std::optional<HouseAdSettings> Read(const ContentFS& content, const std::string& path,
                                               std::string& error);
};

}  // namespace engine
