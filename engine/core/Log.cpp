#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kMaxLines = 400000;
// The kept lines' text, at most. Both rings are taken in one piece at the first line and only
// the parts written become resident; the oldest lines go when either is full, so writing a line
// allocates nothing.
constexpr size_t kTextBytes = size_t{32} << 20;

struct Record {
    size_t offset;  // in the text ring
    uint32_t length;
    LogLevel level;
};

struct LogState {
    std::mutex mutex;
    std::unique_ptr<Record[]> records;  // a ring of kMaxLines
    std::unique_ptr<char[]> text;       // a ring of kTextBytes
    size_t head = 0;                    // record of the oldest line kept
    size_t count = 0;                   // lines kept
    size_t textEnd = 0;                 // where the next line's text goes
    uint64_t firstIndex = 0;            // absolute index of the oldest line kept
    LogLevel echoLevel = LogLevel::Warning;
    bool echo = true;

    const Record& At(size_t i) const { return records[(head + i) % kMaxLines]; }
    std::string_view TextOf(const Record& r) const { return {text.get() + r.offset, r.length}; }
    void DropOldest() {
        head = (head + 1) % kMaxLines;
        --count;
        ++firstIndex;
    }
    void Add(LogLevel level, std::string_view line) {
        if (!records) {
            records.reset(new Record[kMaxLines]);
            text.reset(new char[kTextBytes]);
        }
        const size_t length = std::min(line.size(), kTextBytes / 4);
        // Every line takes a byte at least, so the next line's place is the oldest's only when
        // the ring is full.
        const size_t n = std::max<size_t>(length, 1);
        // Each line's text is in one piece: one that does not fit before the end starts again at
        // the beginning, and the bytes skipped at the end count as used until then.
        const bool wraps = textEnd + n > kTextBytes;
        const size_t needed = wraps ? kTextBytes - textEnd + n : n;
        while (count > 0) {
            const size_t free = (At(0).offset + kTextBytes - textEnd) % kTextBytes;
            if (count < kMaxLines && free >= needed) break;
            DropOldest();
        }
        if (count == 0) textEnd = 0;
        const size_t at = textEnd + n > kTextBytes ? 0 : textEnd;
        std::memcpy(text.get() + at, line.data(), length);
        records[(head + count) % kMaxLines] = {at, static_cast<uint32_t>(length), level};
        ++count;
        textEnd = at + n;
    }
};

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
    s.Add(level, text);
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
}

uint64_t Log::NextIndex() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.firstIndex + s.count;
}

bool Log::Contains(std::string_view part, uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    size_t start = since > s.firstIndex ? static_cast<size_t>(since - s.firstIndex) : 0;
    for (size_t i = start; i < s.count; ++i) {
        if (s.TextOf(s.At(i)).find(part) != std::string_view::npos) return true;
    }
    return false;
}

bool Log::Contains(std::string_view part, LogLevel level, uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    size_t start = since > s.firstIndex ? static_cast<size_t>(since - s.firstIndex) : 0;
    for (size_t i = start; i < s.count; ++i) {
        const Record& r = s.At(i);
        if (r.level == level && s.TextOf(r).find(part) != std::string_view::npos) return true;
    }
    return false;
}

std::vector<LogLine> Log::LinesSince(uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    size_t start = since > s.firstIndex ? static_cast<size_t>(since - s.firstIndex) : 0;
    std::vector<LogLine> out;
    for (size_t i = start; i < s.count; ++i) {
        const Record& r = s.At(i);
        out.push_back({r.level, std::string(s.TextOf(r))});
    }
    return out;
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.firstIndex += s.count;
    s.count = 0;
    s.head = 0;
    s.textEnd = 0;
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
