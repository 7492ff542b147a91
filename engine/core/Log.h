#pragma once
// The engine log: debug lines, warnings and errors. Every line is kept (up to a cap) so that
// tests and the automation driver can read what was logged; warnings and errors are also echoed
// to standard error. Writing a line allocates nothing once the first line has been written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Absolute index of the next line to be written; lines keep their index even when old ones
    // are dropped, so a reader can remember where it started.
    static uint64_t NextIndex();
    // True when a line at or after `since` contains `part` (any level when level is omitted).
    static bool Contains(std::string_view part, uint64_t since = 0);
    static bool Contains(std::string_view part, LogLevel level, uint64_t since = 0);
    // Lines from `since` on, oldest first.
    static std::vector<LogLine> LinesSince(uint64_t since);
    static void Clear();
    // Keeps at most `maxLines` lines and `maxBytes` of their text from now on (the oldest are
    // dropped first; 400 000 lines and 32 MiB unless changed); forgets the lines kept so far.
    static void Keep(size_t maxLines, size_t maxBytes);

    // Lowest level echoed to standard error (Warning by default; Debug with --verbose).
    static void SetEchoLevel(LogLevel level);
    static void SetEchoEnabled(bool enabled);
};

}  // namespace engine
