#pragma once
// The camp as a simulated player keeps it: visits to the mine and the farm, whose production
// runs on the game's own Production (the tick at once and every 5 seconds, the counter step every
// second, the catch-up for the time away when it opens), the sale of everything dug and grown,
// taps on the rock and the field, and the workplace's own hire and storage upgrade.
#include <cstdint>
#include <string>
#include <vector>

#include "game/settlement/Production.h"

namespace game::balance {

class CampaignGame;

// What visits earned.
struct VisitIncome {
    int64_t mineGold = 0;   // ores sold
    int64_t farmGrain = 0;  // crops sold
    int64_t tapGems = 0;    // gems found on taps
};

// A storage level the player could buy for a loot that was full when a visit began.
struct StorageOffer {
    size_t position = 0;
    std::string loot;
    int32_t nextLevel = 0;
    int64_t gold = 0;
    int64_t gem = 0;
};

class Workplace {
public:
    // The mine (true) or the farm, with its tables read from the game's data manager; `error`
    // names what cannot be read.
    Workplace(CampaignGame& game, bool mine, std::string& error);

    // Opens the workplace for `seconds` (0: opened and left at once, which still credits the
    // time away), taps it `tapsPerMinute`, sells everything and leaves.
    void Visit(double seconds, double tapsPerMinute, VisitIncome& income);

    int32_t Workers() const;
    int32_t MaxWorkers() const;
    int64_t WorkerGold() const { return tables_.workerPrice_gold; }
    int64_t WorkerGem() const { return tables_.workerPrice_gem; }
    // One more worker through the workplace's own hire (price and a free resident, one commit).
    PayResult Hire();

    // The next storage level of each loot found full at the last visit's start.
    std::vector<StorageOffer> StorageOffers() const;
    PayResult BuyStorage(size_t position);

    uint64_t Counter() const;
    bool IsMine() const { return mine_; }

private:
    CampaignGame& game_;
    bool mine_;
    WorkplaceTables tables_;
    std::vector<bool> fullAtStart_;
};

}  // namespace game::balance
