/*
 * Chooses a storage backend by URL prefix, and puts children that a backend read in any order back
 * into the order the caller asked for.
 */
#include "server/core/Storage.h"

#include <unordered_map>

#include "server/core/SqliteStorage.h"

namespace bulwark::service {

std::vector<StoredChild> InKeyListOrder(std::vector<StoredChild> found,
                                        const std::vector<std::string>& keys) {
    std::unordered_map<std::string_view, StoredChild*> byKey;
    // The map points into `found`, so that vector must not grow or shrink while the map is in use.
    for (auto& child : found)
        byKey.emplace(child.key, &child);
    std::vector<StoredChild> ordered;
    ordered.reserve(found.size());
    for (const auto& key : keys)
        if (auto it = byKey.find(key); it != byKey.end() && it->second) {
            // The map's keys stay with `found`; the values move.
            StoredChild& child = *it->second;
            ordered.push_back({child.key, std::move(child.value), child.version});
            it->second = nullptr;  // a key asked for twice is answered once
        }
    return ordered;
}

std::unique_ptr<Storage> OpenStorage(const std::string& url, int connections) {
    // The prefix must match at position 0; "sqlite:a.db" leaves "a.db" once its 7 characters are
    // cut.
    if (url.rfind("sqlite:", 0) == 0)
        return std::make_unique<SqliteStorage>(url.substr(7), connections);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        throw StorageError("this build opens SQLite databases only (sqlite:PATH)");
    throw StorageError("database URL must start with sqlite: or postgresql://");
}

}  // namespace bulwark::service
