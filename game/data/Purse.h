#pragma once
// The purse: the one owner of the player's balances (gold, gems, grain, population and every other
// number that is earned or spent). Nothing else writes a balance key.
//
// Each earning or spending is a command (PurseCommand, made by the typed builders in
// PurseCommands.h) used in two halves:
//   Check  — reads every balance the command touches and says whether it can be paid, and exactly
//            what it would write; or refuses it with the reason, writing nothing.
//   Apply  — writes everything the checked command changes (the balances and what was bought) in
//            one durable commit, then raises balancesChangedEvent once.
// A price preview and the real purchase are the same Check; a screen never writes the money.
//
// Arithmetic is 64-bit. Balances are stored as 32-bit numbers: a result above 2 147 483 647 is
// capped there (logged once per key and run) instead of wrapping, and a stored value above it
// reads as the cap. A stored balance that is not a whole number, or is below 0, is unreadable:
// the command is refused with an error naming the key and the value.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SaveStore.h"

namespace game {

class DataManager;

inline constexpr int64_t balanceCap = 2147483647;

// One balance that a command changes.
struct BalanceChange {
    std::string key;
    int64_t amount = 0;  // added; below 0 spends
    // When set, the balance may not end above this other balance (Population under MaxPopulation).
    std::string ceilingKey;
    // A settlement that may not take the balance below 0 stops at 0 instead of being refused
    // (the wave's spending banked against gold spent elsewhere meanwhile).
    bool stopAtZero = false;
};

struct PurseCommand {
    std::string what;  // for the log: "BarrierLevel 3", "Ak47 for Unit_02"
    std::vector<BalanceChange> changes;
    // What the command buys or records, written in the same commit as the balances.
    engine::SaveStore::Batch writes;
};

enum class PurseRefusal {
    None,
    NotEnough,   // a balance would go below 0
    NoRoom,      // a balance would go above its ceiling
    Unreadable,  // a stored balance is not a whole number of 0 or more
    NotSaved,    // the disk refused the commit
};

// The answer of Check: accepted with the exact commit, or refused with the reason.
struct PurseQuote {
    PurseRefusal refusal = PurseRefusal::None;
    std::string key;      // refused: the balance in question
    std::string value;    // Unreadable: the stored text
    int64_t shortBy = 0;  // NotEnough: how much is missing; NoRoom: how much too many
    std::string what;
    engine::SaveStore::Batch batch;   // accepted: every key the commit writes
    std::vector<std::string> capped;  // balances the commit caps at balanceCap

    bool Accepted() const { return refusal == PurseRefusal::None; }
    // The balance's new value in the commit (accepted quotes only).
    std::optional<int64_t> After(std::string_view key) const;
    // The refusal in words, naming the key (and the value when unreadable).
    std::string Reason() const;
};

class Purse {
public:
    explicit Purse(DataManager& data) : data_(data) {}

    // The stored balance, capped at balanceCap; nothing (with `error`) when it is unreadable.
    std::optional<int64_t> Balance(std::string_view key, std::string* error = nullptr) const;

    PurseQuote Check(const PurseCommand& command) const;
    // Writes an accepted quote in one commit and raises balancesChangedEvent. False for a refused
    // quote, or (logged, the quote then says NotSaved) when the disk refused the commit.
    bool Apply(PurseQuote& quote);
    // Check, then Apply when accepted. Refusals of the kinds Unreadable and NotSaved are logged
    // as errors; the others are the player's to see, and the caller shows them.
    PurseQuote Run(const PurseCommand& command);

    engine::Event<> balancesChangedEvent;

private:
    DataManager& data_;
    std::set<std::string, std::less<>> cappedLogged_;
};

}  // namespace game
