// A purchase commits whole even when the game dies in the middle of it: a child process buys
// levels in a loop and is killed (SIGKILL) at random moments; after each kill the save parses and
// every (level, gold, gems) it holds is one the purchase sequence can produce.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "DataFixture.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"

namespace {

constexpr int64_t kStartGold = 1000000;
constexpr int64_t kStartGem = 500000;
constexpr int64_t kLevelGold = 3;  // each level's price
constexpr int64_t kLevelGem = 1;

class PurseKillTest : public datatest::DataWorld {
protected:
    // Buys one level after another until killed; never returns.
    [[noreturn]] void BuyForever() {
        Restart();  // the child reads the folder afresh
        game::DataManager data;
        while (true) {
            auto level = data.ReadUserDataInt(game::UserDataType::BarrierLevel);
            if (!level) _exit(2);
            data.purse.Run(game::UpgradeCommand(game::UserDataType::BarrierLevel, *level + 1,
                                                kLevelGold, kLevelGem));
        }
    }

    // The pair a document holds must be the start minus the price of every level it records.
    void ExpectReachable(const std::filesystem::path& file, int64_t& level) {
        SCOPED_TRACE(file.string());
        nlohmann::json doc = nlohmann::json::parse(datatest::ReadFile(file), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "the save does not parse";
        level = std::stoll(doc.at("BarrierLevel").get<std::string>());
        const int64_t gold = std::stoll(doc.at("GoldCoin").get<std::string>());
        const int64_t gem = std::stoll(doc.at("Gem").get<std::string>());
        EXPECT_EQ(gold, kStartGold - kLevelGold * level) << "level " << level;
        EXPECT_EQ(gem, kStartGem - kLevelGem * level) << "level " << level;
    }
};

TEST_F(PurseKillTest, AKilledBuyerLeavesEveryLevelWithItsPriceAndNoPriceWithoutItsLevel) {
    {
        game::DataManager data;
        ASSERT_TRUE(data.UpdateUserDataBatch({{"GoldCoin", std::to_string(kStartGold)},
                                              {"Gem", std::to_string(kStartGem)},
                                              {"BarrierLevel", "0"}}));
    }
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> delay(200, 15000);  // microseconds
    int64_t lastLevel = 0;
    int kills = 0;
    for (int round = 0; round < 60; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) BuyForever();
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
        ASSERT_FALSE(WIFEXITED(status)) << "the buyer stopped by itself: " << WEXITSTATUS(status);

        int64_t level = 0;
        ExpectReachable(SavePath(), level);
        EXPECT_GE(level, lastLevel) << "a level committed before the kill was lost";
        lastLevel = level;
        if (std::filesystem::exists(SavePath().string() + ".bak")) {
            int64_t backupLevel = 0;
            ExpectReachable(SavePath().string() + ".bak", backupLevel);
        }
        if (HasFatalFailure() || HasFailure()) break;
    }
    EXPECT_EQ(kills, 60);
    EXPECT_GT(lastLevel, 0) << "the buyer never bought anything: the test proved nothing";
}

}  // namespace
