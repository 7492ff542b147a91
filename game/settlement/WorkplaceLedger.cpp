/*
 * Carries the camp's reads and writes to the save store and its payments to the data manager's
 * purse. Read and Write go straight to the store under one root, while Pay packs balance changes
 * and extra writes into a single purse command and translates the refusal. SaveLedger holds no
 * data of its own, so callers can share the one CampLedger returns.
 */
#include "game/settlement/WorkplaceLedger.h"

#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Services.h"
#include "game/core/DataAccess.h"
#include "game/data/DataManager.h"

namespace game {
namespace {

// Get, Set and Commit must name the same root, or a commit would not cover the keys just set.
constexpr std::string_view kRoot = kUserDataRoot;

engine::SaveStore* Store() {
    engine::SaveStore* store = engine::Services::Get().saveStore;
    if (!store) engine::Log::Error("the camp's ledger: no save store is set up");
    return store;
}

}  // namespace

std::optional<std::string> SaveLedger::Read(std::string_view key) {
    engine::SaveStore* store = Store();
    if (!store) return std::nullopt;
    auto value = store->Get(kRoot, key);
    if (!value) return std::nullopt;
    // Stored values are read trimmed, as the data manager reads them.
    std::string& text = *value;
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    // " 12 \n" has begin 1 and end 2, so two characters, "12", remain. A value of blanks alone
    // comes back as an empty text, not as a missing key.
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

bool SaveLedger::Write(std::span<const SaveWrite> writes) {
    engine::SaveStore* store = Store();
    if (!store) return false;
    for (const SaveWrite& w : writes)
        store->Set(kRoot, w.key, w.value);
    std::string error;
    if (!store->Commit(kRoot, &error)) {
        engine::Log::Error("the camp's save was not written: " + error);
        return false;
    }
    return true;
}

PayResult SaveLedger::Pay(std::span<const BalanceChange> balances,
                          std::span<const SaveWrite> alsoWrite) {
    DataManager* data = DataManager::Instance();
    if (!data) return PayResult::NotWritten;
    PurseCommand command;
    command.what = "camp";
    command.changes.assign(balances.begin(), balances.end());
    for (const SaveWrite& w : alsoWrite)
        command.writes.emplace_back(std::string(w.key), w.value);
    // The command is named after its first balance; one that only writes keys stays "camp".
    if (!command.changes.empty()) command.what = command.changes.front().key;
    switch (data->purse.Run(command).refusal) {
        case PurseRefusal::None:
            return PayResult::Done;
        case PurseRefusal::NotEnough:
            return PayResult::Short;
        case PurseRefusal::NoRoom:
            return PayResult::NoRoom;
        case PurseRefusal::Unreadable:
            return PayResult::Unreadable;
        case PurseRefusal::NotSaved:
            return PayResult::NotWritten;
    }
    return PayResult::NotWritten;
}

WorkplaceLedger& CampLedger() {
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static SaveLedger ledger;
    return ledger;
}

}  // namespace game
