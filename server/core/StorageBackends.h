#pragma once
// Opens either backend by its URL: "sqlite:PATH" or "postgresql://...". Lives beside the
// PostgreSQL backend, so that only what links that backend can open it.
#include <memory>
#include <string>

#include "server/core/Storage.h"

namespace bulwark::service {

std::unique_ptr<Storage> OpenAnyStorage(const std::string& url, int connections);

}  // namespace bulwark::service
