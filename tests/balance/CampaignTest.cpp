// Short campaigns of the balance simulator: the game's own battle, camp and purchases on the
// shipped tables (or on a table laid over them).
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "tools/balance/Campaign.h"

namespace game::balance {
namespace {

std::filesystem::path Scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("bulwark-balance-test-" + name + "-" + std::to_string(::getpid()));
}

CampaignSetup Steady(const std::string& name, int lastLevel) {
    CampaignSetup setup;
    setup.pattern = *PatternNamed("steady");
    setup.lastLevel = lastLevel;
    setup.deadEndLosses = 3;
    setup.folder = Scratch(name);
    return setup;
}

// The first waves with the new camp's defaults, up to the first troopers (wave 8) and the waves
// after them: every level is won within a few tries, the camp earns, and something is bought. A
// table change that strands a new player, or makes the first tough creatures a wall, fails here.
TEST(BalanceCampaign, FirstWavesOfTheShippedTablesFlow) {
    CampaignResult run = PlayCampaign(Steady("flow", 10));
    ASSERT_EQ(run.error, "");
    EXPECT_FALSE(run.deadEnd) << "dead end at wave " << run.deadEndLevel;
    ASSERT_FALSE(run.waves.empty());
    EXPECT_EQ(run.waves.back().level, 10);
    EXPECT_TRUE(run.waves.back().won);
    int lossesInRow = 0, worst = 0;
    int64_t mineGold = 0, purchases = 0;
    for (const WaveRecord& w : run.waves) {
        lossesInRow = w.won ? 0 : lossesInRow + 1;
        worst = std::max(worst, lossesInRow);
        mineGold += w.mineGold;
        purchases += static_cast<int64_t>(w.bought.size());
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(mineGold, 0);
    EXPECT_GT(purchases, 0);
}

// A wave nobody can win is a dead end, found after the set number of losses.
TEST(BalanceCampaign, AnUnwinnableWaveIsADeadEnd) {
    std::filesystem::path overlay = Scratch("overlay-content");
    std::filesystem::create_directories(overlay / "data/tables");
    std::ifstream shipped(std::string(BULWARK_SHIPPED_CONTENT) + "/data/tables/CreatureData.csv");
    std::ofstream out(overlay / "data/tables/CreatureData.csv");
    std::string line;
    std::getline(shipped, line);
    out << line << '\n';
    // Every kind with a million hit points and a heavy blow.
    while (std::getline(shipped, line)) {
        auto first = line.find(',');
        auto second = line.find(',', first + 1);
        auto third = line.find(',', second + 1);
        auto fourth = line.find(',', third + 1);
        out << line.substr(0, first) << ",1000000" << line.substr(second, third - second) << ",500"
            << line.substr(fourth) << '\n';
    }
    out.close();
    CampaignSetup setup = Steady("dead-end", 5);
    setup.deadEndLosses = 2;
    setup.contentOverlay = overlay;
    CampaignResult run = PlayCampaign(setup);
    std::filesystem::remove_all(overlay);
    ASSERT_EQ(run.error, "");
    EXPECT_TRUE(run.deadEnd);
    EXPECT_EQ(run.deadEndLevel, 2);
    EXPECT_EQ(run.waves.size(), 2u);
}

// The same seed and the same choices give the same save, byte for byte.
TEST(BalanceCampaign, SameSeedGivesTheSameSave) {
    CampaignSetup setup = Steady("replay-a", 4);
    setup.seed = 7;
    CampaignResult first = PlayCampaign(setup);
    setup.folder = Scratch("replay-b");
    CampaignResult second = PlayCampaign(setup);
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(second.error, "");
    ASSERT_FALSE(first.finalSave.empty());
    EXPECT_NE(first.finalSave.find("NextLevel"), std::string::npos);
    EXPECT_EQ(first.finalSave, second.finalSave);
    ASSERT_EQ(first.waves.size(), second.waves.size());
    for (size_t i = 0; i < first.waves.size(); ++i)
        EXPECT_EQ(first.waves[i].seconds, second.waves[i].seconds) << "wave " << i;
}

}  // namespace
}  // namespace game::balance
