#pragma once
// The platform services a run uses, wired up by the program at start-up. Game code reaches the
// save store, the asset catalogue, the clock, random numbers, the ad network and the device's
// facts through here; tests wire their own.
#include <string>

namespace engine {

class AdNetwork;
class AssetCatalogue;
class ContentFS;
class LocalClock;
class Random;
class SaveStore;

// Desktop: copies the text to the clipboard and shows a notice; phones: the share sheet.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const std::string& subject, const std::string& text) = 0;
};

struct Services {
    SaveStore* saveStore = nullptr;
    AssetCatalogue* assets = nullptr;
    const ContentFS* content = nullptr;
    LocalClock* clock = nullptr;
    Random* random = nullptr;
    ShareSheet* share = nullptr;
    AdNetwork* ads = nullptr;           // none: the game shows no ads
    std::string systemLanguage = "en";  // ISO 639-1 code of the device language
    std::string dataFolder;             // where saves and the embedded service keep files
    std::string serverUrl;              // empty: the embedded service
    // The player chose to leave the game: the program ends its loop after this frame (on a
    // phone, the activity finishes).
    bool quitRequested = false;

    static Services& Get();
};

}  // namespace engine
