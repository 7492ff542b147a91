// bulwark-balance: plays campaigns of the game headless and prints the curve.
//
//   bulwark-balance --pattern steady --seeds 3 --levels 200 --csv steady.csv --plot steady.png
//
// Every wave is fought by the game's own battle (automatic waves and skills); the camp is kept
// by the play pattern and purchases follow the policy. Exit code 0 when the targets are met, 1
// when they are not (a dead end among them), 2 for a bad option or a game that cannot start.
#include <CLI/CLI.hpp>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "tools/balance/BalanceReport.h"
#include "tools/balance/Campaign.h"

using namespace game::balance;

namespace {

// Progress is the seeds already finished plus the share of levels passed in the current campaign,
// over all seeds. With 3 seeds, the second seed at level 101 of 200 gives (1 + 100/199) / 3, about
// 0.50, so 15 of the 30 marks are filled. Level 1 counts as no progress within its seed.
void ShowProgress(int seedIndex, int seeds, const WaveRecord& w, int lastLevel,
                  std::chrono::steady_clock::time_point started) {
    // The literal of # marks below must be at least this long, because %.*s cuts the filled part
    // out of it.
    constexpr int width = 30;
    // The inner max keeps the divisor above zero when lastLevel is 1, and the min holds a seed to
    // one full share if its level passes lastLevel.
    double done = (seedIndex + std::min(1.0, (w.level - 1.0) / std::max(1, lastLevel - 1))) / seeds;
    int filled = static_cast<int>(done * width);
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "\r[%.*s%*s] %3.0f%%  seed %d/%d  wave %3d %s  %5.0f s", filled,
                 "##############################", width - filled, "", 100.0 * done, seedIndex + 1,
                 seeds, w.level, w.won ? "won " : "lost", elapsed);
    // The text ends without a newline, so a line-buffered stream would hold it back.
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays campaigns of Bulwark headless and prints the balance curve"};
    std::string patternName = "steady", policyName = "cheapest-first";
    int seeds = 3, firstSeed = 1, levels = 200, every = 5;
    double frameStep = 1.0 / 60.0;
    std::string csv, purchases, plot, content;
    Targets targets;
    CampaignSetup setup;
    app.add_option("--pattern", patternName, "steady or evenings")->capture_default_str();
    app.add_option("--policy", policyName, "cheapest-first or army-first")->capture_default_str();
    app.add_option("--seeds", seeds, "campaigns, one per seed")->capture_default_str();
    app.add_option("--first-seed", firstSeed, "the first seed")->capture_default_str();
    app.add_option("--levels", levels, "the last level to win")->capture_default_str();
    app.add_option("--dead-end", setup.deadEndLosses, "losses in a row that end a campaign")
        ->capture_default_str();
    app.add_option("--fixed-dt", frameStep, "seconds per frame")->capture_default_str();
    app.add_option("--every", every, "print every Nth level past 10 (and every lost one)")
        ->capture_default_str();
    app.add_option("--csv", csv, "the levels as CSV");
    app.add_option("--purchases", purchases, "every purchase as CSV");
    app.add_option("--plot", plot, "the curve as PNG");
    app.add_option("--content", content, "an overlay over the shipped content");
    app.add_option("--win-rate", targets.winRateLow, "lowest win rate a level may have")
        ->capture_default_str();
    app.add_option("--losses-in-row", targets.lossesInRow, "most losses in a row at a level")
        ->capture_default_str();
    app.add_option("--wait", targets.waitWaves, "most waves a purchase may wait")
        ->capture_default_str();
    // The macro returns from main on --help or a parse error, so nothing below runs with half-read
    // options.
    CLI11_PARSE(app, argc, argv);

    auto pattern = PatternNamed(patternName);
    // Both names are settled here. The choice of policy further down relies on it, since it takes
    // whatever is not army-first as cheapest-first.
    if (!pattern || (policyName != "cheapest-first" && policyName != "army-first") || seeds < 1 ||
        levels < 2 || frameStep <= 0.0 || frameStep > 0.1) {
        std::fprintf(stderr,
                     "bulwark-balance: --pattern is steady or evenings, --policy cheapest-first "
                     "or army-first, --seeds at least 1, --levels at least 2, --fixed-dt in "
                     "(0, 0.1]\n");
        return 2;
    }
    setup.pattern = *pattern;
    setup.policy = policyName == "army-first" ? Policy::ArmyFirst : Policy::CheapestFirst;
    setup.lastLevel = levels;
    setup.frameStep = frameStep;
    setup.contentOverlay = content;
    // The process id keeps two runs at the same time from sharing a folder.
    setup.folder =
        std::filesystem::temp_directory_path() / ("bulwark-balance-" + std::to_string(::getpid()));

    std::vector<CampaignResult> runs;
    const auto started = std::chrono::steady_clock::now();
    // The bar is drawn only when stderr is a terminal, so a redirected log does not fill with
    // carriage returns.
    const bool bar = ::isatty(2);
    for (int i = 0; i < seeds; ++i) {
        // The setup is reused and only the seed changes: --first-seed 5 with 3 seeds plays 5, 6
        // and 7.
        setup.seed = static_cast<uint64_t>(firstSeed + i);
        runs.push_back(PlayCampaign(setup, [&](const WaveRecord& w) {
            if (bar) ShowProgress(i, seeds, w, levels, started);
        }));
        // The first campaign with an error ends the whole run, without a summary of the seeds
        // already played. The leading newline moves the message off the progress line.
        if (!runs.back().error.empty()) {
            std::fprintf(stderr, "\nbulwark-balance: seed %d: %s\n", firstSeed + i,
                         runs.back().error.c_str());
            return 2;
        }
    }
    if (bar) std::fprintf(stderr, "\n");

    std::vector<LevelSummary> summary = Summarise(runs);
    std::printf(
        "pattern %s (%.1f min mine, %.1f min farm, %.0f taps a minute, %d waves a "
        "sitting, %.0f h away), policy %s, %d seeds, frame %.4f s\n",
        pattern->name.c_str(), pattern->mineMinutes, pattern->farmMinutes, pattern->tapsPerMinute,
        pattern->wavesPerSession, pattern->hoursAway, policyName.c_str(), seeds, frameStep);
    PrintLevels(stdout, summary, every);
    TargetCheck check = CheckTargets(runs, summary, targets);
    PrintTargets(stdout, check, targets);
    std::string error;
    // An empty path skips its file. The chain stops at the first write that fails, so error holds
    // that message and the files after it are not attempted.
    if ((!csv.empty() && !WriteLevelsCsv(csv, summary, error)) ||
        (!purchases.empty() && !WritePurchasesCsv(purchases, runs, error)) ||
        (!plot.empty() && !WritePlot(plot, summary, error))) {
        std::fprintf(stderr, "bulwark-balance: %s\n", error.c_str());
        return 2;
    }
    // The verdict comes after the report and the files, so a run that misses its targets still
    // leaves its data behind.
    return check.Met(targets) ? 0 : 1;
}
