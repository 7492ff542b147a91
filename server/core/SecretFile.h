#pragma once
// The service's secret key, kept in a file only its owner can read (created when missing).
#include <string>

#include "server/core/Crypto.h"

namespace bulwark::service {

// Reads the key (64 hex characters) from `path`, or creates the file (and its folder) with a new
// random key and mode 0600. Throws when the file is readable by group or others, or malformed.
SecretKey LoadOrCreateSecret(const std::string& path);

}  // namespace bulwark::service
