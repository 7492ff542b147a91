/*
 * Builds keys as 20 base-64 digits whose byte order is their numeric order, so comparing strings
 * compares time first and the random part second. NextPushKey keeps no record of earlier keys: the
 * caller passes the last one in, and has to do so for the order to hold.
 */
#include "server/core/PushKey.h"

#include <array>
#include <random>
#include <stdexcept>

namespace bulwark::service {
namespace {

int DigitOf(char c) {
    auto pos = kPushKeyAlphabet.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// Adds one to the key read as a base-64 number.
std::string Increment(std::string key) {
    // Carries from the right: a trailing Az becomes B-, as z is digit 63 and - is digit 0. The
    // carry may run into the time digits.
    for (std::size_t i = key.size(); i-- > 0;) {
        int digit = DigitOf(key[i]);
        if (digit < 63) {
            key[i] = kPushKeyAlphabet[static_cast<std::size_t>(digit + 1)];
            return key;
        }
        key[i] = kPushKeyAlphabet[0];
    }
    throw std::overflow_error("push key space exhausted");
}

}  // namespace

std::string NextPushKey(std::string_view last, std::uint64_t nowMs) {
    // One generator per thread, so callers need no lock for it.
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string key(kPushKeyLength, '-');
    std::uint64_t time = nowMs;
    // Fills the time from its lowest digit backwards: 65 gives ------00, since 65 is 1 * 64 + 1
    // and 0 is digit 1.
    for (int i = 7; i >= 0; --i) {
        key[static_cast<std::size_t>(i)] = kPushKeyAlphabet[time % 64];
        time /= 64;
    }
    for (std::size_t i = 8; i < kPushKeyLength; ++i)
        key[i] = kPushKeyAlphabet[random() % 64];
    if (!last.empty() && key <= last) {
        // Increment needs every character to be a digit, as DigitOf's -1 would pass for a small
        // one.
        if (!IsPushKey(last)) throw std::invalid_argument("last push key is malformed");
        return Increment(std::string(last));
    }
    return key;
}

bool IsPushKey(std::string_view key) {
    if (key.size() != kPushKeyLength) return false;
    for (char c : key)
        if (DigitOf(c) < 0) return false;
    return true;
}

std::uint64_t PushKeyTime(std::string_view key) {
    std::uint64_t time = 0;
    for (std::size_t i = 0; i < 8 && i < key.size(); ++i) {
        int digit = DigitOf(key[i]);
        // Characters outside the alphabet count as 0.
        time = time * 64 + static_cast<std::uint64_t>(digit < 0 ? 0 : digit);
    }
    return time;
}

}  // namespace bulwark::service
