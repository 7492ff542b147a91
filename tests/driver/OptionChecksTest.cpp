// The command line is refused, naming the option, when the game could not run with it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/LocalClock.h"
#include "game/app/OptionChecks.h"
#include "tests/support/TempPath.h"

namespace game {
namespace {

// Checks which option values CheckOptions lets through and what it says of the others, then tests
// the calendar behind the clock option directly. The first test builds a real folder and a real
// file, because the path options are judged by what is on disk, and runs a table in which each row
// alters a default Options and names a part of the expected message. The second calls
// LocalClock::Parse by itself, so a wrong date rule shows up apart from the message text.
TEST(OptionChecksTest, OptionsTheGameCannotRunWithAreRefusedByName) {
    const std::filesystem::path dir = bulwark::test::TempPath("option-checks");
    std::filesystem::create_directories(dir / "folder");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before a case looks at it.
    std::ofstream(dir / "file") << "x";
    const std::string folder = (dir / "folder").string(), file = (dir / "file").string();
    struct Case {
        const char* what;
        std::function<void(Options&)> set;
        const char* refusal;  // empty: accepted
    };
    // The path options differ in what they demand. A script or content path must already exist,
    // while a data folder may be new, even two levels deep as in folder/a/b, but may not be a file
    // or lie beneath one. For numbers the bounds matter: a step of 1/60, about 0.0167, lies within
    // 0.0001 to 1, and 0 is a valid ad load time though not a valid step.
    const Case cases[] = {
        {"defaults", [](Options&) {}, ""},
        {"step nan", [](Options& o) { o.fixedDt = std::nan(""); },
         "--fixed-dt nan is not a frame step"},
        {"step inf", [](Options& o) { o.fixedDt = INFINITY; }, "--fixed-dt inf"},
        {"step 0", [](Options& o) { o.fixedDt = 0.0; }, "--fixed-dt 0 is not"},
        {"step -1", [](Options& o) { o.fixedDt = -1.0; }, "--fixed-dt -1 is not"},
        {"step tiny", [](Options& o) { o.fixedDt = 1e-9; }, "from 0.0001 to 1 seconds"},
        {"step huge", [](Options& o) { o.fixedDt = 5.0; }, "from 0.0001 to 1 seconds"},
        {"step 1/60", [](Options& o) { o.fixedDt = 1.0 / 60.0; }, ""},
        {"timeout nan", [](Options& o) { o.actionTimeout = std::nan(""); }, "--action-timeout"},
        {"timeout -1", [](Options& o) { o.actionTimeout = -1; }, "--action-timeout -1"},
        {"no such day", [](Options& o) { o.clock = "2024-02-30 10:00:00"; },
         "--clock \"2024-02-30"},
        {"not leap", [](Options& o) { o.clock = "2023-02-29 10:00:00"; }, "that exists"},
        {"leap day", [](Options& o) { o.clock = "2024-02-29 23:59:59"; }, ""},
        {"year 1900", [](Options& o) { o.clock = "1900-01-01 00:00:00"; },
         "year must be from 1970"},
        {"year 3000", [](Options& o) { o.clock = "3000-01-01 00:00:00"; }, "to 2999"},
        {"script folder", [&](Options& o) { o.scriptFile = folder; }, "is not a file"},
        {"script missing", [&](Options& o) { o.scriptFile = folder + "/x.txt"; }, "does not exist"},
        {"script file", [&](Options& o) { o.scriptFile = file; }, ""},
        {"content missing", [&](Options& o) { o.contentDir = folder + "/nope"; }, "--content"},
        {"content folder", [&](Options& o) { o.contentDir = folder; }, ""},
        {"data a file", [&](Options& o) { o.dataDir = file; }, "--data-dir \""},
        {"data under a file", [&](Options& o) { o.dataDir = file + "/save"; }, "is not a folder"},
        {"data new", [&](Options& o) { o.dataDir = folder + "/a/b"; }, ""},
        {"data folder", [&](Options& o) { o.dataDir = folder; }, ""},
        {"ad load -1", [](Options& o) { o.adLoadSeconds = -1.0; },
         "--ad-load-seconds -1 is not a time"},
        {"ad load 0", [](Options& o) { o.adLoadSeconds = 0.0; }, ""},
        {"ad fill 1.5", [](Options& o) { o.adFillRate = 1.5; },
         "--ad-fill-rate 1.5 is not a chance from 0 to 1"},
        {"ad fill nan", [](Options& o) { o.adFillRate = std::nan(""); }, "--ad-fill-rate nan"},
        {"ad failure -0.5", [](Options& o) { o.adFailureRate = -0.5; }, "--ad-failure-rate -0.5"},
        {"ad rates", [](Options& o) { o.adFillRate = 0.0, o.adFailureRate = 1.0; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh options for each row keep one case's bad value from causing the refusal of the
        // next.
        Options o;
        c.set(o);
        const std::string refusal = CheckOptions(o);
        // A non-empty refusal need only occur somewhere in the message, so a row can pin just the
        // option's name or just the range. An accepted row demands an exactly empty result.
        if (*c.refusal) {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        } else {
            EXPECT_EQ(refusal, "");
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(OptionChecksTest, TheClockReadsOnlyDaysTheMonthHas) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A century year is a leap year only when 400 divides it, so 2000 has a 29 February and 1900
    // has none.
    for (Case c : {Case{"2024-02-29 00:00:00", true}, Case{"2023-02-29 00:00:00", false},
                   Case{"2000-02-29 00:00:00", true}, Case{"1900-02-29 00:00:00", false},
                   Case{"2024-04-31 00:00:00", false}, Case{"2024-12-31 23:59:59", true},
                   Case{"2024-13-01 00:00:00", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::LocalClock::Parse(c.text).has_value(), c.valid);
    }
    // The result counts seconds from the start of 1970 with no time zone shift: one full day of
    // 86400 plus 1 second.
    EXPECT_EQ(*engine::LocalClock::Parse("1970-01-02 00:00:01"), 86401);
}

}  // namespace
}  // namespace game
