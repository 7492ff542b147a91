/*
 * Works out what a command would do to the stored balances and commits the result. Check reads
 * balances into a working map, applies the changes in order, tests ceilings against the end values
 * and builds a batch; Apply hands that batch to the data manager and raises the event. The batch
 * holds final values, not differences, so a quote must be applied before anything else changes its
 * balances, as Run does.
 */
#include "game/data/Purse.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "game/data/DataManager.h"
#include "game/data/TableValues.h"

namespace game {

std::optional<int64_t> PurseQuote::After(std::string_view k) const {
    // Searched from the back, so a command's own write, which follows the balances in the batch,
    // is found before a balance of the same key.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        if (it->first == k) return ParseTableInt64(it->second);
    }
    return std::nullopt;
}

std::string PurseQuote::Reason() const {
    switch (refusal) {
        case PurseRefusal::None:
            return {};
        case PurseRefusal::NotEnough:
            return what + ": " + key + " is short by " + std::to_string(shortBy);
        case PurseRefusal::NoRoom:
            return what + ": " + key + " would pass its ceiling by " + std::to_string(shortBy);
        case PurseRefusal::Unreadable:
            return what + ": the stored " + key + " \"" + value +
                   "\" is not a whole number of 0 or more; nothing is changed";
        case PurseRefusal::NotSaved:
            return what + ": the save refused the commit; nothing is changed";
    }
    return {};
}

std::optional<int64_t> Purse::Balance(std::string_view key, std::string* error) const {
    std::string text = data_.ReadUserData(key);
    auto value = ParseTableInt64(text);
    if (!value || *value < 0) {
        if (error) *error = text;
        return std::nullopt;
    }
    return std::min(*value, balanceCap);
}

PurseQuote Purse::Check(const PurseCommand& command) const {
    PurseQuote quote;
    quote.what = command.what;
    // Running values of every balance the command touches, read once each.
    std::map<std::string, int64_t, std::less<>> now;
    // Only the first read of a key goes to the store; later ones see the running value, so changes
    // to one balance add up. With 100 stored, -30 and then -80 is refused as short by 10.
    auto read = [&](const std::string& key) -> std::optional<int64_t> {
        if (auto it = now.find(key); it != now.end()) return it->second;
        std::string stored;
        auto value = Balance(key, &stored);
        if (!value) {
            quote.refusal = PurseRefusal::Unreadable;
            quote.key = key;
            quote.value = stored;
            return std::nullopt;
        }
        return now[key] = *value;
    };
    std::vector<std::string> order;
    for (const BalanceChange& c : command.changes) {
        auto value = read(c.key);
        if (!value) return quote;
        if (std::find(order.begin(), order.end(), c.key) == order.end()) order.push_back(c.key);
        // Amounts are held to ±2^62, so the sum of one with a stored balance cannot overflow.
        constexpr int64_t amountLimit = int64_t{1} << 62;
        int64_t next = *value + std::clamp(c.amount, -amountLimit, amountLimit);
        // Judged after each change, so a spending listed before an earning of the same balance
        // cannot be paid from it.
        if (next < 0) {
            if (!c.stopAtZero) {
                quote.refusal = PurseRefusal::NotEnough;
                quote.key = c.key;
                quote.shortBy = -next;
                return quote;
            }
            next = 0;
        }
        if (next > balanceCap) {
            next = balanceCap;
            if (std::find(quote.capped.begin(), quote.capped.end(), c.key) == quote.capped.end())
                quote.capped.push_back(c.key);
        }
        now[c.key] = next;
    }
    // Ceilings are checked against the values the commit would leave.
    for (const BalanceChange& c : command.changes) {
        if (c.ceilingKey.empty()) continue;
        // Read through the same running values, so a ceiling raised by this very command counts at
        // its new height.
        auto ceiling = read(c.ceilingKey);
        if (!ceiling) return quote;
        // Ending exactly at the ceiling is allowed: 8 under 8 passes, 9 is refused with shortBy 1.
        if (now[c.key] > *ceiling) {
            quote.refusal = PurseRefusal::NoRoom;
            quote.key = c.key;
            quote.shortBy = now[c.key] - *ceiling;
            return quote;
        }
    }
    // Only changed balances are written; a ceiling that was merely read stays out of the batch.
    for (const std::string& key : order)
        quote.batch.emplace_back(key, std::to_string(now[key]));
    quote.batch.insert(quote.batch.end(), command.writes.begin(), command.writes.end());
    return quote;
}

bool Purse::Apply(PurseQuote& quote) {
    if (!quote.Accepted()) return false;
    std::string error;
    if (!data_.UpdateUserDataBatch(quote.batch, &error)) {
        // Set before Reason is called, which picks its words by the refusal.
        quote.refusal = PurseRefusal::NotSaved;
        engine::Log::Error("purse: " + quote.Reason() + " (" + error + ")");
        return false;
    }
    for (const std::string& key : quote.capped) {
        if (cappedLogged_.insert(key).second) {
            engine::Log::Warning("purse: " + key + " is capped at " + std::to_string(balanceCap));
        }
    }
    // Reached only after the commit went through, so a refused one raises nothing.
    balancesChangedEvent.Raise();
    return true;
}

PurseQuote Purse::Run(const PurseCommand& command) {
    PurseQuote quote = Check(command);
    if (quote.Accepted()) Apply(quote);
    // NotSaved has already been logged inside Apply.
    if (quote.refusal == PurseRefusal::Unreadable) engine::Log::Error("purse: " + quote.Reason());
    return quote;
}

}  // namespace game
