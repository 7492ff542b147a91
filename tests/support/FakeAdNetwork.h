/*
 * Keeps a log of what the game asks of its ads and lets a test play the network's side. Requests
 * come in through the overrides and end as entries in `calls`; events go out when a test calls
 * FinishInitialise or a Report method, which raise the base class's events. The two directions
 * share `started` and `ready`, which the game reads back through IsInitialised and IsReady.
 * Initialise only logs, so the network stays unstarted until FinishInitialise.
 */
#pragma once
// An ad network for tests: it records every request made of it and reports nothing by itself;
// the test says when it has started, loaded, failed or paid, as a network would from a frame.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AdNetwork.h"

namespace game::testing {

class FakeAdNetwork : public engine::AdNetwork {
public:
    struct Call {
        std::string what;
        engine::AdFormat format = engine::AdFormat::Rewarded;
        std::string unit;
    };
    std::vector<Call> calls;
    std::set<std::pair<engine::AdFormat, std::string>> ready;
    bool started = false;

    // The key travels in `unit`. The {} gives the format the enum's zero value, not the default
    // written in Call.
    void SetSdkKey(const std::string& key) override { calls.push_back({"SetSdkKey", {}, key}); }
    void SetUserId(const std::string& id) override { calls.push_back({"SetUserId", {}, id}); }
    void Initialise() override { calls.push_back({"Initialise", {}, {}}); }
    bool IsInitialised() const override { return started; }
    void Load(engine::AdFormat format, const std::string& unit) override {
        calls.push_back({"Load", format, unit});
    }
    bool IsReady(engine::AdFormat format, const std::string& unit) const override {
        return ready.count({format, unit}) > 0;
    }
    void Show(engine::AdFormat format, const std::string& unit) override {
        calls.push_back({"Show", format, unit});
        // Showing uses the ad up: IsReady is false for this unit until ReportLoaded puts it back.
        ready.erase({format, unit});
    }
    void CreateBanner(const std::string& unit, engine::BannerPosition) override {
        calls.push_back({"CreateBanner", engine::AdFormat::Banner, unit});
    }
    void SetBannerBackgroundColor(const std::string& unit, glm::vec4) override {
        calls.push_back({"SetBannerBackgroundColor", engine::AdFormat::Banner, unit});
    }
    void ShowBanner(const std::string& unit) override {
        calls.push_back({"ShowBanner", engine::AdFormat::Banner, unit});
    }
    void HideBanner(const std::string& unit) override {
        calls.push_back({"HideBanner", engine::AdFormat::Banner, unit});
    }

    int Count(const std::string& what, engine::AdFormat format) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.what == what && c.format == format;
        return n;
    }

    void FinishInitialise() {
        // Set before the event, so a listener that asks IsInitialised already gets true.
        started = true;
        initialised.Raise();
    }
    void ReportLoaded(engine::AdFormat format, const std::string& unit) {
        // Inserted before the event for the same reason: a listener may ask IsReady or call Show
        // at once.
        ready.insert({format, unit});
        Events(format).loaded.Raise(unit);
    }
    void ReportLoadFailed(engine::AdFormat format, const std::string& unit) {
        Events(format).loadFailed.Raise(unit, "no fill");
    }
    void ReportDisplayFailed(engine::AdFormat format, const std::string& unit) {
        Events(format).displayFailed.Raise(unit, "the ad could not be shown");
    }
    void ReportReward(const std::string& unit, const engine::AdReward& reward) {
        rewarded.rewardReceived.Raise(unit, reward);
    }
};

}  // namespace game::testing
