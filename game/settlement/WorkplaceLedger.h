#pragma once
// What a workplace asks of the save and of the camp's balances. Production never writes the
// store key by key: a tick's amounts, a sale with its pay, a storage upgrade with its price and
// a hire with its price each go in as one set of changes, written in one commit, so a crash at
// any moment leaves either all of it or none of it.
//
// Balances (gold, gems, grain, population) change only through Pay, which the camp's purse
// answers: it checks first (a stored balance that is not a whole number of 0 or more refuses the
// whole change, naming the key and the value; a balance that would end below zero refuses it as
// short; a resident beyond the houses' room as no room; a sum past 2 147 483 647 is held there),
// and writes nothing on a refusal.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/data/Purse.h"

namespace game {

struct SaveWrite {
    std::string_view key;
    std::string value;
};

enum class PayResult { Done, Short, NoRoom, Unreadable, NotWritten };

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

// The ledger over the game's save store (root "UserData") and the purse of the data manager.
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
