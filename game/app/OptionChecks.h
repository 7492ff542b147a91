#pragma once
// The command line is checked before anything starts: an option the game cannot run with is
// refused with a message naming it (the program then exits with code 2).
#include <string>

#include "game/app/App.h"

namespace game {

// The shortest and longest frame step `--fixed-dt` may give, in seconds.
inline constexpr double kMinFixedDt = 0.0001;
inline constexpr double kMaxFixedDt = 1.0;
// The years `--clock` may start in.
inline constexpr int kMinClockYear = 1970;
inline constexpr int kMaxClockYear = 2999;
// The longest `--action-timeout`, in seconds.
inline constexpr double kMaxActionTimeout = 3600.0;

// Nothing when the options can run; otherwise what is wrong, naming the option.
std::string CheckOptions(const Options& options);

}  // namespace game
