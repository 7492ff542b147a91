/*
 * Parses JSON while noting source lines, then ties those lines to the finished tree. During
 * parsing, a counting iterator moves a shared line number on, and the callback records it for keys
 * and value starts. Assign then walks the tree in the same order as those events and takes the
 * recorded lines one by one. The map is keyed by node address, so it fits only the tree held in
 * the same JsonDoc.
 */
#include "engine/core/JsonLines.h"

#include <iterator>
#include <vector>

namespace engine {
namespace {

// Walks the text and counts the lines it has passed.
class LineCountingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCountingIterator() = default;
    // Copies share one counter through the pointer, so the count survives the parser copying the
    // iterator. The end iterator passes null and counts nothing.
    LineCountingIterator(const char* p, int* line) : p_(p), line_(line) {}
    reference operator*() const { return *p_; }
    LineCountingIterator& operator++() {
        if (line_ && *p_ == '\n') ++*line_;
        ++p_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const LineCountingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const LineCountingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_ = nullptr;
    int* line_ = nullptr;
};

// Values take the line where they start; members of an object take the line of their key
// (exact even for numbers, whose end the reader finds one character late).
void Assign(const Json& node, const std::vector<int>& starts, size_t& next,
            const std::vector<int>& keys, size_t& nextKey, int keyLine, JsonDoc& out) {
    int start = next < starts.size() ? starts[next] : 0;
    ++next;
    // Lines count from 1, so a keyLine of 0 marks a node without a key: the root or an array
    // element.
    out.lines[&node] = keyLine > 0 ? keyLine : start;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            int line = nextKey < keys.size() ? keys[nextKey] : 0;
            ++nextKey;
            Assign(it.value(), starts, next, keys, nextKey, line, out);
        }
    } else if (node.is_array()) {
        for (const Json& element : node)
            Assign(element, starts, next, keys, nextKey, 0, out);
    }
}

}  // namespace

bool ParseJsonWithLines(std::string_view text, JsonDoc& out, std::string& error) {
    int line = 1;
    std::vector<int> starts;
    std::vector<int> keys;
    auto callback = [&](int, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::key) keys.push_back(line);
        if (event == Json::parse_event_t::object_start ||
            event == Json::parse_event_t::array_start || event == Json::parse_event_t::value) {
            starts.push_back(line);
        }
        return true;
    };
    try {
        out.root = Json::parse(LineCountingIterator(text.data(), &line),
                               LineCountingIterator(text.data() + text.size(), nullptr), callback,
                               true, true);
    } catch (const Json::parse_error& e) {
        int errorLine = 1;
        for (size_t i = 0; i < text.size() && i + 1 < e.byte; ++i) {
            if (text[i] == '\n') ++errorLine;
        }
        std::string what = e.what();
        auto colon = what.find("syntax error");
        error = "line " + std::to_string(errorLine) + ": " +
                (colon == std::string::npos ? what : what.substr(colon));
        return false;
    }
    // A parse that throws leaves out as it was. After success the old lines must go, since their
    // keys point into the replaced tree.
    out.lines.clear();
    size_t next = 0;
    size_t nextKey = 0;
    Assign(out.root, starts, next, keys, nextKey, 0, out);
    return true;
}

}  // namespace engine
