#pragma once
// Routines: long actions written as C++20 coroutines and resumed once per frame by the main loop.
//
//   engine::Routine Blink(Light* light) {
//       while (true) {
//           light->on = !light->on;
//           co_await engine::WaitForSeconds{0.5f};   // game time: stops while paused
//       }
//   }
//
// A routine belongs to the component that started it and is stopped when that component is
// disabled or destroyed. Waits: NextFrame, WaitForSeconds (scaled game time),
// WaitForSecondsRealtime (unscaled), WaitUntil / WaitWhile (a condition checked once per frame),
// and `co_await OtherRoutine()` (runs the inner routine to its end).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind { None, Frames, GameTime, RealTime, Until, While, Child };
    Kind kind = Kind::None;
    int frames = 0;
    double at = 0.0;
    std::function<bool()> condition;
    RoutineId child = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Coroutine frames come from a recycling pool so that routines started every frame
        // (shots, effects) cost no heap allocation once the pool is warm.
        static void* operator new(size_t size);
        static void operator delete(void* p, size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    Handle handle_;
};

// `co_await inner` inside another routine: the inner routine runs now until it first waits,
// then the outer one waits until the inner one has finished.
struct Routine::Awaiter {
    Routine inner;
    RoutineId id = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> outer);
    void await_resume() const noexcept {}
};

inline Routine::Awaiter Routine::operator co_await() && {
    return Awaiter{std::move(*this), 0};
}

struct NextFrame {
    int frames = 1;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Runs routines and delayed calls. The scene owns one; it resumes every routine whose wait is
// over once per frame, after the frame update.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts frame `frame` at the given clocks; set by the scene before the frame update.
    void BeginFrame(uint64_t frame, double gameTime, double realTime) {
        frame_ = frame;
        gameTime_ = gameTime;
        realTime_ = realTime;
    }
    uint64_t Frame() const { return frame_; }
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }

    // Runs `routine` now until its first wait; gives its id (already finished routines give an
    // id that IsRunning reports as not running).
    RoutineId Start(Routine routine, Component* owner);
    void Stop(RoutineId id);
    void StopAllOwnedBy(const Component* owner);
    bool IsRunning(RoutineId id) const;
    size_t RunningCount() const;

    // Calls `fn` after `delay` seconds of game time (never before the next frame).
    RoutineId Invoke(std::function<void()> fn, float delay, Component* owner);
    void CancelInvokesOwnedBy(const Component* owner);

    // Resumes every routine whose wait is over, then runs the delayed calls that are due.
    void Tick();
    void Clear();

    RoutineId StartChild(Routine routine, Component* owner, bool& finished, RoutineId parent);
    RoutineId IdOf(const void* handleAddress) const;

private:
    struct Entry {
        RoutineId id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        RoutineId parent = 0;
        bool stopRequested = false;
        bool running = false;
        uint64_t startFrame = 0;
    };
    struct Delayed {
        RoutineId id = 0;
        double at = 0.0;
        uint64_t startFrame = 0;
        Component* owner = nullptr;
        std::function<void()> fn;
        bool cancelled = false;
    };

    bool Ready(size_t index);
    // Resumes the routine at `index` once and retires it when it has finished or was stopped.
    void Resume(size_t index);
    size_t IndexOf(RoutineId id) const;
    void Kill(size_t index);
    void Compact();

    std::vector<Entry> entries_;
    std::vector<Delayed> delayed_;
    RoutineId nextId_ = 1;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    uint64_t frame_ = 0;
    int ticking_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
