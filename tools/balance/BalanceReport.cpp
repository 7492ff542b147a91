/*
 * Turns the simulator's finished campaigns into figures, printed reports and files. Summarise
 * folds the waves of all runs into one LevelSummary per level, in rising order, and most of the
 * rest builds on that. CheckTargets takes the summaries together with the runs they were made
 * from, and PrintTargets shows its result. The printed table, the levels CSV and the plot read the
 * summaries alone, while the purchases CSV goes straight to the runs.
 */
#include "tools/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/render/Bitmap.h"

namespace game::balance {

namespace {

// What was bought, short: the camp's many small things counted by kind, the army's by name.
std::string Shopping(const std::vector<Purchase>& bought) {
    // The map sorts the counted kinds by their enum value, whatever order they were bought in.
    std::map<OfferKind, int> counted;
    std::string named;
    for (const Purchase& p : bought) {
        switch (p.kind) {
            case OfferKind::Miner:
            case OfferKind::Farmer:
            case OfferKind::Resident:
            case OfferKind::Storage:
            case OfferKind::Weapon:
                ++counted[p.kind];
                break;
            // A kind not listed above is written out by its own name, in order of purchase, so a
            // new OfferKind lands here until it is given a case.
            default:
                named += (named.empty() ? "" : " ") + p.what;
        }
    }
    // Names come first, then the counts: one item called Bow and two miners give "Bow 2 " followed
    // by the miner kind's name.
    std::string out = named;
    for (const auto& [kind, n] : counted)
        out +=
            (out.empty() ? "" : " ") + std::to_string(n) + " " + std::string(OfferKindName(kind));
    return out;
}

}  // namespace

// Gathers plain sums per level over all runs, then divides each by its own count at the end. A
// level gets an entry only once a wave was played at it, so no runs give an empty result.
std::vector<LevelSummary> Summarise(const std::vector<CampaignResult>& runs) {
    std::map<int, LevelSummary> byLevel;
    std::map<int, int> wallWins;
    for (size_t r = 0; r < runs.size(); ++r) {
        const CampaignResult& run = runs[r];
        double hours = 0.0;
        int previousLevel = 0, lossesInRow = 0;
        for (const WaveRecord& w : run.waves) {
            // Camp and battle time only; hours away are not added. 5 camp minutes and a 60 second
            // battle make 360 / 3600 = 0.1 hours.
            hours += (w.campMinutes * 60.0 + w.seconds) / 3600.0;
            LevelSummary& s = byLevel[w.level];
            s.level = w.level;
            // A change of level marks the run's first wave there: the seed is counted once and its
            // hours so far, this wave included, are taken. This relies on levels above 0 and on a
            // run's waves at one level being consecutive, since a return to an earlier level would
            // count the seed twice.
            if (w.level != previousLevel) {
                ++s.seedsReached;
                s.hoursPlayed += hours;
                lossesInRow = 0;
            }
            previousLevel = w.level;
            ++s.attempts;
            // Loss, loss, win, loss at one level counts 1, 2, 0, 1, so the worst is 2. The reset
            // above keeps a streak from running on into the next level.
            lossesInRow = w.won ? 0 : lossesInRow + 1;
            s.worstLossesInRow = std::max(s.worstLossesInRow, lossesInRow);
            if (w.won) {
                ++s.wins;
                // Summed over wins only, to match the division by wins below.
                s.meanWallLeft += w.wallLeft;
            }
            s.meanSeconds += w.seconds;
            s.battleGold += static_cast<double>(w.battleGold);
            s.mineGold += static_cast<double>(w.mineGold);
            s.farmGrain += static_cast<double>(w.farmGrain);
            s.gems += static_cast<double>(w.battleGems + w.tapGems);
            s.soldiers += w.soldiers;
            s.wallLevel += w.wallLevel;
            s.miners += w.miners;
            for (const Purchase& p : w.bought) {
                ++s.bought;
                s.worstWait = std::max(s.worstWait, p.waited);
            }
            if (r == 0) s.boughtNames += (s.boughtNames.empty() ? "" : "; ") + Shopping(w.bought);
        }
    }
    std::vector<LevelSummary> out;
    for (auto& [level, s] : byLevel) {
        double n = std::max(1, s.attempts);
        s.meanSeconds /= n;
        s.battleGold /= n;
        s.mineGold /= n;
        s.farmGrain /= n;
        s.gems /= n;
        s.soldiers /= n;
        s.wallLevel /= n;
        s.miners /= n;
        // These two have their own divisors: wins for the wall, seeds for the hours. A level that
        // was never won keeps a wall mean of 0.
        if (s.wins) s.meanWallLeft /= s.wins;
        if (s.seedsReached) s.hoursPlayed /= s.seedsReached;
        out.push_back(s);
    }
    return out;
}

// Takes the level figures from the summaries, but goes back to the waves for what those no longer
// hold: which win followed which loss, and what was waited for. The summaries must come from these
// same runs, or the seed count behind lastLevel is compared with the wrong total.
TargetCheck CheckTargets(const std::vector<CampaignResult>& runs,
                         const std::vector<LevelSummary>& levels, const Targets& targets) {
    TargetCheck c;
    // A run that ended in an error counts as a dead end as well, so a wave that timed out fails
    // the targets.
    for (const CampaignResult& run : runs)
        c.deadEnd = c.deadEnd || run.deadEnd || !run.error.empty();
    for (const LevelSummary& s : levels) {
        // Summaries rise by level, so the last match is the highest level that all seeds reached.
        if (s.seedsReached == static_cast<int>(runs.size())) c.lastLevel = s.level;
        // The comparison is strict and starts from 1.0: a tie names the lower level, and if no
        // wave was lost the level stays 0.
        if (s.WinRate() < c.lowestWinRate) {
            c.lowestWinRate = s.WinRate();
            c.lowestWinRateLevel = s.level;
        }
        if (s.WinRate() < targets.winRateLow) ++c.levelsBelowBand;
        if (s.worstLossesInRow > c.worstLossesInRow) {
            c.worstLossesInRow = s.worstLossesInRow;
            c.worstLossesLevel = s.level;
        }
    }
    for (const CampaignResult& run : runs) {
        for (size_t i = 0; i < run.waves.size(); ++i) {
            const WaveRecord& w = run.waves[i];
            if (w.won) continue;
            ++c.losses;
            // Kept as a signed change that starts at 0, so a lost wave that still earned gold does
            // not move it.
            c.dearestLoss = std::min(c.dearestLoss, w.battleGold);
            // Only the first win after the loss, in the same run, is used. A loss with no later
            // win adds to the count but gives no share.
            for (size_t j = i + 1; j < run.waves.size(); ++j) {
                if (!run.waves[j].won) continue;
                // The pay is raised to at least 1 to keep the division valid. Losing 300 before a
                // win that pays 200 gives 1.5, and a loss that cost nothing gives 0. Two losses
                // before the same win are each measured against it alone, not added up.
                double pay = static_cast<double>(std::max<int64_t>(1, run.waves[j].battleGold));
                double share = static_cast<double>(-std::min<int64_t>(0, w.battleGold)) / pay;
                if (share > c.worstLossShare) {
                    c.worstLossShare = share;
                    c.worstLossShareLevel = w.level;
                }
                break;
            }
        }
    }
    for (const CampaignResult& run : runs) {
        for (const WaveRecord& w : run.waves) {
            for (const Purchase& p : w.bought) {
                if (p.waited > c.worstWait) {
                    c.worstWait = p.waited;
                    c.worstWaitWhat = p.what + " (before wave " + std::to_string(p.wave) + ")";
                }
            }
        }
    }
    return c;
}

void PrintLevels(std::FILE* out, const std::vector<LevelSummary>& levels, int every) {
    std::fprintf(out, "%5s %6s %5s %6s %5s %9s %9s %8s %5s %4s %4s %6s %6s %5s  %s\n", "wave",
                 "win%", "lost", "sec", "wall", "battle", "mine", "grain", "gems", "sold", "wall",
                 "miners", "hours", "wait", "bought (first seed)");
    for (const LevelSummary& s : levels) {
        // With `every` at 25 this prints levels 1 to 10, 25, 50 and so on, plus each level with a
        // loss and the last one. The first test also keeps the modulo from dividing by 0.
        bool shown = every <= 1 || s.level <= 10 || s.level % every == 0 || s.WinRate() < 1.0 ||
                     s.level == levels.back().level;
        if (!shown) continue;
        // Cuts to 87 characters plus three dots, 90 in all.
        std::string names =
            s.boughtNames.size() > 90 ? s.boughtNames.substr(0, 87) + "..." : s.boughtNames;
        std::fprintf(out,
                     "%5d %5.0f%% %5d %6.0f %4.0f%% %9.0f %9.0f %8.0f %5.1f %4.1f %4.1f %6.1f "
                     "%6.1f %5d  %s\n",
                     s.level, 100.0 * s.WinRate(), s.attempts - s.wins, s.meanSeconds,
                     100.0 * s.meanWallLeft, s.battleGold, s.mineGold, s.farmGrain, s.gems,
                     s.soldiers, s.wallLevel, s.miners, s.hoursPlayed, s.worstWait, names.c_str());
    }
}

void PrintTargets(std::FILE* out, const TargetCheck& c, const Targets& t) {
    std::fprintf(out, "reached wave %d in every seed%s\n", c.lastLevel,
                 c.deadEnd ? "; a DEAD END stopped a campaign" : "");
    std::fprintf(out, "lowest win rate %.0f%% (wave %d); %d waves below %.0f%%\n",
                 100.0 * c.lowestWinRate, c.lowestWinRateLevel, c.levelsBelowBand,
                 100.0 * t.winRateLow);
    std::fprintf(out, "most losses in a row %d (wave %d), target at most %d\n", c.worstLossesInRow,
                 c.worstLossesLevel, t.lossesInRow);
    std::fprintf(out, "longest wait for a purchase %d waves: %s, target at most %d\n", c.worstWait,
                 c.worstWaitWhat.c_str(), t.waitWaves);
    // dearestLoss is 0 or below, so the sign is flipped to print a cost.
    std::fprintf(out,
                 "%d waves lost; the dearest cost %lld gold in battle; a loss took at most %.0f%% "
                 "of the next win's battle pay (wave %d)\n",
                 c.losses, static_cast<long long>(-c.dearestLoss), 100.0 * c.worstLossShare,
                 c.worstLossShareLevel);
    // Met does not look at the share of pay lost, so that line above informs without deciding the
    // verdict.
    std::fprintf(out, "targets %s\n", c.Met(t) ? "met" : "NOT met");
}

bool WriteLevelsCsv(const std::string& path, const std::vector<LevelSummary>& levels,
                    std::string& error) {
    // Binary mode keeps each line end a single byte on Windows too.
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    f << "wave,attempts,wins,win_rate,worst_losses_in_row,mean_seconds,mean_wall_left,"
         "battle_gold,mine_gold,farm_grain,gems,soldiers,wall_level,miners,hours_played,"
         "purchases,worst_wait\n";
    for (const LevelSummary& s : levels) {
        char line[512];
        // The 17 fields must stay in the order of the header row above.
        std::snprintf(line, sizeof line,
                      "%d,%d,%d,%.3f,%d,%.1f,%.3f,%.0f,%.0f,%.0f,%.2f,%.2f,%.2f,%.1f,%.2f,%d,%d\n",
                      s.level, s.attempts, s.wins, s.WinRate(), s.worstLossesInRow, s.meanSeconds,
                      s.meanWallLeft, s.battleGold, s.mineGold, s.farmGrain, s.gems, s.soldiers,
                      s.wallLevel, s.miners, s.hoursPlayed, s.bought, s.worstWait);
        f << line;
    }
    return static_cast<bool>(f);
}

bool WritePurchasesCsv(const std::string& path, const std::vector<CampaignResult>& runs,
                       std::string& error) {
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    f << "seed,wave,kind,what,gold,gems,grain,waves_waited\n";
    for (const CampaignResult& run : runs) {
        for (const WaveRecord& w : run.waves) {
            for (const Purchase& p : w.bought) {
                f << run.seed << ',' << p.wave << ',' << OfferKindName(p.kind) << ',' << p.what
                  << ',' << p.gold << ',' << p.gem << ',' << p.grain << ',' << p.waited << '\n';
            }
        }
    }
    return static_cast<bool>(f);
}

namespace {

// A small brush over a bitmap; the caller sets the size and allocates the pixels before drawing.
struct Canvas {
    engine::Bitmap image;
    // Paints a square of side 2r + 1, one pixel for r = 0, and skips whatever falls outside the
    // image.
    void Dot(int x, int y, glm::u8vec4 c, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < image.width && y + dy < image.height)
                    image.Set(x + dx, y + dy, c);
    }
    void Line(int x0, int y0, int x1, int y1, glm::u8vec4 c, int r) {
        // One step per pixel along the longer axis, and at least 1 so that a line of no length
        // does not divide by 0. From (0,0) to (4,2) the dots fall on (0,0), (1,0), (2,1), (3,1)
        // and (4,2).
        int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int i = 0; i <= steps; ++i)
            Dot(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, c, r);
    }
};

}  // namespace

