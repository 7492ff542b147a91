// What a script may ask for: every line that cannot run is refused when the script loads, naming
// the line and the form it should have; the lines that can run are read as meant.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/driver/Script.h"

namespace game::driver {
namespace {

// Feeds script text to ParseScript and checks both outcomes: bad lines give no script and an error
// with file, line and reason, and good lines give commands whose fields match the text. The
// refusals run one line at a time, so that each error can only come from the line under test. The
// accepted lines are parsed together as one script, and the checks then pick commands by their
// position in it.
TEST(ScriptTest, LinesThatCannotRunAreRefusedWithTheirLineAndForm) {
    struct Case {
        const char* line;
        const char* error;  // a part of the message
    };
    // Several rows are numbers that parse but cannot be used: nan and inf, 1e300 beyond the range,
    // and 2.5 where a whole number is needed. An unsigned clock value is refused too, since the
    // sign is part of the form.
    const Case cases[] = {
        {"wait nan", "should read: wait SECONDS"},
        {"wait inf", "should read: wait SECONDS"},
        {"wait -1", "should read: wait SECONDS"},
        {"wait 1e300", "0 to 1000000"},
        {"frames 1e300", "a whole number from 0 to 10000000"},
        {"frames 2.5", "a whole number"},
        {"frames -nan", "should read: frames N"},
        {"until state Login within nan", "\"within\" needs seconds"},
        {"until state Login within -2", "\"within\" needs seconds"},
        {"drag 0.1 0.1 0.9 0.9 -1", "should read: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 0.1 0.1 0.9 0.9 nan", "should read: drag"},
        {"drag 0.1 0.1 1.5 0.9 1", "should read: drag"},
        {"drag A.b 0.5 0.5 inf", "should read: drag"},
        {"pinch 0.5 0.5 0.2 0.8 -3", "should read: pinch"},
        {"tap-screen 1.5 0.5", "each from 0 to 1"},
        {"tap-screen nan 0.5", "each from 0 to 1"},
        {"tap A[99999999999].b", "an index that is not a whole number"},
        {"tap A[1.5].b", "has a malformed index"},
        {"tap A[-1].b", "an index that is not a whole number"},
        {"tap A.b sideways", "should read: tap TARGET [anyway]"},
        {"key Banana", "\"Banana\" is not a key name"},
        {"key F13", "is not a key name"},
        {"clock 3600", "should read: clock +SECONDS or clock -SECONDS"},
        {"clock +nan", "should read: clock"},
        {"clock -1e300", "should read: clock"},
        {"screenshot /no-such-folder-here/shot.png", "screenshot: the folder of"},
        {"screenshot /", "screenshot: \"/\" is a folder"},
        {"click A.b 3", "should read: click TARGET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto script = ParseScript(std::string("wait 0\n") + c.line + "\n", "s.txt", error);
        EXPECT_FALSE(script);
        EXPECT_NE(error.find("s.txt:2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ScriptTest, LinesThatCanRunAreReadAsMeant) {
    std::string error;
    // The last two lines sit on the limits: 10000000 is the largest frame count allowed and 0 the
    // shortest wait.
    auto script = ParseScript(
        "clock -3600\nclock +60\nkey F5\nkey Return\nkey SelectAll\nkey a\n"
        "drag Panel.slider 0.9 0.5 1.5\ndrag 0 0 1 1 0\ntap Panel.locked anyway\n"
        "click Panel[2].button\nframes 10000000\nwait 0\n",
        "s.txt", error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands;
    // This stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].numbers[0], -3600.0) << "a clock set back";
    EXPECT_EQ(c[1].numbers[0], 60.0);
    EXPECT_EQ(c[6].kind, Command::Kind::Drag);
    EXPECT_TRUE(c[6].onTarget);
    EXPECT_EQ(c[6].target.Text(), "Panel.slider");
    // With a target, the numbers hold only the end point and the seconds; the start comes from the
    // target. The next drag has no target and gives both points.
    EXPECT_EQ(c[6].numbers, (std::vector<double>{0.9, 0.5, 1.5}));
    EXPECT_FALSE(c[7].onTarget);
    EXPECT_TRUE(c[8].anyway);
    EXPECT_EQ(c[9].kind, Command::Kind::Click);
    EXPECT_EQ(c[9].target.index, 2);
}

}  // namespace
}  // namespace game::driver
