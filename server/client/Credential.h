#pragma once
// The game installation's credential: 256 random bits made once, kept in the data folder in a
// file only its owner can read, and never logged.
#include <string>

namespace bulwark::service {

// A new credential: 32 random bytes as 43 characters of URL-safe base64.
std::string NewCredential();

// Reads the credential kept at `path`, or makes one and writes it there (mode 0600, folder
// created) when the file is missing. Throws std::runtime_error when it cannot, or when the file
// is readable by others or does not hold a credential.
std::string LoadOrCreateCredential(const std::string& path);

}  // namespace bulwark::service
