/*
 * Stands in for a real save by holding texts in a map that tests fill and read directly. Pay works
 * on a staged copy of the balances, first applying the changes, then checking the ceilings, and
 * hands the result to Write as one batch. An early return therefore leaves the map and the commit
 * count as they were.
 */
#pragma once
// A save kept in memory for the workplace tests, counting its commits. It answers Pay as the
// camp's purse does (unreadable or negative balances refused, short refused before no room, sums
// held at 2 147 483 647), so a refused change writes nothing.
#include <map>
#include <string>
#include <vector>

#include "game/data/TableValues.h"
#include "game/settlement/WorkplaceLedger.h"

namespace game::test {

class MemoryLedger : public WorkplaceLedger {
public:
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;
    int commits = 0;

    std::optional<std::string> Read(std::string_view key) override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool Write(std::span<const SaveWrite> writes) override {
        for (const SaveWrite& w : writes)
            values[std::string(w.key)] = w.value;
        ++commits;
        return true;
    }
    PayResult Pay(std::span<const BalanceChange> balances,
                  std::span<const SaveWrite> alsoWrite) override {
        std::map<std::string, int64_t> next;
        auto balance = [&](const std::string& key) -> std::optional<int64_t> {
            // A balance already staged is used again, so two changes to one key add up.
            if (auto it = next.find(key); it != next.end()) return it->second;
            auto text = Read(key);
            auto value = text ? ParseTableInt64(*text) : std::nullopt;
            if (!value || *value < 0) return std::nullopt;
            return next[key] = *value;
        };
        for (const BalanceChange& c : balances) {
            auto value = balance(c.key);
            if (!value) return PayResult::Unreadable;
            int64_t after = *value + c.amount;
            if (after < 0) return PayResult::Short;
            next[c.key] = std::min<int64_t>(after, balanceCap);
        }
        // Ceilings wait for a second pass, so a shortage in a later balance still comes before
        // NoRoom.
        for (const BalanceChange& c : balances) {
            if (c.ceilingKey.empty()) continue;
            auto ceiling = balance(c.ceilingKey);
            if (!ceiling) return PayResult::Unreadable;
            if (next[c.key] > *ceiling) return PayResult::NoRoom;
        }
        std::vector<SaveWrite> writes(alsoWrite.begin(), alsoWrite.end());
        // Ceilings that were read are staged too and written back unchanged.
        for (const auto& [key, value] : next)
            writes.push_back({key, std::to_string(value)});
        Write(writes);
        return PayResult::Done;
    }
};

}  // namespace game::test
