#pragma once
// What a workplace asks of the save and of the camp's balances. Production never writes the
// store key by key: a tick's amounts, a sale with its pay, a storage upgrade with its price and
// a hire with its price each go in as one set of changes, written in one commit, so a crash at
// any moment leaves either all of it or none of it.
//
// Balances (gold, gems, grain, population) change only through Pay, which checks first: a
// stored balance that is not a whole number, or is negative, refuses the whole change (an error
// names the key and the value); a balance that would end below zero refuses it as short; a sum
// past 2 147 483 647 is held there. Nothing is written on a refusal.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

struct SaveWrite {
    std::string_view key;
    std::string value;
};

struct BalanceChange {
    std::string_view key;  // "GoldCoin", "Gem", "Grain", "Population", ...
    int64_t delta = 0;
};

enum class PayResult { Done, Short, Unreadable, NotWritten };

class WorkplaceLedger {
public:
    virtual ~WorkplaceLedger() = default;
    // The stored text of a key, or nothing when the save lacks it.
    virtual std::optional<std::string> Read(std::string_view key) = 0;
    // Writes every key in one commit; false when the disk refused it.
    virtual bool Write(std::span<const SaveWrite> writes) = 0;
    // Checks every balance change, then writes the balances and `alsoWrite` in one commit.
    virtual PayResult Pay(std::span<const BalanceChange> balances,
                          std::span<const SaveWrite> alsoWrite) = 0;
};

// The ledger over the game's save store (root "UserData").
class SaveLedger : public WorkplaceLedger {
public:
    std::optional<std::string> Read(std::string_view key) override;
    bool Write(std::span<const SaveWrite> writes) override;
    PayResult Pay(std::span<const BalanceChange> balances,
                  std::span<const SaveWrite> alsoWrite) override;
};

// The one ledger the settlement's screens use.
WorkplaceLedger& CampLedger();

}  // namespace game
