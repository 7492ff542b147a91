#pragma once
// What the simulator shows of its campaigns: a line per level (over every seed), the targets the
// curve is held to, a CSV of the levels and one of the purchases, and a plot of the curve.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/balance/Campaign.h"

namespace game::balance {

struct LevelSummary {
    int level = 0;
    int attempts = 0;
    int wins = 0;
    int seedsReached = 0;
    int worstLossesInRow = 0;  // the longest run of losses at this level in any seed
    double meanSeconds = 0.0;
    double meanWallLeft = 0.0;  // over the wins
    // Means per wave played at this level.
    double battleGold = 0.0, mineGold = 0.0, farmGrain = 0.0, gems = 0.0;
    double soldiers = 0.0, wallLevel = 0.0, miners = 0.0;
    double hoursPlayed = 0.0;  // camp and battle time up to this level, mean over seeds
    int bought = 0;            // purchases before waves of this level, all seeds
    int worstWait = 0;         // the longest wait of those purchases, in waves
    std::string boughtNames;   // of the first seed
    double WinRate() const { return attempts ? static_cast<double>(wins) / attempts : 0.0; }
};

std::vector<LevelSummary> Summarise(const std::vector<CampaignResult>& runs);

// The targets a shipped curve meets; each is checked and reported.
struct Targets {
    double winRateLow = 0.5;  // every level's win rate at least this
    int lossesInRow = 3;      // no level lost more often than this in a row
    int waitWaves = 15;       // every purchase made within this many waves of wanting it
};
struct TargetCheck {
    bool deadEnd = false;
    double lowestWinRate = 1.0;
    int lowestWinRateLevel = 0;
    int worstLossesInRow = 0;
    int worstLossesLevel = 0;
    int worstWait = 0;
    std::string worstWaitWhat;
    int levelsBelowBand = 0;
    int lastLevel = 0;  // the highest level reached by every seed
    // Lost waves: how many, the dearest loss in battle gold, and the largest share of the next
    // win's pay a loss took (above 1: retrying made the player poorer).
    int losses = 0;
    int64_t dearestLoss = 0;
    double worstLossShare = 0.0;
    int worstLossShareLevel = 0;
    bool Met(const Targets& t) const {
        return !deadEnd && worstLossesInRow <= t.lossesInRow && worstWait <= t.waitWaves &&
               levelsBelowBand == 0;
    }
};
TargetCheck CheckTargets(const std::vector<CampaignResult>& runs,
                         const std::vector<LevelSummary>& levels, const Targets& targets);

void PrintLevels(std::FILE* out, const std::vector<LevelSummary>& levels, int every);
void PrintTargets(std::FILE* out, const TargetCheck& check, const Targets& targets);
bool WriteLevelsCsv(const std::string& path, const std::vector<LevelSummary>& levels,
                    std::string& error);
bool WritePurchasesCsv(const std::string& path, const std::vector<CampaignResult>& runs,
                       std::string& error);
// The curve as a picture: win rate, wall left, soldiers of 15 and wall level of 10 against the
// level, on a 0-1 scale with a grid line every 25 levels and every quarter.
bool WritePlot(const std::string& path, const std::vector<LevelSummary>& levels,
               std::string& error);

}  // namespace game::balance
