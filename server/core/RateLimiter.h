#pragma once
// Request limits kept in memory per service instance: token buckets (a steady rate with a burst)
// and failure locks (a key is locked for a while after repeated failures).
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bulwark::service {

using LimitClock = std::chrono::steady_clock;

class TokenBuckets {
public:
    TokenBuckets(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // Takes one token for `key`; returns 0 when it was there, else the seconds until one is.
    double Take(const std::string& key, LimitClock::time_point now = LimitClock::now());

private:
    struct Bucket {
        double tokens;
        LimitClock::time_point last;
    };
    void Prune(LimitClock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

class FailureLocks {
public:
    FailureLocks(int failuresBeforeLock, std::chrono::seconds lockTime)
        : failuresBeforeLock_(failuresBeforeLock), lockTime_(lockTime) {}

    // Seconds `key` stays locked (0: not locked).
    double LockedFor(const std::string& key, LimitClock::time_point now = LimitClock::now());
    void Failure(const std::string& key, LimitClock::time_point now = LimitClock::now());
    void Success(const std::string& key);

private:
    struct Entry {
        int failures = 0;
        LimitClock::time_point lockedUntil{};
        LimitClock::time_point lastFailure{};
    };

    int failuresBeforeLock_;
    std::chrono::seconds lockTime_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace bulwark::service
