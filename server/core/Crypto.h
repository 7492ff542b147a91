#pragma once
// Random secrets and keyed hashes (libsodium).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace bulwark::service {

inline constexpr std::size_t kSecretKeyBytes = 32;
using SecretKey = std::array<unsigned char, kSecretKeyBytes>;

// Initialises libsodium once; throws when it cannot.
void InitCrypto();

std::string RandomBytes(std::size_t count);
std::string Base64UrlEncode(std::string_view bytes);
std::string HexEncode(std::string_view bytes);

// `length` characters from A-Z a-z 0-9 - _ (6 random bits each).
std::string RandomUrlSafeId(std::size_t length);

// Keyed BLAKE2b-256 over a domain label and the parts (each prefixed by its length), as hex.
std::string KeyedHashHex(const SecretKey& key, std::string_view domain,
                         std::initializer_list<std::string_view> parts);

// Compares two secrets in time that does not depend on where they differ.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace bulwark::service
