/*
 * Counts local time in seconds since 1970-01-01 as if it were UTC, either from the system clock or
 * from a fixed start moved on by frame time. Now adds the skipped offset in both modes, and
 * NowText passes its whole seconds to Format. Parse and Format convert between such counts and
 * text, using day-number arithmetic that treats March as the first month.
 */
#include "engine/core/LocalClock.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count with the previous year, which puts the leap day last.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1 and year-of-era 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

unsigned DaysInMonth(int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace

void LocalClock::StartAt(int64_t secondsSinceEpoch) {
    // Skips made before this call are dropped, since the offset returns to zero.
    fixed_ = true;
    fixedNow_ = static_cast<double>(secondsSinceEpoch);
    offset_ = 0.0;
}

void LocalClock::Advance(double seconds) {
    if (fixed_ && seconds > 0.0) fixedNow_ += seconds;
}

double LocalClock::Now() const {
    if (fixed_) return fixedNow_ + offset_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The local fields are counted as UTC, so the result jumps when daylight saving changes.
    double localSeconds = static_cast<double>(
        DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) *
            86400 +
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    return localSeconds + offset_;
}

std::string LocalClock::NowText() const {
    return Format(static_cast<int64_t>(Now()));
}

std::string LocalClock::Format(int64_t s) {
    // Rounds down so the rest stays within 0 to 86399: -1 gives day -1 and 23:59:59.
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    int64_t rest = s - days * 86400;
    // Civil date from days (inverse of DaysFromCivil).
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing: the era's last day, 146096, becomes 145999 and
    // gives year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(y), m,
                  d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return buf;
}

std::optional<int64_t> LocalClock::Parse(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    int y, mo, d, h, mi, s;
    char tail;
    std::string copy(text);
    // A result of 6 means nothing followed the seconds.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) !=
        6) {
        return std::nullopt;
    }
    // The scan accepts one-digit fields and extra blanks, so "2024-1-02  03:04:05" is caught here.
    if (copy[4] != '-' || copy[7] != '-' || copy[10] != ' ' || copy[13] != ':' || copy[16] != ':') {
        return std::nullopt;
    }
    // The month must be checked before DaysInMonth uses it as an index.
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) {
        return std::nullopt;
    }
    // A day the month does not have (2024-02-30, 2023-02-29) is no date.
    if (static_cast<unsigned>(d) > DaysInMonth(y, static_cast<unsigned>(mo))) return std::nullopt;
    return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
           h * 3600 + mi * 60 + s;
}

}  // namespace engine
