/*
 * Takes both PostgreSQL prefixes itself and hands every other URL to OpenStorage, which opens
 * SQLite or throws StorageError.
 */
#include "server/core/StorageBackends.h"

#include "server/core/PostgresStorage.h"

namespace bulwark::service {

std::unique_ptr<Storage> OpenAnyStorage(const std::string& url, int connections) {
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStorage>(url, connections);
    return OpenStorage(url, connections);
}

}  // namespace bulwark::service
