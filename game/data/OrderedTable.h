#pragma once
// A keyed configuration table that remembers the order of its rows: lookups go by key, and
// enumerating visits the rows in the order of the file's lines (the creature and loot tables
// depend on that order). Keys are compared exactly and are unique. Nothing changes a table after
// start-up apart from loading it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

template <class Record>
class OrderedTable {
public:
    using Row = std::pair<std::string, Record>;
    using const_iterator = typename std::vector<Row>::const_iterator;

    // Appends a row; false (and nothing added) when the key is already there.
    bool Add(std::string key, Record record) {
        auto [it, inserted] = index_.try_emplace(key, rows_.size());
        if (!inserted) return false;
        rows_.emplace_back(std::move(key), std::move(record));
        return true;
    }

    // The record under `key`, or nothing.
    const Record* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }

    // Rows by position, in file order.
    const Row& RowAt(size_t position) const { return rows_[position]; }
    const std::string& KeyAt(size_t position) const { return rows_[position].first; }

    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }

    void Clear() {
        rows_.clear();
        index_.clear();
    }

private:
    // Hashes text of either form alike, so that a lookup by a view needs no copy of its key (a
    // creature kind's name is looked up at every spawn).
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    std::vector<Row> rows_;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;
};

}  // namespace game
