// The log keeps its lines in two rings made at the first line: lines keep their index when old
// ones are dropped, a line that runs over the text ring's end reads back whole, and the oldest
// lines go first when either the line count or the text would overflow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoEnabled(false); }
    void TearDown() override {
        Log::Keep(400000, size_t{32} << 20);
        Log::SetEchoEnabled(true);
    }
    static std::vector<std::string> Texts(uint64_t since) {
        std::vector<std::string> out;
        for (const LogLine& l : Log::LinesSince(since))
            out.push_back(l.text);
        return out;
    }
};

TEST_F(LogTest, KeptLinesDependOnBothCaps) {
    struct Case {
        const char* what;
        size_t maxLines;
        size_t maxBytes;
        std::vector<std::string> written;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"room for all", 10, 100, {"alpha", "beta", "gamma"}, {"alpha", "beta", "gamma"}},
        {"line cap", 2, 100, {"alpha", "beta", "gamma"}, {"beta", "gamma"}},
        {"text cap", 10, 10, {"alpha", "beta", "gamma"}, {"beta", "gamma"}},
        {"text wraps round", 10, 12, {"abcde", "fghij", "klmnop", "qr"}, {"klmnop", "qr"}},
        {"a line longer than the text ring is cut", 10, 4, {"ab", "abcdefgh"}, {"abcd"}},
        {"an empty line", 3, 8, {"", "abc", ""}, {"", "abc", ""}},
    };
    for (const Case& c : cases) {
        Log::Keep(c.maxLines, c.maxBytes);
        const uint64_t since = Log::NextIndex();
        for (const std::string& line : c.written)
            Log::Debug(line);
        EXPECT_EQ(Log::NextIndex(), since + c.written.size()) << c.what;
        EXPECT_EQ(Texts(since), c.kept) << c.what;
        // A line read from its own index on, even when others before it were dropped.
        EXPECT_EQ(Texts(Log::NextIndex() - 1), std::vector<std::string>{c.kept.back()}) << c.what;
    }
}

TEST_F(LogTest, SearchesReadLinesThatRunOverTheRingsEnd) {
    Log::Keep(4, 16);
    const uint64_t since = Log::NextIndex();
    Log::Debug("0123456789");
    Log::Warning("wrapped-word");  // 10 + 12 > 16: the first line goes, this one wraps
    EXPECT_TRUE(Log::Contains("wrapped-word", since));
    EXPECT_TRUE(Log::Contains("wrapped-word", LogLevel::Warning, since));
    EXPECT_FALSE(Log::Contains("wrapped-word", LogLevel::Debug, since));
    EXPECT_FALSE(Log::Contains("0123", since));
    EXPECT_FALSE(Log::Contains("wrapped", Log::NextIndex()));
    Log::Clear();
    EXPECT_FALSE(Log::Contains("wrapped-word", since));
    EXPECT_TRUE(Texts(since).empty());
}

}  // namespace
}  // namespace engine
