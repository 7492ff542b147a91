#pragma once
// The device's local clock. In a normal run it follows the system clock; with a fixed start
// ("--clock") it starts there and advances with unscaled frame time, so runs replay exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocalClock {
public:
    // Follow the system's local time.
    void UseSystemTime() { fixed_ = false; }
    // Start at `secondsSinceEpoch` (local time as if it were UTC) and advance only by Advance().
    void StartAt(int64_t secondsSinceEpoch);
    void Advance(double seconds);
    // Jumps the clock forward (time spent away from the game), or back for a negative time.
    void Skip(double seconds) { offset_ += seconds; }

    // Seconds since 1970-01-01 00:00:00 in local time.
    double Now() const;
    // "yyyy-MM-dd HH:mm:ss".
    std::string NowText() const;

    static std::string Format(int64_t localSeconds);
    // Parses "yyyy-MM-dd HH:mm:ss"; nothing when the text has another form or names a day its
    // month does not have.
    static std::optional<int64_t> Parse(std::string_view text);

private:
    bool fixed_ = false;
    double fixedNow_ = 0.0;
    double offset_ = 0.0;
};

}  // namespace engine
