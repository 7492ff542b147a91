#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kDefaultMaxLines = 400000;
constexpr size_t kDefaultMaxBytes = size_t{32} << 20;

// A kept line: where its text starts in the text ring (counted from the first byte ever
// written), its length and level.
struct Entry {
    uint64_t start;
    uint32_t length;
    LogLevel level;
};

// The kept lines are two rings made once, at the first line: the lines' entries and their text,
// so writing a line never allocates. The oldest lines are dropped when either ring is full.
// The rings are not initialised, so memory is only touched as lines fill it.
struct LogState {
    std::mutex mutex;
    size_t maxLines = kDefaultMaxLines;
    size_t maxBytes = kDefaultMaxBytes;
    std::unique_ptr<Entry[]> entries;  // line i at i % maxLines
    std::unique_ptr<char[]> text;      // byte b at b % maxBytes
    uint64_t firstIndex = 0;           // kept lines: [firstIndex, nextIndex)
    uint64_t nextIndex = 0;
    uint64_t firstByte = 0;  // their text: [firstByte, nextByte)
    uint64_t nextByte = 0;
    std::string scratch;  // a line that runs over the text ring's end, joined for a reader
    LogLevel echoLevel = LogLevel::Warning;
    bool echo = true;

    const Entry& At(uint64_t index) const { return entries[index % maxLines]; }
    void DropOldest() {
        ++firstIndex;
        firstByte = firstIndex < nextIndex ? At(firstIndex).start : nextByte;
    }
    // The text of kept line `index`.
    std::string_view Text(uint64_t index) {
        const Entry& e = At(index);
        const size_t at = static_cast<size_t>(e.start % maxBytes);
        if (at + e.length <= maxBytes) return {text.get() + at, e.length};
        const size_t head = maxBytes - at;
        scratch.assign(text.get() + at, head);
        scratch.append(text.get(), e.length - head);
        return scratch;
    }
    // The first kept line at or after `since`.
    uint64_t From(uint64_t since) const { return std::max(since, firstIndex); }
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.entries) {
        s.entries.reset(new Entry[s.maxLines]);
        s.text.reset(new char[s.maxBytes]);
    }
    const std::string_view kept = text.substr(0, s.maxBytes);
    while (s.nextIndex - s.firstIndex >= s.maxLines ||
           s.nextByte + kept.size() - s.firstByte > s.maxBytes) {
        s.DropOldest();
    }
    const size_t at = static_cast<size_t>(s.nextByte % s.maxBytes);
    const size_t head = std::min(kept.size(), s.maxBytes - at);
    std::memcpy(s.text.get() + at, kept.data(), head);
    std::memcpy(s.text.get(), kept.data() + head, kept.size() - head);
    s.entries[s.nextIndex % s.maxLines] = {s.nextByte, static_cast<uint32_t>(kept.size()), level};
    ++s.nextIndex;
    s.nextByte += kept.size();
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
}

uint64_t Log::NextIndex() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.nextIndex;
}

bool Log::Contains(std::string_view part, uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (uint64_t i = s.From(since); i < s.nextIndex; ++i) {
        if (s.Text(i).find(part) != std::string_view::npos) return true;
    }
    return false;
}

bool Log::Contains(std::string_view part, LogLevel level, uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (uint64_t i = s.From(since); i < s.nextIndex; ++i) {
        if (s.At(i).level == level && s.Text(i).find(part) != std::string_view::npos) return true;
    }
    return false;
}

std::vector<LogLine> Log::LinesSince(uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> lines;
    for (uint64_t i = s.From(since); i < s.nextIndex; ++i)
        lines.push_back({s.At(i).level, std::string(s.Text(i))});
    return lines;
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.firstIndex = s.nextIndex;
    s.firstByte = s.nextByte;
}

void Log::Keep(size_t maxLines, size_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.maxLines = std::max<size_t>(maxLines, 1);
    s.maxBytes = std::max<size_t>(maxBytes, 1);
    s.entries.reset();
    s.text.reset();
    s.firstIndex = s.nextIndex;
    s.firstByte = s.nextByte;
}

void Log::SetEchoLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echoLevel = level;
}

void Log::SetEchoEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = enabled;
}

}  // namespace engine