bool WritePlot(const std::string& path, const std::vector<LevelSummary>& levels,
               std::string& error) {
    constexpr int W = 1000, H = 420, left = 40, right = 20, top = 20, bottom = 30;
    Canvas canvas;
    canvas.image.width = W;
    canvas.image.height = H;
    canvas.image.pixels.assign(static_cast<size_t>(W) * H * 4, 255);
    // At least 25, which keeps the divisor in X above 0 for a campaign of a single level.
    const int lastLevel = levels.empty() ? 200 : std::max(25, levels.back().level);
    // Level 1 lands on x = 40 and lastLevel on 40 + 940 = 980.
    auto X = [&](double level) {
        return left + static_cast<int>((level - 1.0) / (lastLevel - 1.0) * (W - left - right));
    };
    // Image rows grow downwards, so the value is turned over: 0 is row 390, 0.5 is 205 and 1 is
    // 20. Values outside 0 to 1 are held at the edge.
    auto Y = [&](double v) {
        return top + static_cast<int>((1.0 - std::clamp(v, 0.0, 1.0)) * (H - top - bottom));
    };
    const glm::u8vec4 grid{220, 220, 220, 255}, axis{90, 90, 90, 255};
    // Later lines cover earlier ones, so the grid is drawn first, then the axes, then the curves.
    for (int l = 25; l <= lastLevel; l += 25)
        canvas.Line(X(l), Y(0), X(l), Y(1), grid, 0);
    for (double v : {0.25, 0.5, 0.75, 1.0})
        canvas.Line(X(1), Y(v), X(lastLevel), Y(v), grid, 0);
    canvas.Line(X(1), Y(0), X(lastLevel), Y(0), axis, 0);
    canvas.Line(X(1), Y(0), X(1), Y(1), axis, 0);
    struct Series {
        glm::u8vec4 colour;
        // A plain function pointer, so the lambdas in the table below cannot capture anything.
        double (*value)(const LevelSummary&);
    };
    const Series series[] = {
        {{60, 160, 60, 255}, [](const LevelSummary& s) { return s.WinRate(); }},
        {{50, 100, 210, 255}, [](const LevelSummary& s) { return s.meanWallLeft; }},
        {{230, 140, 30, 255}, [](const LevelSummary& s) { return s.soldiers / 15.0; }},
        {{150, 40, 40, 255}, [](const LevelSummary& s) { return s.wallLevel / 10.0; }},
    };
    for (const Series& s : series) {
        // Each segment joins two neighbouring summaries, so a single level draws no curve and a
        // gap between levels is bridged by a straight line.
        for (size_t i = 1; i < levels.size(); ++i) {
            canvas.Line(X(levels[i - 1].level), Y(s.value(levels[i - 1])), X(levels[i].level),
                        Y(s.value(levels[i])), s.colour, 1);
        }
    }
    return canvas.image.SavePng(path, &error);
}

}  // namespace game::balance
