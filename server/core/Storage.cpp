#include "server/core/Storage.h"

#include "server/core/SqliteStorage.h"

namespace bulwark::service {

std::unique_ptr<Storage> OpenStorage(const std::string& url, int connections) {
    if (url.rfind("sqlite:", 0) == 0)
        return std::make_unique<SqliteStorage>(url.substr(7), connections);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        throw StorageError("this build opens SQLite databases only (sqlite:PATH)");
    throw StorageError("database URL must start with sqlite: or postgresql://");
}

}  // namespace bulwark::service
