#pragma once
// A campaign played by the simulator: from wave 2 (the tutorial wave behind it) up to a chosen
// level, with the camp kept by a play pattern and purchases made by a policy, every wave fought
// by the game's own battle with automatic waves and skills. A lost wave is played again after
// another visit to the camp; a level lost too many times in a row is a dead end and ends the
// campaign there.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/balance/PurchasePolicy.h"

namespace game::balance {

// How the player keeps the camp between waves.
struct PlayPattern {
    std::string name;
    double mineMinutes = 3.0;  // watching the mine before each wave
    double farmMinutes = 2.0;
    double tapsPerMinute = 10.0;
    int wavesPerSession = 10;  // waves played in one sitting (0: one endless sitting)
    double hoursAway = 1.0;    // the game closed between sittings
};
// "steady" and "evenings", the two patterns balance.md shows; nothing for another name.
std::optional<PlayPattern> PatternNamed(std::string_view name);

struct CampaignSetup {
    PlayPattern pattern;
    Policy policy = Policy::CheapestFirst;
    uint64_t seed = 1;
    int lastLevel = 200;    // the campaign ends once this level is won
    int deadEndLosses = 8;  // losses in a row at one level that make it a dead end
    double frameStep = 1.0 / 60.0;
    std::filesystem::path folder;  // scratch folder of the run's save
    std::filesystem::path contentOverlay;
};

// One wave played, with the camp's income since the wave before.
struct WaveRecord {
    int level = 0;
    int attempt = 0;  // waves played before this one in the campaign
    bool won = false;
    double seconds = 0.0;
    double wallLeft = 0.0;
    int64_t battleGold = 0;  // net: kills and victory minus skills
    int64_t battleGems = 0;
    int64_t mineGold = 0;
    int64_t farmGrain = 0;
    int64_t tapGems = 0;
    double campMinutes = 0.0;  // minutes spent in the camp before it
    double hoursAway = 0.0;
    // After the wave.
    int64_t gold = 0, gems = 0, grain = 0;
    int soldiers = 0, wallLevel = 0, miners = 0, farmers = 0, residents = 0;
    std::vector<Purchase> bought;  // bought just before it
};

struct CampaignResult {
    uint64_t seed = 0;
    std::vector<WaveRecord> waves;
    bool deadEnd = false;
    int deadEndLevel = 0;
    std::string error;      // the game could not run (content, save), not a balance result
    std::string finalSave;  // the save's bytes at the end
};

// Plays one campaign. `progress(level, attempt)` is told after every wave.
CampaignResult PlayCampaign(const CampaignSetup& setup,
                            const std::function<void(const WaveRecord&)>& progress = {});

}  // namespace game::balance
