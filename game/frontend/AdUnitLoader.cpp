/*
 * Takes one ad unit through load, failure and timed retry. Attach subscribes to the network's
 * events; the Heard methods drop those of other units and pass the rest to Loaded or Failed.
 * Failed only schedules a retry, and a later Tick sends it through Load. The network must outlive
 * the attachment, because Detach, which the destructor also calls, uses the stored pointer.
 */
#include "game/frontend/AdUnitLoader.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/frontend/AdRules.h"

namespace game {

AdUnitLoader::AdUnitLoader(engine::AdFormat format, std::string label)
    : format_(format), label_(std::move(label)) {}

void AdUnitLoader::Attach(engine::AdNetwork& network, std::function<double()> now) {
    // Drops an earlier subscription first, so the loader listens to one network at a time.
    Detach();
    network_ = &network;
    now_ = std::move(now);
    engine::AdFormatEvents& events = network.Events(format_);
    events.loaded.Subscribe(this, [this](const std::string& unit) { HeardLoaded(unit); });
    events.loadFailed.Subscribe(this, [this](const std::string& unit, const std::string& why) {
        HeardFailed(unit, "load", why);
    });
    events.displayFailed.Subscribe(this, [this](const std::string& unit, const std::string& why) {
        HeardFailed(unit, "show", why);
    });
}

void AdUnitLoader::Detach() {
    if (!network_) return;
    engine::AdFormatEvents& events = network_->Events(format_);
    events.loaded.Unsubscribe(this);
    events.loadFailed.Unsubscribe(this);
    events.displayFailed.Unsubscribe(this);
    network_ = nullptr;
}

void AdUnitLoader::HeardLoaded(const std::string& unitId) {
    if (unitId != unitId_) return;
    Loaded();
    if (onLoaded) onLoaded();
}

void AdUnitLoader::HeardFailed(const std::string& unitId, const std::string& what,
                               const std::string& reason) {
    if (unitId == unitId_) Failed(now_ ? now_() : 0.0, what, reason);
}

bool AdUnitLoader::IsReady(const engine::AdNetwork& network) const {
    return network.IsReady(format_, unitId_);
}

bool AdUnitLoader::Load(engine::AdNetwork& network) {
    if (loading || retryScheduled || network.IsReady(format_, unitId_)) return false;
    loading = true;
    ++loadRequests;
    network.Load(format_, unitId_);
    return true;
}

void AdUnitLoader::Tick(engine::AdNetwork& network, double now) {
    if (!retryScheduled || now < retryAt) return;
    // Must be cleared before the call, because Load refuses while a retry is scheduled.
    retryScheduled = false;
    Load(network);
}

void AdUnitLoader::Loaded() {
    loading = false;
    // The next failure counts as the first again and waits 2 s.
    retryAttempt = 0;
    engine::Log::Debug(label_ + " ad loaded");
}

void AdUnitLoader::Failed(double now, const std::string& what, const std::string& reason) {
    loading = false;
    ++retryAttempt;
    // A third failure in a row at 100 s gives a delay of 8 s and a retry at 108 s.
    retryDelay = AdRetryDelaySeconds(retryAttempt);
    retryScheduled = true;
    retryAt = now + retryDelay;
    char delay[32];
    std::snprintf(delay, sizeof delay, "%g", retryDelay);
    engine::Log::Debug(label_ + " ad failed to " + what + " (" + reason + "), " +
                       std::to_string(retryAttempt) + " in a row: next try in " + delay + " s");
}

}  // namespace game
