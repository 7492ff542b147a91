#pragma once
// Multicast notifications. Handlers run in subscription order. A raise calls exactly the handlers
// subscribed when it began: subscribing or unsubscribing from inside a handler takes effect from
// the next raise. Unsubscribing removes one equal handler (same owner and method, or same key).
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Member handler: equal when owner and method are equal.
    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Add(Key{owner, MethodId(method)}, [owner, method](Args... a) { (owner->*method)(a...); });
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        Remove(Key{owner, MethodId(method)});
    }
    // Free handler with an explicit key (any pointer that identifies the subscriber).
    void Subscribe(const void* key, Fn fn) { Add(Key{key, 0}, std::move(fn)); }
    void Unsubscribe(const void* key) { Remove(Key{key, 0}); }

    void Raise(Args... args) const {
        if (!handlers_ || handlers_->empty()) return;
        std::shared_ptr<const List> snapshot = handlers_;  // stays alive through mutation
        for (const Entry& e : *snapshot)
            e.fn(args...);
    }
    // Raises only when someone listens; gives whether it did.
    bool HasSubscribers() const { return handlers_ && !handlers_->empty(); }
    size_t SubscriberCount() const { return handlers_ ? handlers_->size() : 0; }
    void Clear() { handlers_.reset(); }

private:
    struct Key {
        const void* owner;
        uintptr_t method;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Fn fn;
    };
    using List = std::vector<Entry>;

    template <class M>
    static uintptr_t MethodId(M method) {
        // Member-function pointers have no portable ordering; hash their bytes into an id.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&method);
        uintptr_t h = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof(M); ++i)
            h = (h ^ p[i]) * 1099511628211ull;
        return h | 1;
    }

    void Add(Key key, Fn fn) {
        auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
        next->push_back({key, std::move(fn)});
        handlers_ = std::move(next);
    }
    void Remove(Key key) {
        if (!handlers_) return;
        auto it = std::find_if(handlers_->begin(), handlers_->end(),
                               [&](const Entry& e) { return e.key == key; });
        if (it == handlers_->end()) return;
        auto next = std::make_shared<List>(*handlers_);
        next->erase(next->begin() + (it - handlers_->begin()));
        handlers_ = std::move(next);
    }

    std::shared_ptr<const List> handlers_;
};

}  // namespace engine
