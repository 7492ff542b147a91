#include "game/frontend/AdUnitLoader.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/frontend/AdRules.h"

namespace game {

AdUnitLoader::AdUnitLoader(engine::AdFormat format, std::string label)
    : format_(format), label_(std::move(label)) {}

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
    retryScheduled = false;
    Load(network);
}

void AdUnitLoader::Loaded() {
    loading = false;
    retryAttempt = 0;
    engine::Log::Debug(label_ + " ad loaded");
}

void AdUnitLoader::Failed(double now, const std::string& what, const std::string& reason) {
    loading = false;
    ++retryAttempt;
    retryDelay = AdRetryDelaySeconds(retryAttempt);
    retryScheduled = true;
    retryAt = now + retryDelay;
    char delay[32];
    std::snprintf(delay, sizeof delay, "%g", retryDelay);
    engine::Log::Debug(label_ + " ad failed to " + what + " (" + reason + "), " +
                       std::to_string(retryAttempt) + " in a row: next try in " + delay + " s");
}

}  // namespace game
