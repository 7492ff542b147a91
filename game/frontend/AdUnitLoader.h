#pragma once
// Keeps one ad unit loading: asks the network for it, counts the failures in a row and, after a
// failed load or a failed display, asks again once the back-off of AdRules has passed. While a
// load is under way or a retry is waiting, further asks change nothing, so a failing network is
// asked once per back-off and never twice at a time. The ad manager keeps two (rewarded and
// interstitial), the stand-alone Interstitial and Rewarded components one each.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/AdNetwork.h"

namespace game {

class AdUnitLoader {
public:
    AdUnitLoader(engine::AdFormat format, std::string label);
    ~AdUnitLoader() { Detach(); }
    AdUnitLoader(const AdUnitLoader&) = delete;
    AdUnitLoader& operator=(const AdUnitLoader&) = delete;

    // Listens to the network's load and display results for this unit (`now` gives real seconds)
    // until Detach; `onLoaded` runs after each load of the unit.
    void Attach(engine::AdNetwork& network, std::function<double()> now);
    void Detach();
    std::function<void()> onLoaded;

    engine::AdFormat Format() const { return format_; }
    // Whether the network's notification concerns this unit.
    bool Concerns(const std::string& unitId) const { return unitId == unitId_; }
    void SetUnitId(std::string unitId) { unitId_ = std::move(unitId); }
    const std::string& UnitId() const { return unitId_; }

    bool IsReady(const engine::AdNetwork& network) const;
    // Asks for the ad unless it is ready, loading or waiting for its retry. True when it asked.
    bool Load(engine::AdNetwork& network);
    // The scheduled retry, when its time has come (`now` in real seconds).
    void Tick(engine::AdNetwork& network, double now);

    void Loaded();
    // A failed load or a failed display: one more failure in a row, and a retry after the
    // back-off (logged with the reason).
    void Failed(double now, const std::string& what, const std::string& reason);

    int32_t retryAttempt = 0;     // failures in a row
    double retryDelay = 0.0;      // the wait last scheduled, in seconds
    int32_t loadRequests = 0;     // loads asked of the network
    bool loading = false;         // a load is under way
    bool retryScheduled = false;  // a retry waits for retryAt
    double retryAt = 0.0;

private:
    void HeardLoaded(const std::string& unitId);
    void HeardFailed(const std::string& unitId, const std::string& what, const std::string& reason);

    engine::AdNetwork* network_ = nullptr;  // attached to
    std::function<double()> now_;
    engine::AdFormat format_;
    std::string label_;
    std::string unitId_;
};

}  // namespace game
