/*
 * Picks the storage backend from the prefix of the database URL and hands its ownership to the
 * caller; an unknown prefix throws StorageError.
 */
#include "core/Storage.hpp"

#include "core/PostgresStorage.hpp"
#include "core/SqliteStorage.hpp"

namespace bulwark::service {

std::unique_ptr<Storage> OpenStorage(const std::string& url, int connections) {
    // "sqlite:data/a.db" loses its 7-character prefix and opens "data/a.db".
    if (url.rfind("sqlite:", 0) == 0)
        return std::make_unique<SqliteStorage>(url.substr(7), connections);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStorage>(url, connections);
    throw StorageError("database URL must start with sqlite: or postgresql://");
}

}  // namespace bulwark::service
