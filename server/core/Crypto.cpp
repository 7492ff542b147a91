/*
 * Wraps libsodium to make random bytes and ids, write bytes as text, and hash and compare secrets.
 * Random bytes and keyed hashes go through InitCrypto first, while the encoders work on nothing
 * but their arguments.
 */
#include "server/core/Crypto.h"

#include <sodium.h>

#include <cstdint>
#include <stdexcept>

namespace bulwark::service {

void InitCrypto() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and repeated calls are fine.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string RandomBytes(std::size_t count) {
    InitCrypto();
    std::string out(count, '\0');
    randombytes_buf(out.data(), out.size());
    return out;
}

std::string Base64UrlEncode(std::string_view bytes) {
    // The length counts a terminating zero: 32 bytes need 44 here, 43 characters and the zero.
    std::string out(
        sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

std::string HexEncode(std::string_view bytes) {
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    out.resize(bytes.size() * 2);
    return out;
}

std::string RandomUrlSafeId(std::size_t length) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string random = RandomBytes(length);
    std::string out(length, 'A');
    // The mask takes the low 6 bits, and as 256 is a multiple of 64 each character is equally
    // likely: a byte of 200 gives index 8, 'I'.
    for (std::size_t i = 0; i < length; ++i)
        out[i] = kAlphabet[static_cast<unsigned char>(random[i]) & 63];
    return out;
}

std::string KeyedHashHex(const SecretKey& key, std::string_view domain,
                         std::initializer_list<std::string_view> parts) {
    InitCrypto();
    crypto_generichash_state state;
    crypto_generichash_init(&state, key.data(), key.size(), crypto_generichash_BYTES);
    // The length goes in first, as 8 bytes with the lowest first on any machine, so that the parts
    // "ab", "c" and "a", "bc" hash differently.
    auto feed = [&state](std::string_view part) {
        std::uint64_t length = part.size();
        unsigned char prefix[8];
        for (int i = 0; i < 8; ++i)
            prefix[i] = static_cast<unsigned char>(length >> (8 * i));
        crypto_generichash_update(&state, prefix, sizeof prefix);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()),
                                  part.size());
    };
    feed(domain);
    for (auto part : parts)
        feed(part);
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash_final(&state, digest, sizeof digest);
    std::string hex =
        HexEncode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
    sodium_memzero(digest, sizeof digest);
    return hex;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
    // sodium_memcmp reads the same count from both sides, so unequal lengths must be settled
    // first.
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace bulwark::service
