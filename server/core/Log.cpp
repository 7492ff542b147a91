/*
 * Writes log lines to standard error, each with a UTC timestamp, a level name and the message. A
 * shared minimum level drops messages below it before any formatting, and a mutex lets one thread
 * write at a time.
 */
#include "server/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace bulwark::service {
namespace {
// Atomic because the level may be changed while other threads are logging.
std::atomic<int> gMinimum{static_cast<int>(LogLevel::Info)};
std::mutex gMutex;
}  // namespace

void SetLogLevel(LogLevel minimum) {
    gMinimum = static_cast<int>(minimum);
}

void Log(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) < gMinimum) return;
    // Indexed by the level's value, so the order must match LogLevel: Warning is 2 and prints as
    // "warning".
    static constexpr const char* kNames[] = {"debug", "info", "warning", "error"};
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // One event, one line: line ends inside a message (PostgreSQL's errors have them) become
    // spaces, and trailing ones go.
    std::string line(message);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::lock_guard lock(gMutex);
    std::fprintf(stderr, "%s bulwark-server %s: %s\n", stamp, kNames[static_cast<int>(level)],
                 line.c_str());
}

}  // namespace bulwark::service
