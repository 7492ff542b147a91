/*
 * Runs coroutines step by step from a list of entries. Starting a routine hands its frame to the
 * scheduler and runs it to its first wait; each wait type writes a RoutineWait into the promise,
 * and Tick polls these through Ready and resumes what is due. Entries are addressed by index while
 * routines run, and routines may start or stop others meanwhile, so ended entries only get id 0
 * and Compact removes them once nothing is running. BeginFrame has to set the clocks before Tick,
 * since waits are measured against them.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kNotFound = static_cast<size_t>(-1);
// Frame steps are floats: a wait is over when the clock is within a microsecond of its end.
constexpr double kTimeSlack = 1e-6;

// Free lists of coroutine frames by size class (64-byte steps up to 8 KiB).
constexpr size_t kClassStep = 64;
// Slot 0 stays empty for real sizes, so slots 1 to 127 serve frames of up to 8128 bytes; larger
// ones go straight to the heap.
constexpr size_t kClassCount = 128;

struct FramePool {
    std::array<std::vector<void*>, kClassCount> free;
    ~FramePool() {
        for (auto& list : free) {
            for (void* p : list)
                ::operator delete(p);
        }
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

// Rounds up to whole steps: 64 bytes give class 1, 65 give class 2.
size_t ClassOf(size_t size) {
    return (size + kClassStep - 1) / kClassStep;
}

}  // namespace

// Reuses the last freed block of the same class. New blocks are allocated at the full class size,
// so any frame of that class fits. The lists have no lock, so frames must be made and destroyed on
// one thread.
void* Routine::promise_type::operator new(size_t size) {
    size_t c = ClassOf(size);
    if (c >= kClassCount) return ::operator new(size);
    auto& list = Pool().free[c];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(c* kClassStep);
}

// The size must lead to the same class as in operator new, since that decides whether the block
// goes to a list or back to the heap.
void Routine::promise_type::operator delete(void* p, size_t size) noexcept {
    size_t c = ClassOf(size);
    if (c >= kClassCount) {
        ::operator delete(p);
        return;
    }
    Pool().free[c].push_back(p);
}

// Rethrows to learn the type, then swallows the exception. The coroutine goes on to its final
// suspend, so Resume retires it like a finished one and an outer routine waiting on it carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

// StartChild empties the handle through Release, so this destroys only frames that were never
// handed to a scheduler.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning false resumes the outer routine at once; true leaves it suspended. The outer entry is
// still marked running while the inner one starts, so a stop from inside cannot destroy the outer
// frame under this call.
bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> outer) {
    RoutineScheduler* scheduler = outer.promise().scheduler;
    if (!scheduler) return false;
    bool finished = false;
    id = scheduler->StartChild(std::move(inner), outer.promise().owner, finished,
                               scheduler->IdOf(outer.address()));
    if (finished) return false;  // carry on without waiting
    outer.promise().wait = RoutineWait{};
    outer.promise().wait.kind = RoutineWait::Kind::Child;
    outer.promise().wait.child = id;
    return true;
}

// Stores the current frame in at and the count in frames: one frame asked for at frame 7 is over
// from frame 8.
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Frames;
    w.frames = frames;
    w.at = h.promise().scheduler ? static_cast<double>(h.promise().scheduler->Frame()) : 0.0;
}

// Here frames holds the frame in which the wait began, not a count. At game time 2.0 in frame 7,
// half a second gives at 2.5 and frames 7, so even a zero wait lasts until frame 8.
void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::GameTime;
    w.at = (h.promise().scheduler ? h.promise().scheduler->GameTime() : 0.0) + seconds;
    w.frames = h.promise().scheduler ? static_cast<int>(h.promise().scheduler->Frame()) : 0;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::RealTime;
    w.at = (h.promise().scheduler ? h.promise().scheduler->RealTime() : 0.0) + seconds;
    w.frames = h.promise().scheduler ? static_cast<int>(h.promise().scheduler->Frame()) : 0;
}

// Reached only when the condition was false on the first check in await_ready. The condition moves
// into the promise, where Ready calls it on every poll.
void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineWait& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Until;
    w.condition = std::move(condition);
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineWait& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::While;
    w.condition = std::move(condition);
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_) {
        if (e.handle && !e.running) e.handle.destroy();
        e.handle = {};
        e.id = 0;
    }
    entries_.clear();
    delayed_.clear();
}

size_t RoutineScheduler::IndexOf(RoutineId id) const {
    // Ended entries carry id 0 until they are compacted, so 0 must never match.
    if (id == 0) return kNotFound;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) return i;
    }
    return kNotFound;
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner) {
    bool finished = false;
    return StartChild(std::move(routine), owner, finished, 0);
}

RoutineId RoutineScheduler::IdOf(const void* handleAddress) const {
    for (const Entry& e : entries_) {
        if (e.id != 0 && e.handle && e.handle.address() == handleAddress) return e.id;
    }
    return 0;
}

// Shared by Start and by co_await on a routine. An empty routine gives id 0 and counts as
// finished.
RoutineId RoutineScheduler::StartChild(Routine routine, Component* owner, bool& finished,
                                       RoutineId parent) {
    finished = true;
    if (!routine.Valid()) return 0;
    Entry e;
    e.id = nextId_++;
    e.handle = routine.Release();
    e.owner = owner;
    e.parent = parent;
    e.startFrame = frame_;
    // Has to be set before the first resume, because the waits read the clocks and the owner
    // through the promise.
    e.handle.promise().scheduler = this;
    e.handle.promise().owner = owner;
    RoutineId id = e.id;
    entries_.push_back(std::move(e));
    Resume(entries_.size() - 1);
    // Resume clears the id of a routine that ran to its end, so a missing id means there is
    // nothing to wait for.
    finished = IndexOf(id) == kNotFound;
    return id;
}

bool RoutineScheduler::Ready(size_t index) {
    Entry& e = entries_[index];
    RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::Frames:
            return static_cast<double>(frame_) >= w.at + static_cast<double>(w.frames);
        case RoutineWait::Kind::GameTime:
            return frame_ > static_cast<uint64_t>(w.frames) && gameTime_ + kTimeSlack >= w.at;
        case RoutineWait::Kind::RealTime:
            return frame_ > static_cast<uint64_t>(w.frames) && realTime_ + kTimeSlack >= w.at;
        case RoutineWait::Kind::Until:
            return w.condition && w.condition();
        case RoutineWait::Kind::While:
            return !w.condition || !w.condition();
        case RoutineWait::Kind::Child:
            // Ids are not reused, so a missing child has ended, whether it finished, failed or was
            // stopped.
            return IndexOf(w.child) == kNotFound;
    }
    return true;
}

// The raised ticking_ keeps Compact from moving entries, so index still names the same routine
// after the resume, even if others were started or stopped meanwhile.
void RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    ++ticking_;
    h.resume();
    --ticking_;
    Entry& e = entries_[index];  // the vector may have grown while the routine ran
    e.running = false;
    if (h.done() || e.stopRequested) Kill(index);
}

void RoutineScheduler::Kill(size_t index) {
    Entry& e = entries_[index];
    if (e.id == 0) return;
    RoutineId id = e.id;
    // A coroutine may be destroyed only while suspended, so a running one is just flagged and
    // Resume retires it when it next suspends.
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.id = 0;
    needsCompact_ = true;
    // A routine waiting on an inner one takes the inner one down with it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id != 0 && entries_[i].parent == id) Kill(i);
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    size_t index = IndexOf(id);
    if (index != kNotFound) Kill(index);
}

// Inner routines inherit the owner, so they match here as well. Delayed calls are left alone;
// CancelInvokesOwnedBy handles those.
void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id != 0 && entries_[i].owner == owner) Kill(i);
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return IndexOf(id) != kNotFound;
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
}

// The id comes from the same counter as routine ids, but Stop and IsRunning search only the
// routine entries and do not see delayed calls.
RoutineId RoutineScheduler::Invoke(std::function<void()> fn, float delay, Component* owner) {
    Delayed d;
    d.id = nextId_++;
    d.at = gameTime_ + delay;
    d.startFrame = frame_;
    d.owner = owner;
    d.fn = std::move(fn);
    delayed_.push_back(std::move(d));
    return delayed_.back().id;
}

void RoutineScheduler::CancelInvokesOwnedBy(const Component* owner) {
    for (Delayed& d : delayed_) {
        // Only flagged, because this may be called from a delayed function while Tick is going
        // through the list.
        if (d.owner == owner) d.cancelled = true;
    }
}

void RoutineScheduler::Tick() {
    ++ticking_;
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next Tick. An inner routine sits after its outer one, so when it ends in its turn here,
    // the outer one goes on at the next Tick.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].id == 0 || entries_[i].running) continue;
        if (Ready(i)) Resume(i);
    }
    size_t delayedCount = delayed_.size();
    for (size_t i = 0; i < delayedCount; ++i) {
        if (delayed_[i].cancelled) continue;
        if (gameTime_ + kTimeSlack >= delayed_[i].at && delayed_[i].startFrame < frame_) {
            // Marked as done and moved out before the call, because fn may add delayed calls and
            // so move the list's storage.
            delayed_[i].cancelled = true;
            std::function<void()> fn = std::move(delayed_[i].fn);
            fn();
        }
    }
    --ticking_;
    Compact();
}

// Runs only at the outermost level. Removal keeps the order of the remaining entries, so routines
// are still resumed in the order they were started.
void RoutineScheduler::Compact() {
    if (ticking_ > 0) return;
    if (needsCompact_) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.id == 0; }),
                       entries_.end());
        needsCompact_ = false;
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return d.cancelled; }),
                   delayed_.end());
}

}  // namespace engine
