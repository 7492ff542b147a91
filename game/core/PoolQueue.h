#pragma once
// The objects of one pool in the order they are handed out: the front is the next one, the back
// the one handed out last. Taking the front and putting it at the back is a turn of the ring,
// with no allocation, however often it happens.
#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class PoolQueue {
public:
    using value_type = engine::GameObject*;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = engine::GameObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = engine::GameObject* const*;
        using reference = engine::GameObject* const&;
        const_iterator(const PoolQueue* q, size_t i) : q_(q), i_(i) {}
        reference operator*() const { return q_->At(i_); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const PoolQueue* q_;
        size_t i_;
    };

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    engine::GameObject* front() const { return At(0); }
    engine::GameObject* back() const { return At(items_.size() - 1); }
    // Adds an object at the back (while the pool is filled).
    void push_back(engine::GameObject* o) {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(head_), o);
        head_ = (head_ + 1) % items_.size();
    }
    // Takes the front out of the pool.
    void pop_front() {
        if (items_.empty()) return;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(head_));
        if (head_ >= items_.size()) head_ = 0;
    }
    // Moves the front to the back and gives it.
    engine::GameObject* Rotate() {
        engine::GameObject* o = front();
        head_ = (head_ + 1) % items_.size();
        return o;
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, items_.size()}; }

private:
    engine::GameObject* const& At(size_t i) const { return items_[(head_ + i) % items_.size()]; }
    std::vector<engine::GameObject*> items_;
    size_t head_ = 0;
};

}  // namespace game
