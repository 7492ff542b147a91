#pragma once
// Keeps a windowed run from drawing faster than it needs to: each frame gets a deadline one
// period after the last, and the loop sleeps until it. A late frame moves the next deadline
// from its own end (no catch-up burst); a frame rate of 0 means no cap (vsync alone paces).
// The clock is passed in, so the rule is tested without sleeping.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double framesPerSecond = 60.0) { SetRate(framesPerSecond); }

    // 0 or less: no cap.
    void SetRate(double framesPerSecond);
    double Rate() const { return rate_; }

    // The frame that began at the last deadline has ended at `now`: how long to wait before the
    // next one begins (zero when uncapped or already late).
    Clock::duration WaitAfterFrame(Clock::time_point now);

private:
    double rate_ = 0.0;
    Clock::duration period_{};
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace engine
