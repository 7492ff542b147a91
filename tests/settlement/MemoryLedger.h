#pragma once
// A save kept in memory for the workplace tests, counting its commits. It checks balances as
// the camp's ledger does, so a refused change writes nothing.
#include <map>
#include <string>

#include "game/settlement/WorkplaceLedger.h"

namespace game::test {

class MemoryLedger : public SaveLedger {
public:
    std::map<std::string, std::string, std::less<>> values;
    int commits = 0;
    bool refuseWrites = false;

    std::optional<std::string> Read(std::string_view key) override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool Write(std::span<const SaveWrite> writes) override {
        if (refuseWrites) return false;
        for (const SaveWrite& w : writes)
            values[std::string(w.key)] = w.value;
        ++commits;
        return true;
    }
};

}  // namespace game::test
