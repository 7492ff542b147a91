/*
 * Turns a frame rate into a period and returns the wait until each successive deadline.
 */
#include "engine/core/FramePacer.h"

namespace engine {

void FramePacer::SetRate(double framesPerSecond) {
    if (framesPerSecond == rate_) return;
    rate_ = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
    period_ = rate_ > 0.0 ? std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(1.0 / rate_))
                          : Clock::duration::zero();
    started_ = false;
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
    if (rate_ <= 0.0) return Clock::duration::zero();
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    // Counted from the previous deadline, not from now, so frame time is absorbed: with a 10 ms
    // period and a deadline at 100, ending at 104 waits 6.
    next_ += period_;
    if (next_ <= now) {
        // Late: the next frame starts now and its period counts from here.
        next_ = now;
        return Clock::duration::zero();
    }
    return next_ - now;
}

}  // namespace engine
