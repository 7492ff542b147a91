#pragma once
// Keys of children added with a push: 20 characters, the first 8 encode the time in milliseconds,
// the last 12 are random. Keys sort (byte-wise) in the order they were made: a key made in the
// same millisecond as the last one (or with a clock that went back) is the last one plus one.
#include <cstdint>
#include <string>
#include <string_view>

namespace bulwark::service {

inline constexpr std::size_t kPushKeyLength = 20;

// Ordered alphabet: byte order of the characters equals their digit order.
inline constexpr std::string_view kPushKeyAlphabet =
    "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

// A new key strictly greater than `last` (empty: no key yet) for the time `nowMs`.
std::string NextPushKey(std::string_view last, std::uint64_t nowMs);

// True when `key` has the form of a push key.
bool IsPushKey(std::string_view key);

// Milliseconds since the epoch encoded in a push key's first 8 characters.
std::uint64_t PushKeyTime(std::string_view key);

}  // namespace bulwark::service
