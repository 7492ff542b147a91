#pragma once
// Multicast notifications. Handlers run in subscription order. A raise calls exactly the handlers
// subscribed when it began: subscribing or unsubscribing from inside a handler takes effect from
// the next raise. Unsubscribing removes one equal handler (same owner and method, or same key).
//
// The handler list is kept in place and reused: in steady state (the same number of subscribers
// coming and going every wave) subscribing, unsubscribing and raising allocate nothing. A member
// handler is stored as its owner and method, never as a heap-held function object. Changes made
// while a raise runs are marked or queued and settled when the outermost raise ends, so the list a
// raise walks never moves under it. An event destroyed by one of its own handlers ends the raise.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) { CopyLiveFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            if (depth_ == 0) CopyLiveFrom(other);
        }
        return *this;
    }
    ~Event() {
        if (destroyedFlag_) *destroyedFlag_ = true;
    }

    // Member handler: equal when owner and method are equal.
    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        using M = void (T::*)(Args...);
        static_assert(sizeof(M) <= kMethodBytes, "member handler does not fit its slot");
        Entry e;
        e.key = Key{owner, MethodId(method)};
        e.owner = owner;
        std::memcpy(e.method, &method, sizeof(M));
        e.invoke = &InvokeMember<T>;
        Add(std::move(e));
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        Remove(Key{owner, MethodId(method)});
    }
    // Free handler with an explicit key (any pointer that identifies the subscriber).
    void Subscribe(const void* key, Fn fn) {
        Entry e;
        e.key = Key{key, 0};
        e.fn = std::move(fn);
        e.invoke = &InvokeFree;
        Add(std::move(e));
    }
    void Unsubscribe(const void* key) { Remove(Key{key, 0}); }

    void Raise(Args... args) const {
        if (live_ == 0) return;
        const uint64_t serial = ++serial_;
        const size_t count = list_.size();
        bool destroyed = false;
        bool* const outer = destroyedFlag_;
        destroyedFlag_ = &destroyed;
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = list_[i];
            // Removed before this raise began: skipped. Removed while it runs: still called.
            if (e.removed && e.removedAt < serial) continue;
            e.invoke(e, args...);
            if (destroyed) {  // `this` is gone: touch nothing of it
                if (outer) *outer = true;
                return;
            }
        }
        destroyedFlag_ = outer;
        if (--depth_ == 0) Settle();
    }
    bool HasSubscribers() const { return live_ > 0; }
    size_t SubscriberCount() const { return live_; }
    void Clear() {
        if (depth_ == 0) {
            list_.clear();
        } else {
            for (Entry& e : list_)
                MarkRemoved(e);
        }
        pending_.clear();
        live_ = 0;
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);

    struct Key {
        const void* owner;
        uintptr_t method;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key{};
        void (*invoke)(const Entry&, Args...) = nullptr;
        void* owner = nullptr;
        alignas(void*) unsigned char method[kMethodBytes]{};
        Fn fn;
        bool removed = false;
        uint64_t removedAt = 0;  // the newest raise begun when it was removed
    };

    template <class T>
    static void InvokeMember(const Entry& e, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, e.method, sizeof(method));
        (static_cast<T*>(e.owner)->*method)(args...);
    }
    static void InvokeFree(const Entry& e, Args... args) { e.fn(args...); }

    template <class M>
    static uintptr_t MethodId(M method) {
        // Member-function pointers have no portable ordering; hash their bytes into an id.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&method);
        uintptr_t h = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof(M); ++i)
            h = (h ^ p[i]) * 1099511628211ull;
        return h | 1;
    }

    void Add(Entry&& e) {
        (depth_ == 0 ? list_ : pending_).push_back(std::move(e));
        ++live_;
    }
    void Remove(Key key) {
        auto equal = [&](const Entry& e) { return !e.removed && e.key == key; };
        auto it = std::find_if(list_.begin(), list_.end(), equal);
        if (it != list_.end()) {
            if (depth_ == 0)
                list_.erase(it);
            else
                MarkRemoved(*it);
            --live_;
            return;
        }
        auto queued = std::find_if(pending_.begin(), pending_.end(), equal);
        if (queued == pending_.end()) return;
        pending_.erase(queued);
        --live_;
    }
    void MarkRemoved(Entry& e) const {
        if (e.removed) return;
        e.removed = true;
        e.removedAt = serial_;
    }
    // After the outermost raise: drop what was removed, append what was added, keep capacity.
    void Settle() const {
        list_.erase(
            std::remove_if(list_.begin(), list_.end(), [](const Entry& e) { return e.removed; }),
            list_.end());
        for (Entry& e : pending_)
            list_.push_back(std::move(e));
        pending_.clear();
    }
    void CopyLiveFrom(const Event& other) {
        for (const auto* from : {&other.list_, &other.pending_})
            for (const Entry& e : *from)
                if (!e.removed) {
                    list_.push_back(e);
                    ++live_;
                }
    }

    mutable std::vector<Entry> list_;
    mutable std::vector<Entry> pending_;  // subscribed while a raise runs
    size_t live_ = 0;
    mutable uint64_t serial_ = 0;
    mutable int depth_ = 0;
    mutable bool* destroyedFlag_ = nullptr;  // set by the innermost running raise
};

}  // namespace engine
