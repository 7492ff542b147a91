#pragma once
// The objects of one pool in the order they are handed out: the front is the next one, the back
// the one handed out last. Taking the front and putting it at the back is a turn of the ring,
// with no allocation, however often it happens.
//
// The pool holds its objects by reference, not by ownership: an object destroyed elsewhere (with
// its parent, or when its scene goes) leaves an empty place in the ring instead of a dangling
// pointer. Finds skip such places; the pooler fills them again when it reaches them.
#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class PoolQueue {
public:
    using value_type = engine::GameObject*;

    // Walks the live objects, front to back; places whose object is gone are skipped.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = engine::GameObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = engine::GameObject*;
        const_iterator(const PoolQueue* q, size_t i) : q_(q), i_(i) { SkipGone(); }
        engine::GameObject* operator*() const { return q_->At(i_); }
        const_iterator& operator++() {
            ++i_;
            SkipGone();
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        void SkipGone() {
            while (i_ < q_->size() && !q_->At(i_))
                ++i_;
        }
        const PoolQueue* q_;
        size_t i_;
    };

    // The number of places, whether or not their objects still live.
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // The live objects (at most size()).
    size_t LiveCount() const { return static_cast<size_t>(std::distance(begin(), end())); }
    // The object at the front, or nothing when it is gone (or the pool is empty).
    engine::GameObject* front() const { return empty() ? nullptr : At(0); }
    engine::GameObject* back() const { return empty() ? nullptr : At(items_.size() - 1); }
    // Adds an object at the back (while the pool is filled).
    void push_back(engine::GameObject* o) {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(head_), engine::Ref(o));
        head_ = (head_ + 1) % items_.size();
    }
    // Takes the front place out of the pool.
    void pop_front() {
        if (items_.empty()) return;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(head_));
        if (head_ >= items_.size()) head_ = 0;
    }
    // Moves the front to the back and gives its object, or nothing when that one is gone (its
    // place is then at the back, for ReplaceBack).
    engine::GameObject* Rotate() {
        if (items_.empty()) return nullptr;
        engine::GameObject* o = front();
        head_ = (head_ + 1) % items_.size();
        return o;
    }
    // Puts `o` in the back place, in the stead of whatever was there.
    void ReplaceBack(engine::GameObject* o) {
        if (items_.empty()) return;
        items_[(head_ + items_.size() - 1) % items_.size()].Reset(o);
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, items_.size()}; }

private:
    // The object of place i from the front, or nothing when it is gone or being destroyed.
    engine::GameObject* At(size_t i) const {
        engine::GameObject* o = items_[(head_ + i) % items_.size()].Get();
        return o && !o->IsDestroyed() ? o : nullptr;
    }
    std::vector<engine::Ref<engine::GameObject>> items_;
    size_t head_ = 0;
};

}  // namespace game
