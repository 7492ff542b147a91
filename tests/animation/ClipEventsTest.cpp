/*
 * Checks how clip event files are turned into a ClipLibrary and how bad ones are refused. Two
 * tests parse JSON text directly, and two go through the file loader, one with a path that does
 * not exist and one with a small file written to a temporary folder. Parser and loader both return
 * false and fill the error text on failure, and a failed parse must leave the library as it was.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "tests/support/TempPath.h"

namespace engine {
namespace {

TEST(ClipEventsTest, ReadsClipsWithSortedEvents) {
    ClipLibrary library;
    std::string error;
    // Throw has its event at 1.2, equal to the clip's length, which is allowed. Only a time beyond
    // the length is an error, like the 1.5 in a clip of length 1 in the next test.
    ASSERT_TRUE(ParseClipEvents(R"({"clips": {
        "Shoot_Handgun": {"length": 0.5, "loop": true,
                          "events": [{"time": 0.4, "function": "Reload"},
                                     {"time": 0.1, "function": "Shoot"}]},
        "Throw": {"length": 1.2, "loop": false,
                  "events": [{"time": 1.2, "function": "ToSearchStateFromAnimator"}]},
        "Idle": {"length": 2}
    }})",
                                "Soldier.events.json", library, error))
        << error;
    ASSERT_EQ(library.Clips().size(), 3u);
    const AnimationClip* shoot = library.Find("Shoot_Handgun");
    ASSERT_NE(shoot, nullptr);
    EXPECT_FLOAT_EQ(shoot->length, 0.5f);
    EXPECT_TRUE(shoot->loop);
    ASSERT_EQ(shoot->events.size(), 2u);
    // The text lists Reload at 0.4 before Shoot at 0.1, so finding Shoot first shows that events
    // are sorted by time.
    EXPECT_EQ(shoot->events[0].functionName, "Shoot");
    EXPECT_FLOAT_EQ(shoot->events[0].time, 0.1f);
    EXPECT_EQ(shoot->events[1].functionName, "Reload");

    const AnimationClip* idle = library.Find("Idle");
    ASSERT_NE(idle, nullptr);
    // A clip that leaves the keys out does not loop and has no events; length is the key it cannot
    // omit.
    EXPECT_FALSE(idle->loop);
    EXPECT_TRUE(idle->events.empty());
    EXPECT_EQ(library.Find("Run"), nullptr);
}

TEST(ClipEventsTest, ReportsWhatAndWhere) {
    struct Case {
        const char* name;
        const char* json;
        const char* errorPart;
    };
    // The messages give the place as a path from the top of the file, such as
    // clips.Run.events[0].time. An unknown key is an error as well, so a slip like "lop" is not
    // silently read as a clip that does not loop.
    const Case cases[] = {
        {"not json", R"({"clips": )", "Model.events.json: not valid JSON"},
        {"no clips", R"({})", "Model.events.json: missing \"clips\""},
        {"clips not an object", R"({"clips": []})", "clips: expected an object"},
        {"zero length", R"({"clips": {"Run": {"length": 0}}})",
         "clips.Run.length: must be above 0"},
        {"length as text", R"({"clips": {"Run": {"length": "1"}}})",
         "clips.Run.length: expected a number"},
        {"no length", R"({"clips": {"Run": {"loop": true}}})", "clips.Run: missing \"length\""},
        {"event beyond the clip",
         R"({"clips": {"Run": {"length": 1, "events": [{"time": 1.5, "function": "Step"}]}}})",
         "clips.Run.events[0].time"},
        {"event without function",
         R"({"clips": {"Run": {"length": 1, "events": [{"time": 0.5}]}}})",
         "clips.Run.events[0]: missing \"function\""},
        {"misspelt key", R"({"clips": {"Run": {"length": 1, "lop": true}}})",
         "clips.Run: unknown key \"lop\""},
        {"loop as number", R"({"clips": {"Run": {"length": 1, "loop": 1}}})",
         "clips.Run.loop: expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipLibrary library;
        library.Add({"Kept", 1.0f, true, {}});
        std::string error;
        EXPECT_FALSE(ParseClipEvents(c.json, "Model.events.json", library, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // A bad file adds nothing and removes nothing.
        ASSERT_EQ(library.Clips().size(), 1u);
        EXPECT_EQ(library.Clips()[0].name, "Kept");
    }
}

TEST(ClipEventsTest, MissingFileIsAClearError) {
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "NoSuchModel.events.json";
    ClipLibrary library;
    std::string error;
    EXPECT_FALSE(LoadClipEvents(path, library, error));
    EXPECT_NE(error.find("NoSuchModel.events.json: file not found"), std::string::npos) << error;
    EXPECT_TRUE(library.IsEmpty());
}

TEST(ClipEventsTest, LoadsFromTheModelsSidecar) {
    const std::filesystem::path folder = bulwark::test::TempPath("sidecar");
    std::filesystem::create_directories(folder);
    const std::filesystem::path model = folder / "Zombie.glb";
    // The extension is replaced, not added to.
    EXPECT_EQ(ClipEventsPathFor(model), folder / "Zombie.events.json");
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before it is loaded. The model itself is never created; only its path is used.
    std::ofstream(ClipEventsPathFor(model))
        << R"({"clips": {"Attack": {"length": 2, "loop": true}}})";
    ClipLibrary library;
    std::string error;
    ASSERT_TRUE(LoadClipEvents(ClipEventsPathFor(model), library, error)) << error;
    ASSERT_NE(library.Find("Attack"), nullptr);
    EXPECT_FLOAT_EQ(library.Find("Attack")->length, 2.0f);
}

}  // namespace
}  // namespace engine
