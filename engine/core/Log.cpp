/*
 * Keeps log lines in one process-wide queue guarded by a mutex, and echoes the more serious ones
 * to standard error. Write is the single way in, and the searches and copies read the queue under
 * the same lock. Line numbers are absolute: firstIndex is the number of the oldest line kept, and
 * it grows whenever lines leave the front, so a remembered position stays meaningful.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kMaxLines = 400000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    uint64_t firstIndex = 0;
    LogLevel echoLevel = LogLevel::Warning;
    bool echo = true;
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
    // Dropping the oldest line must go with raising firstIndex, or the numbers of all later lines
    // would shift.
    if (s.lines.size() >= kMaxLines) {
        s.lines.pop_front();
        ++s.firstIndex;
    }
    s.lines.push_back({level, std::string(text)});
    // Relies on LogLevel being declared from least to most serious. Storing comes first, so echo
    // settings never affect what is kept.
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
}

uint64_t Log::NextIndex() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.firstIndex + s.lines.size();
}

bool Log::Contains(std::string_view part, uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    size_t start = since > s.firstIndex ? static_cast<size_t>(since - s.firstIndex) : 0;
    for (size_t i = start; i < s.lines.size(); ++i) {
        if (s.lines[i].text.find(part) != std::string::npos) return true;
    }
    return false;
}

bool Log::Contains(std::string_view part, LogLevel level, uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    size_t start = since > s.firstIndex ? static_cast<size_t>(since - s.firstIndex) : 0;
    for (size_t i = start; i < s.lines.size(); ++i) {
        if (s.lines[i].level == level && s.lines[i].text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<LogLine> Log::LinesSince(uint64_t since) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    size_t start = since > s.firstIndex ? static_cast<size_t>(since - s.firstIndex) : 0;
    // A since beyond the newest line is cut to the end and gives an empty list.
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(std::min(start, s.lines.size())),
            s.lines.end()};
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Counts the removed lines as passed, so an index taken before the clear never matches an
    // older number again.
    s.firstIndex += s.lines.size();
    s.lines.clear();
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
