/*
 * Runs the loot production of one workplace, keeping working amounts in memory and exchanging them
 * with the save through a ledger. Open has to succeed first: it credits the time away in the save
 * and then loads the live amounts from there. After that, ticks and taps raise the live amounts
 * under their capacities, while sales, upgrades and hires change memory only once the ledger
 * answers Done. The list of loots that take part is rebuilt from the counter into eligible_, which
 * production, taps and the tick's report all share.
 */
#include "game/settlement/Production.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/data/TableValues.h"

namespace game {

Production::Production(const WorkplaceKind& kind, WorkplaceTables tables)
    : kind_(&kind), tables_(std::move(tables)) {
    eligible_.positions.reserve(tables_.loots.size());
    for (const LootRow& row : tables_.loots) {
        localLootAmount.emplace(row.key, 0);
        localStorageMax.emplace(row.key, 0);
    }
    for (const LootRow& row : tables_.loots) {
        // Entries of a std::map stay where they are when others are added or the map is moved, so
        // these pointers survive the move assignment that puts a finished Production into its
        // manager. Erasing an entry would leave one dangling.
        live_.push_back(&localLootAmount.find(row.key)->second);
        max_.push_back(&localStorageMax.find(row.key)->second);
    }
    // One place per loot and one for the last exit time, so SaveTick refills the vector without
    // growing it.
    tickWrites_.reserve(tables_.loots.size() + 1);
}

int32_t& Production::Live(size_t position) {
    return *live_[position];
}
int32_t& Production::Max(size_t position) {
    return *max_[position];
}
int32_t Production::AmountAt(size_t position) const {
    return *live_[position];
}
int32_t Production::CapacityAt(size_t position) const {
    return *max_[position];
}

// A missing value and an unreadable one are treated alike: both are logged and replaced by the
// fallback, and the caller carries on. Open does not use this for the worker count and the
// counter, because those must stop the opening instead.
int32_t Production::StoredInt(WorkplaceLedger& ledger, std::string_view key,
                              int32_t fallback) const {
    auto text = ledger.Read(key);
    auto value = text ? ParseTableInt(*text) : std::nullopt;
    if (!value) {
        engine::Log::Error(std::string(kind_->name) + ": " + std::string(key) + " \"" +
                           (text ? *text : std::string("(missing)")) +
                           "\" is not a whole number; it counts as " + std::to_string(fallback));
        return fallback;
    }
    return *value;
}

bool Production::Open(WorkplaceLedger& ledger, double now) {
    auto workers = ledger.Read(kind_->workerKey);
    auto parsedWorkers = workers ? ParseTableInt(*workers) : std::nullopt;
    auto counter = ledger.Read(kind_->counterKey);
    auto parsedCounter = counter ? ParseTableUnsigned(*counter) : std::nullopt;
    // Both values are checked before a member changes or the ledger is written, so a refused
    // opening leaves the save as it was.
    if (!parsedWorkers || !parsedCounter) {
        engine::Log::Error(
            std::string(kind_->name) + " does not open: " + std::string(kind_->workerKey) + " \"" +
            workers.value_or("(missing)") + "\" and " + std::string(kind_->counterKey) + " \"" +
            counter.value_or("(missing)") + "\" must be whole numbers");
        return false;
    }
    workerNumber = *parsedWorkers;
    // The negative number stays in workerNumber. Production passes it through CountedWorkers, and
    // Hire starts again from zero.
    if (workerNumber < 0) {
        engine::Log::Warning(std::string(kind_->name) + ": " + std::string(kind_->workerKey) + " " +
                             std::to_string(workerNumber) + " counts as no worker");
    }
    counter_ = *parsedCounter;
    // The order matters: CatchUp writes the credited amounts to the ledger and LoadLocal reads
    // them back. Swapped, the live amounts would lack the gains, and the next tick would write the
    // old amounts over them.
    CatchUp(ledger, now);
    LoadLocal(ledger);
    return true;
}

void Production::CatchUp(WorkplaceLedger& ledger, double now) {
    std::string lastText = ledger.Read(kind_->lastExitKey).value_or("0");
    LastExit last = ReadLastExit(lastText);
    if (last.unreadable) {
        engine::Log::Error(std::string(kind_->name) + ": " + std::string(kind_->lastExitKey) +
                           " \"" + lastText + "\" is not a time; it counts as \"0\"");
    }
    // Kept apart because counter_ moves on below, while eligibility still needs the value from
    // before the absence.
    uint64_t before = counter_;
    int64_t workers = CountedWorkers(workerNumber);
    timePassed = 0;
    std::vector<SaveWrite> writes;
    // Without a recorded time no period is counted: timePassed stays 0 and the counter is neither
    // advanced nor written.
    if (last.seconds) {
        timePassed = PeriodsAway(now - static_cast<double>(*last.seconds));
        counter_ = AdvanceCounter(before, workers, timePassed);
        writes.push_back({kind_->counterKey, std::to_string(counter_)});
    }
    // Eligibility counts the depth before the time away; what it unlocks waits for a tick.
    BuildEligible(tables_.loots, before, eligible_);
    // The amounts come from the save, since the live ones are not loaded yet. Loots that are not
    // eligible get no write and keep their stored amount.
    for (size_t position : eligible_.positions) {
        const LootRow& row = tables_.loots[position];
        int32_t stored = StoredInt(ledger, row.key, 0);
        int32_t capacity = StorageAt(tables_.storage, StorageLevel(ledger, position)).capacity;
        int64_t gain = CatchUpGain(row.chance, eligible_.chanceSum, timePassed, workers);
        writes.push_back({row.key, std::to_string(AddCapped(stored, gain, capacity))});
    }
    // The counter and all gains go out in a single Write, so the depth reached and the loot earned
    // on the way are handed over together.
    if (!writes.empty()) ledger.Write(writes);
}

void Production::LoadLocal(WorkplaceLedger& ledger) {
    for (size_t i = 0; i < tables_.loots.size(); ++i) {
        Live(i) = StoredInt(ledger, tables_.loots[i].key, 0);
        RefreshStorage(ledger, i);
    }
}

int32_t Production::StorageLevel(WorkplaceLedger& ledger, size_t position) const {
    std::string key = StorageLevelKey(tables_.loots[position].key);
    int32_t stored = StoredInt(ledger, key, 1);
    // Only the returned level is held to the table. The stored one is not corrected, so the
    // warning comes back at each read until an upgrade writes a new level.
    int32_t level = ClampStorageLevel(stored, tables_.storage.size());
    if (level != stored) {
        engine::Log::Warning(std::string(kind_->name) + ": " + key + " " + std::to_string(stored) +
                             " is held to level " + std::to_string(level));
    }
    return level;
}

void Production::RefreshStorage(WorkplaceLedger& ledger, size_t position) {
    Max(position) = StorageAt(tables_.storage, StorageLevel(ledger, position)).capacity;
}

void Production::CounterStep(WorkplaceLedger& ledger) {
    counter_ = AdvanceCounter(counter_, CountedWorkers(workerNumber));
    SaveWrite write{kind_->counterKey, std::to_string(counter_)};
    ledger.Write({&write, 1});
}

// Each eligible loot gains according to its chance out of the sum of all eligible chances.
// Capacity plays no part in that sum, so a full loot keeps its share and the others gain no more
// for it. Rebuilding the list here is what lets a loot unlocked by the counter join in.
void Production::Produce() {
    BuildEligible(tables_.loots, counter_, eligible_);
    int64_t workers = CountedWorkers(workerNumber);
    for (size_t position : eligible_.positions) {
        int64_t gain = TickGain(tables_.loots[position].chance, eligible_.chanceSum, workers);
        Live(position) = AddCapped(Live(position), gain, Max(position));
    }
}

void Production::SaveTick(WorkplaceLedger& ledger, double now) {
    tickWrites_.clear();
    // The time has to travel with the amounts, as the next opening credits everything after it. A
    // newer time with old amounts would lose a tick, and an older time with new amounts would
    // credit it twice. Fractions are dropped: 1234.9 is saved as second 1234.
    tickWrites_.push_back(
        {kind_->lastExitKey, engine::LocalClock::Format(static_cast<int64_t>(std::floor(now)))});
    for (size_t i = 0; i < tables_.loots.size(); ++i) {
        tickWrites_.push_back({tables_.loots[i].key, std::to_string(Live(i))});
    }
    ledger.Write(tickWrites_);
    // The rotation's place is kept as before; every amount is now written with each tick.
    if (!eligible_.positions.empty()) {
        // The wrap comes before the step, so with three eligible loots the index runs 1, 2, 3, 1
        // and also recovers when the list has become shorter.
        if (dataSaveIndex >= static_cast<int32_t>(eligible_.positions.size())) dataSaveIndex = 0;
        ++dataSaveIndex;
    }
}

Production::TapResult Production::Tap(WorkplaceLedger& ledger, const std::function<float()>& draw) {
    if (RollsGem(draw(), tables_.gemGainChance)) {
        BalanceChange gem{"Gem", 1};
        // Any answer but Done falls through to the loot roll, which then takes the second draw.
        if (ledger.Pay({&gem, 1}, {}) == PayResult::Done)
            return {TapResult::Kind::Gem, 0, 0, "Gem"};
    }
    BuildEligible(tables_.loots, counter_, eligible_);
    auto chosen = RollLoot(tables_.loots, eligible_, draw());
    if (!chosen) return {};
    // RollLoot answers with an index into the eligible list, not a loot position. With positions
    // {0, 2}, a choice of 1 raises loot 2, while the result still reports 1 as the display row.
    size_t position = eligible_.positions[*chosen];
    Live(position) = AddCapped(Live(position), 1, Max(position));
    // The key is a view into tables_, so the result must not outlive this object or a replacement
    // of it.
    return {TapResult::Kind::Loot, *chosen, Live(position), KeyAt(position)};
}

PayResult Production::Sell(WorkplaceLedger& ledger, size_t position) {
    // The live amount is what gets sold, because the saved one lacks the taps made since the last
    // tick.
    int32_t amount = Live(position);
    BalanceChange pay{std::string(kind_->saleKey),
                      SaleValue(amount, tables_.loots[position].price)};
    SaveWrite emptied{tables_.loots[position].key, "0"};
    PayResult result = ledger.Pay({&pay, 1}, {&emptied, 1});
    // Cleared only after the commit; on a refusal the player keeps the goods, and the save still
    // holds its earlier amount.
    if (result == PayResult::Done) Live(position) = 0;
    return result;
}

std::optional<PayResult> Production::BuyStorage(WorkplaceLedger& ledger, size_t position) {
    int32_t level = StorageLevel(ledger, position);
    auto next = NextStorage(tables_.storage, level);
    // An empty result means there is no further level, which callers can tell apart from a
    // purchase the ledger refused.
    if (!next) return std::nullopt;
    BalanceChange price[] = {{"GoldCoin", -static_cast<int64_t>(next->next.upgradeCost_Gold)},
                             {"Gem", -static_cast<int64_t>(next->next.upgradeCost_Gem)}};
    std::string key = StorageLevelKey(tables_.loots[position].key);
    SaveWrite raised{key, std::to_string(next->nextLevel)};
    PayResult result = ledger.Pay(price, {&raised, 1});
    // Reads back the level just written, so the larger capacity applies from the next gain.
    if (result == PayResult::Done) RefreshStorage(ledger, position);
    return result;
}

PayResult Production::Hire(WorkplaceLedger& ledger) {
    // Resources are checked before the free resident, so a player short of both hears of them.
    BalanceChange price[] = {{"GoldCoin", -static_cast<int64_t>(tables_.workerPrice_gold)},
                             {"Gem", -static_cast<int64_t>(tables_.workerPrice_gem)},
                             {"Population", 1, "MaxPopulation"}};
    // A negative stored count is lifted to zero first, so -3 becomes 1 after a hire and not -2.
    int32_t next = std::max(workerNumber, 0) + 1;
    SaveWrite count{kind_->workerKey, std::to_string(next)};
    PayResult result = ledger.Pay(price, {&count, 1});
    if (result == PayResult::Done) workerNumber = next;
    return result;
}

// The last exit time is left at the last tick. That fits, because production gains also arrive
// only at ticks; what this adds to the save is the taps made since then.
void Production::TransferLocalToPersistentData(WorkplaceLedger& ledger) {
    std::vector<SaveWrite> writes;
    writes.reserve(tables_.loots.size());
    for (size_t i = 0; i < tables_.loots.size(); ++i) {
        writes.push_back({tables_.loots[i].key, std::to_string(Live(i))});
    }
    ledger.Write(writes);
}

}  // namespace game
