#pragma once
// The ads' arithmetic apart from the network: how long a failed ad waits before it is asked for
// again, and when leaving the battle shows an interstitial.
#include <cstdint>

namespace game {

// Seconds before the next try after `failures` failures in a row: 2^min(6, failures), so 2, 4,
// 8, 16, 32, then 64 s from the sixth on (a count below 1 waits as after one).
double AdRetryDelaySeconds(int32_t failures);

// The ad type whose ads are shown; every other type leaves the network alone.
inline constexpr int32_t kAdTypeShown = 2;

// Leaving a battle shows an interstitial once the player's next level is above 10.
inline constexpr int32_t kInterstitialFromLevel = 11;

}  // namespace game
