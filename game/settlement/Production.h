#pragma once
// One workplace's production while its scene is open: the worker count, the live amounts of
// every loot and their capacities, the counter (depth or experience) and the save of it all.
// The mine and the farm each hold one, made from their kind and tables; their managers only
// start its routines, show what it reports and ask it for taps, sales and upgrades.
//
// Saves: the counter at every counter step; the last exit time and every live amount together
// at every production tick (one commit), so a crash loses at most one tick; a sale's pay with the
// emptied amount, and an upgrade's price with its level, each in one commit.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/settlement/ProductionRules.h"
#include "game/settlement/WorkplaceLedger.h"
#include "game/settlement/WorkplaceTables.h"

namespace game {

class Production {
public:
    Production(const WorkplaceKind& kind, WorkplaceTables tables);
    // An empty mine, until its manager has read the tables.
    Production() : Production(MineKind(), {}) {}

    const WorkplaceKind& Kind() const { return *kind_; }
    const WorkplaceTables& Tables() const { return tables_; }

    // Start-up: the worker count, the catch-up for the time away (`now` in local seconds) and
    // the live data. False (logged, nothing written) when the worker count or the counter cannot
    // be read; an unreadable last exit time is logged and counts as never recorded.
    bool Open(WorkplaceLedger& ledger, double now);

    // The counter grows by the worker count and is written.
    void CounterStep(WorkplaceLedger& ledger);
    // A production tick: the unlocked loots gain their shares; then the last exit time and every
    // live amount are written in one commit. `shown(i, amount)` is told each eligible loot.
    template <class Show>
    void Tick(WorkplaceLedger& ledger, double now, Show&& shown) {
        Produce();
        for (size_t i = 0; i < eligible_.positions.size(); ++i) {
            shown(i, AmountAt(eligible_.positions[i]));
        }
        SaveTick(ledger, now);
    }

    // The gains of one tick in the live amounts alone (no save, no allocation).
    void Produce();

    // A tap: the gem roll first, a gem for a draw within the chance (written at once); without
    // a gem (or when the save refuses it), one unit of a loot chosen by chance (live only).
    // `draw` gives a number in [0, 1) per roll: one for the gem, and a second for the loot only
    // when no gem was found, so a game played again on the same seed draws the same numbers.
    struct TapResult {
        enum class Kind { Nothing, Gem, Loot } kind = Kind::Nothing;
        size_t index = 0;      // the loot's eligible index (its display row)
        int32_t amount = 0;    // its live amount after the tap
        std::string_view key;  // what was found: "Gem" or the loot's key (its sprite's name)
    };
    TapResult Tap(WorkplaceLedger& ledger, const std::function<float()>& draw);

    // Sells loot `position` for gold or grain; pay and emptied amount in one commit.
    PayResult Sell(WorkplaceLedger& ledger, size_t position);
    // Buys the next storage level of loot `position`: price and level in one commit; the new
    // capacity holds at once. Nothing at the last level.
    std::optional<PayResult> BuyStorage(WorkplaceLedger& ledger, size_t position);
    // One more worker: its price and a free resident, with the new count, in one commit; short
    // of gold or gems (checked first) or without a free resident, nothing changes.
    PayResult Hire(WorkplaceLedger& ledger);

    // Every live amount written in one commit (leaving the scene, quitting).
    void TransferLocalToPersistentData(WorkplaceLedger& ledger);

    // The stored storage level of a loot, held to the table.
    int32_t StorageLevel(WorkplaceLedger& ledger, size_t position) const;
    // Reads the loot's level again and keeps its capacity.
    void RefreshStorage(WorkplaceLedger& ledger, size_t position);

    int32_t AmountAt(size_t position) const;
    int32_t CapacityAt(size_t position) const;
    const std::string& KeyAt(size_t position) const { return tables_.loots[position].key; }
    size_t LootCount() const { return tables_.loots.size(); }
    uint64_t Counter() const { return counter_; }
    const EligibleLoots& Eligible() const { return eligible_; }

    // The state the screens and scripts read.
    int32_t workerNumber = 0;
    uint64_t timePassed = 0;
    std::map<std::string, int32_t, std::less<>> localLootAmount;
    std::map<std::string, int32_t, std::less<>> localStorageMax;
    int32_t dataSaveIndex = 0;

private:
    void CatchUp(WorkplaceLedger& ledger, double now);
    void LoadLocal(WorkplaceLedger& ledger);
    void SaveTick(WorkplaceLedger& ledger, double now);
    int32_t StoredInt(WorkplaceLedger& ledger, std::string_view key, int32_t fallback) const;
    int32_t& Live(size_t position);
    int32_t& Max(size_t position);

    const WorkplaceKind* kind_;
    WorkplaceTables tables_;
    uint64_t counter_ = 0;
    EligibleLoots eligible_;
    // Map entries by loot position, so a tick looks nothing up by name.
    std::vector<int32_t*> live_;
    std::vector<int32_t*> max_;
    std::vector<SaveWrite> tickWrites_;
};

}  // namespace game
