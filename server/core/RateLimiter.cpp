/*
 * Decides from memory alone whether a key may act now and, if not, how many seconds it has to
 * wait. Tokens are refilled from the time elapsed when a call comes in and a lock lapses once its
 * end time has passed, so no timer runs. The public methods lock their object's mutex, and Prune
 * relies on Take holding it already.
 */
#include "server/core/RateLimiter.h"

#include <algorithm>

namespace bulwark::service {
namespace {
constexpr std::size_t kPruneAbove = 100000;
double Seconds(LimitClock::duration d) {
    return std::chrono::duration<double>(d).count();
}
}  // namespace

// A new key starts with the full burst. With perSecond_ 0.5, a bucket at 0.2 tokens holds 0.7 a
// second later, so the call returns (1 - 0.7) / 0.5 = 0.6 seconds and takes nothing.
double TokenBuckets::Take(const std::string& key, LimitClock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kPruneAbove) Prune(now);
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!added) {
        // A `now` earlier than the stored time counts as no time passed, so it cannot take tokens
        // away.
        double elapsed = std::max(0.0, Seconds(now - bucket.last));
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
        bucket.last = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    return perSecond_ > 0 ? (1.0 - bucket.tokens) / perSecond_ : 3600.0;
}

void TokenBuckets::Prune(LimitClock::time_point now) {
    // Buckets that have refilled completely hold nothing worth keeping.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double tokens = it->second.tokens + Seconds(now - it->second.last) * perSecond_;
        it = tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
}

double FailureLocks::LockedFor(const std::string& key, LimitClock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.lockedUntil <= now) return 0;
    return Seconds(it->second.lockedUntil - now);
}

void FailureLocks::Failure(const std::string& key, LimitClock::time_point now) {
    std::lock_guard lock(mutex_);
    if (entries_.size() > kPruneAbove) {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = (it->second.lockedUntil <= now && now - it->second.lastFailure > lockTime_)
                     ? entries_.erase(it)
                     : std::next(it);
    }
    Entry& entry = entries_[key];
    // Failures long ago are forgotten.
    if (now - entry.lastFailure > lockTime_) entry.failures = 0;
    entry.lastFailure = now;
    // Reaching the limit also restarts the count: the next lock needs failuresBeforeLock_ new
    // failures.
    if (++entry.failures >= failuresBeforeLock_) {
        entry.failures = 0;
        entry.lockedUntil = now + lockTime_;
    }
}

void FailureLocks::Success(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

}  // namespace bulwark::service
