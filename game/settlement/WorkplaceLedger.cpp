#include "game/settlement/WorkplaceLedger.h"

#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Services.h"
#include "game/data/TableValues.h"

namespace game {
namespace {

constexpr std::string_view kRoot = "UserData";
constexpr int64_t kBalanceMax = std::numeric_limits<int32_t>::max();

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
    std::vector<SaveWrite> writes;
    writes.reserve(balances.size() + alsoWrite.size());
    bool shortOfSome = false;
    for (const BalanceChange& change : balances) {
        auto text = Read(change.key);
        auto value = text ? ParseTableInt64(*text) : std::nullopt;
        if (!value || *value < 0) {
            engine::Log::Error("the camp's ledger refuses the change: " + std::string(change.key) +
                               " \"" + (text ? *text : std::string("(missing)")) +
                               "\" is not a balance");
            return PayResult::Unreadable;
        }
        int64_t next = *value + change.delta;
        if (next < 0) shortOfSome = true;
        if (next > kBalanceMax) {
            engine::Log::Warning(std::string(change.key) + " is held at " +
                                 std::to_string(kBalanceMax) + " instead of " +
                                 std::to_string(next));
            next = kBalanceMax;
        }
        writes.push_back({change.key, std::to_string(next)});
    }
    if (shortOfSome) return PayResult::Short;
    writes.insert(writes.end(), alsoWrite.begin(), alsoWrite.end());
    return Write(writes) ? PayResult::Done : PayResult::NotWritten;
}

WorkplaceLedger& CampLedger() {
    static SaveLedger ledger;
    return ledger;
}

}  // namespace game
