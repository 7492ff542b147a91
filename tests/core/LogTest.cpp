// The kept log: lines keep their absolute index, readers see them from where they started, and
// when the line or text rings are full the oldest lines go first, whole, the newest kept intact.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoEnabled(false);
        Log::Clear();
    }
    void TearDown() override {
        Log::Clear();
        Log::SetEchoEnabled(true);
    }
};

TEST_F(LogTest, LinesAreFoundFromWhereAReaderStartedAndByLevel) {
    const uint64_t start = Log::NextIndex();
    Log::Debug("wave 3 started");
    Log::Warning("");
    const uint64_t middle = Log::NextIndex();
    Log::Error("the wall fell");
    EXPECT_EQ(Log::NextIndex(), start + 3);
    EXPECT_TRUE(Log::Contains("wave 3", start));
    EXPECT_FALSE(Log::Contains("wave 3", middle));
    EXPECT_TRUE(Log::Contains("wall", LogLevel::Error, start));
    EXPECT_FALSE(Log::Contains("wall", LogLevel::Debug, start));
    const auto lines = Log::LinesSince(start);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "wave 3 started");
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].text, "the wall fell");

    Log::Clear();
    EXPECT_EQ(Log::NextIndex(), start + 3) << "indexes go on after a clear";
    EXPECT_TRUE(Log::LinesSince(start).empty());
    Log::Debug("after");
    EXPECT_EQ(Log::LinesSince(start).size(), 1u);
}

// Long lines fill the text ring long before the line ring: the oldest go, each kept line is
// whole, in order, and its index is still its own.
TEST_F(LogTest, WhenTheTextIsFullTheOldestLinesGoWhole) {
    const uint64_t start = Log::NextIndex();
    constexpr int kLines = 80;
    const size_t size = size_t{1} << 20;  // a megabyte each
    for (int i = 0; i < kLines; ++i)
        Log::Debug(std::string(size - 8, static_cast<char>('a' + i % 26)) + std::to_string(i));
    const auto lines = Log::LinesSince(start);
    ASSERT_GT(lines.size(), 20u);
    ASSERT_LT(lines.size(), static_cast<size_t>(kLines)) << "some must have gone";
    const size_t first = kLines - lines.size();
    for (size_t k = 0; k < lines.size(); ++k) {
        const size_t i = first + k;
        ASSERT_EQ(lines[k].text.size(), size - 8 + std::to_string(i).size()) << i;
        EXPECT_EQ(lines[k].text.front(), static_cast<char>('a' + i % 26)) << i;
        EXPECT_EQ(lines[k].text.substr(size - 8), std::to_string(i)) << i;
    }
    EXPECT_EQ(Log::NextIndex(), start + kLines);
    EXPECT_EQ(Log::LinesSince(start + first).size(), lines.size());
}

// More lines than the line ring holds: the count kept stays at its bound, the newest kept.
TEST_F(LogTest, WhenTheLinesAreFullTheOldestGo) {
    const uint64_t start = Log::NextIndex();
    constexpr int kLines = 400'000 + 25;
    for (int i = 0; i < kLines; ++i)
        Log::Debug(i % 1000 == 0 ? "line " + std::to_string(i) : "x");
    EXPECT_EQ(Log::NextIndex(), start + kLines);
    EXPECT_FALSE(Log::Contains("line 0", start)) << "the very first line is gone";
    EXPECT_TRUE(Log::Contains("line 1000", start));
    EXPECT_TRUE(Log::Contains("line 400000", start));
    EXPECT_EQ(Log::LinesSince(start).size(), 400'000u);
}

}  // namespace
}  // namespace engine
