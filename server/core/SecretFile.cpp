/*
 * Turns the hex text from ReadOrCreatePrivateFile, whose callback makes a random key for a new
 * file, into the binary key.
 */
#include "server/core/SecretFile.h"

#include <sodium.h>

#include <stdexcept>

#include "server/core/PrivateFile.h"

namespace bulwark::service {

SecretKey LoadOrCreateSecret(const std::string& path) {
    InitCrypto();
    std::string hex = ReadOrCreatePrivateFile(path, "secret file", [] {
        SecretKey fresh{};
        randombytes_buf(fresh.data(), fresh.size());
        std::string text =
            HexEncode(std::string_view(reinterpret_cast<const char*>(fresh.data()), fresh.size()));
        sodium_memzero(fresh.data(), fresh.size());
        return text;
    });
    SecretKey key{};
    std::size_t decoded = 0;
    // The length is compared first; then any character that is not a hex digit, a line break
    // included, makes the decoding fail.
    bool ok = hex.size() == kSecretKeyBytes * 2 &&
              sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &decoded,
                             nullptr) == 0 &&
              decoded == key.size();
    // Wiped before the result is looked at, so the text is cleared on the throwing path too.
    sodium_memzero(hex.data(), hex.size());
    if (!ok)
        throw std::runtime_error("secret file " + path +
                                 ": must hold exactly 64 hexadecimal characters");
    return key;
}

}  // namespace bulwark::service
