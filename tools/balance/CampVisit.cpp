/*
 * Plays the camp's side of a simulated campaign by driving the game's Production with a clock
 * moved on second by second. A Workplace reads its tables once, and each visit, hire or storage
 * purchase builds a fresh Production over them, with the save carrying the state from one to the
 * next. Visit also marks the loots that were full on arrival; StorageOffers turns those marks into
 * offers and BuyStorage clears them. The mine and the farm share one ledger.
 */
#include "tools/balance/CampVisit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Services.h"
#include "game/data/DataManager.h"
#include "game/settlement/HireRewardRules.h"
#include "game/settlement/WorkplaceLedger.h"
#include "game/settlement/WorkplaceTables.h"
#include "tools/balance/CampaignGame.h"

namespace game::balance {

namespace {

// The camp's ledger for a simulated visit: balances are paid through the purse as in the game;
// the plain writes of the counter steps and ticks are staged in the save store and go to disk
// with the next commit, so that a visit of many minutes is not a disk write every second.
class VisitLedger : public WorkplaceLedger {
public:
    std::optional<std::string> Read(std::string_view key) override {
        return CampLedger().Read(key);
    }
    // True means the values are set in the store, not that they are on disk, which is why Visit
    // ends with Commit.
    bool Write(std::span<const SaveWrite> writes) override {
        engine::SaveStore* store = engine::Services::Get().saveStore;
        if (!store) return false;
        for (const SaveWrite& w : writes)
            store->Set(kUserDataRoot, w.key, w.value);
        return true;
    }
    PayResult Pay(std::span<const BalanceChange> balances,
                  std::span<const SaveWrite> alsoWrite) override {
        return CampLedger().Pay(balances, alsoWrite);
    }
};

VisitLedger& Ledger() {
    static VisitLedger ledger;
    return ledger;
}

void Commit() {
    if (engine::SaveStore* store = engine::Services::Get().saveStore) store->Commit(kUserDataRoot);
}

}  // namespace

// `error` is left alone on success, so one string can serve several workplaces and be checked once
// after them. On failure the tables are never filled in.
Workplace::Workplace(CampaignGame& game, bool mine, std::string& error) : game_(game), mine_(mine) {
    std::string why;
    auto tables = mine ? ReadMineTables(game.Data(), why) : ReadFarmTables(game.Data(), why);
    if (!tables) {
        error = why;
        return;
    }
    tables_ = std::move(*tables);
    fullAtStart_.assign(tables_.loots.size(), false);
}

// Read from the save at each call; no copy is kept here that could fall behind a hire.
int32_t Workplace::Workers() const {
    const WorkplaceKind& kind = mine_ ? MineKind() : FarmKind();
    return static_cast<int32_t>(SavedInt(game_.Store(), std::string(kind.workerKey)));
}

int32_t Workplace::MaxWorkers() const {
    // The hiring panel's own limit (the table's MaxWorker is not read by the game).
    return HireLimit(mine_ ? HireMode::Mine : HireMode::Farm);
}

uint64_t Workplace::Counter() const {
    const WorkplaceKind& kind = mine_ ? MineKind() : FarmKind();
    return static_cast<uint64_t>(SavedInt(game_.Store(), std::string(kind.counterKey)));
}

void Workplace::Visit(double seconds, double tapsPerMinute, VisitIncome& income) {
    Production production(mine_ ? MineKind() : FarmKind(), tables_);
    WorkplaceLedger& ledger = Ledger();
    // A workplace that does not open earns nothing, and the full marks of the visit before stay as
    // they were.
    if (!production.Open(ledger, game_.Now())) return;
    // Taken after Open has credited the time away and before a sale empties the storage. The test
    // for more than 0 keeps an empty loot with no capacity from counting as full.
    for (size_t i = 0; i < production.LootCount(); ++i)
        fullAtStart_[i] =
            production.AmountAt(i) > 0 && production.AmountAt(i) >= production.CapacityAt(i);
    const std::string saleKey(production.Kind().saleKey);
    auto sellAll = [&] {
        for (size_t i = 0; i < production.LootCount(); ++i) {
            if (production.AmountAt(i) <= 0) continue;
            // Income is the change in the saved balance around the sale, so it is what was really
            // paid rather than a price worked out again here.
            int64_t before = SavedInt(game_.Store(), saleKey);
            if (production.Sell(ledger, i) != PayResult::Done) continue;
            int64_t gained = SavedInt(game_.Store(), saleKey) - before;
            (mine_ ? income.mineGold : income.farmGrain) += gained;
        }
    };
    // As the scene runs it: the mine deepens once on entry, a tick at once and every 5 seconds,
    // a counter step every second.
    if (production.Kind().counterStepBeforeRoutines) production.CounterStep(ledger);
    engine::Random* random = engine::Services::Get().random;
    // Whole seconds only: 90.5 runs 90 steps, and 0 skips the loop, leaving the first tick and the
    // final sale.
    const int whole = static_cast<int>(seconds);
    double tapDebt = 0.0;
    auto noShow = [](size_t, int32_t) {};
    production.Tick(ledger, game_.Now(), noShow);
    for (int s = 1; s <= whole; ++s) {
        // The clock moves first, so the step and the tick below work at the new second.
        game_.Away(1.0);
        production.CounterStep(ledger);
        if (s % 5 == 0) {
            production.Tick(ledger, game_.Now(), noShow);
            // A player watching the storage fill sells before it overflows.
            bool full = false;
            for (size_t i = 0; i < production.LootCount(); ++i)
                full = full || (production.AmountAt(i) > 0 &&
                                production.AmountAt(i) >= production.CapacityAt(i));
            if (full) sellAll();
        }
        // Fractions of a tap carry over: 30 a minute adds 0.5 each second, a tap every other
        // second, and 120 a minute makes two taps each second. With no random source there are no
        // taps.
        tapDebt += tapsPerMinute / 60.0;
        while (tapDebt >= 1.0 && random) {
            tapDebt -= 1.0;
            int64_t gems = SavedInt(game_.Store(), "Gem");
            production.Tap(ledger, [random] { return random->Value(); });
            income.tapGems += SavedInt(game_.Store(), "Gem") - gems;
        }
    }
    sellAll();
    // The commit has to come last, because plain writes through the ledger are only staged until
    // then.
    production.TransferLocalToPersistentData(ledger);
    Commit();
}

PayResult Workplace::Hire() {
    Production production(mine_ ? MineKind() : FarmKind(), tables_);
    // This Production is never opened, so the saved head count is set by hand before hiring.
    production.workerNumber = Workers();
    return production.Hire(Ledger());
}

std::vector<StorageOffer> Workplace::StorageOffers() const {
    std::vector<StorageOffer> out;
    for (size_t i = 0; i < tables_.loots.size(); ++i) {
        // `position` in the offer is the index into the tables' loots, the same one BuyStorage
        // expects back.
        if (!fullAtStart_[i]) continue;
        const std::string& loot = tables_.loots[i].key;
        int32_t stored = static_cast<int32_t>(SavedInt(game_.Store(), StorageLevelKey(loot), 1));
        auto next = NextStorage(tables_.storage, stored);
        if (!next) continue;
        out.push_back(
            {i, loot, next->nextLevel, next->next.upgradeCost_Gold, next->next.upgradeCost_Gem});
    }
    return out;
}

PayResult Workplace::BuyStorage(size_t position) {
    Production production(mine_ ? MineKind() : FarmKind(), tables_);
    auto result = production.BuyStorage(Ledger(), position);
    // Once bought, the loot is not offered again until a visit begins with it full. A purchase
    // that fails keeps the offer, and an empty result is reported as NoRoom.
    if (result == PayResult::Done) fullAtStart_[position] = false;
    return result.value_or(PayResult::NoRoom);
}

}  // namespace game::balance
