#include "server/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace bulwark::service {
namespace {
std::atomic<int> gMinimum{static_cast<int>(LogLevel::Info)};
std::mutex gMutex;
}  // namespace

void SetLogLevel(LogLevel minimum) {
    gMinimum = static_cast<int>(minimum);
}

void Log(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) < gMinimum) return;
    static constexpr const char* kNames[] = {"debug", "info", "warning", "error"};
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard lock(gMutex);
    std::fprintf(stderr, "%s bulwark-server %s: %.*s\n", stamp, kNames[static_cast<int>(level)],
                 static_cast<int>(message.size()), message.data());
}

}  // namespace bulwark::service
