// Templates: settings reach the fields, references resolve inside the tree, and every mistake
// in a file is an error naming the file and line.
#include <gtest/gtest.h>

#include "engine/core/Binder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace {

// Parses JSON texts into engine::Template objects and instantiates them in a scene, with Spawner
// as the component whose fields are filled. Parse checks component types, setting names and
// values, so those mistakes show without a scene. Object paths are looked up by Instantiate, which
// gives its own error. Spawner has to be registered under its name before the first Parse, and
// Mood needs its list of names for its setting to be read as text.
enum class Mood : int32_t { Calm, Angry };

}  // namespace

// The specialization must be declared in a scope that encloses engine, so the unnamed namespace is
// closed around it, and it must come before the first use of Mood in a binding. The names stand in
// the order of the enumerators: "Calm" for 0, "Angry" for 1.
template <>
struct engine::EnumNames<Mood> {
    static constexpr std::array<std::string_view, 2> names = {"Calm", "Angry"};
};

namespace {

struct Wave {
    int32_t count = 0;
    std::string kind;
    // Wave is not a component, but its own Bind lets a list of waves be read key by key, so a
    // wrong key inside an element is caught too.
    void Bind(engine::Binder& b) {
        b.Field("count", count);
        b.Field("kind", kind);
    }
};

class Spawner : public engine::Component {
public:
    int32_t size = 0;
    float speed = 0;
    Mood mood = Mood::Calm;
    // Both pointers are given as paths in the text. target receives the object at the path,
    // partner the Spawner on that object.
    engine::GameObject* target = nullptr;
    Spawner* partner = nullptr;
    std::vector<Wave> waves;
    std::vector<int32_t> numbers;
    bool awokeWithTarget = false;
    // The strings are the keys of the file. A key that is not bound here is reported as an unknown
    // setting.
    void Bind(engine::Binder& b) override {
        b.Field("size", size);
        b.Field("speed", speed);
        b.Field("mood", mood);
        b.Field("target", target);
        b.Field("partner", partner);
        b.Field("waves", waves);
        b.Field("numbers", numbers);
    }
    // Keeps what Awake saw, because a look at target after Instantiate could not tell whether it
    // was set in time.
    void Awake() override { awokeWithTarget = target != nullptr; }
};

struct TemplateTest : ::testing::Test {
    // Runs once, before the first test of the suite, because the registry is shared and not part
    // of the scene.
    static void SetUpTestSuite() { engine::ComponentRegistry::Register<Spawner>("Spawner"); }
    engine::Scene scene;
};

TEST_F(TemplateTest, SettingsAndReferencesReachTheFieldsBeforeAwake) {
    // The root names objects that come later in the text, so its references can be resolved only
    // once those objects exist.
    const char* text = R"({
      "name": "Root",
      "components": [{"type": "Spawner", "size": 3, "speed": 1.5, "mood": "Angry",
                      "target": "Arm/Hand", "partner": "Arm",
                      "waves": [{"count": 2, "kind": "M_Zombie_01"}], "numbers": [4, 5]}],
      "children": [{"name": "Arm", "position": [1, 2, 3], "active": false,
                    "components": [{"type": "Spawner"}],
                    "children": [{"name": "Hand"}]}]
    })";
    std::string error;
    auto t = engine::Template::Parse(text, "root.json", error);
    ASSERT_TRUE(t) << error;
    engine::GameObject* root = t->Instantiate(scene, nullptr, nullptr, &error);
    ASSERT_TRUE(root) << error;
    auto* s = root->GetComponent<Spawner>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, 3);
    EXPECT_FLOAT_EQ(s->speed, 1.5f);
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->target, root->Find("Arm/Hand"));
    EXPECT_EQ(s->partner, root->Find("Arm")->GetComponent<Spawner>());
    ASSERT_EQ(s->waves.size(), 1u);
    EXPECT_EQ(s->waves[0].kind, "M_Zombie_01");
    EXPECT_EQ(s->numbers, (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(s->awokeWithTarget);
    EXPECT_FALSE(root->Find("Arm")->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(root->Find("Arm")->GetTransform().LocalPosition().z, 3.0f);
    EXPECT_EQ(scene.Roots().size(), 2u);  // the building holder goes at the end of the frame
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(TemplateTest, MistakesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\n \"name\": \"A\",\n \"components\": [{\"type\": \"Nope\"}]\n}",
         "t.json:3: unknown component type \"Nope\""},
        {"{\n \"components\": [\n  {\"type\": \"Spawner\",\n   \"sise\": 3}]\n}",
         "t.json:4: unknown setting \"sise\""},
        {"{\n \"components\": [{\"type\": \"Spawner\",\n \"size\": \"three\"}]\n}",
         "t.json:3: \"size\" should be a whole number"},
        {"{\n \"components\": [{\"type\": \"Spawner\", \"mood\": \"Happy\"}]\n}",
         "t.json:2: \"mood\": \"Happy\" is not a value name"},
        {"{\n \"name\": \"A\",\n \"colour\": 1\n}", "t.json:3: unknown node key \"colour\""},
        {"{\n \"name\": \"A\"\n \"x\": 1\n}", "t.json: line 3:"},
        {"{\n \"components\": [{\"type\": \"Spawner\",\n \"waves\": [{\"count\": 1, \"kid\": "
         "2}]}]\n}",
         "unknown setting \"kid\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::Template::Parse(c.text, "t.json", error)) << c.text;
        // Only a part of the message is compared, so its further wording may change.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

TEST_F(TemplateTest, BrokenReferenceLeavesNothingInTheScene) {
    std::string error;
    auto t = engine::Template::Parse(
        R"({"components": [{"type": "Spawner", "target": "Missing/Child"}]})", "r.json", error);
    // Parsing succeeds: a wrong path is still a well-formed text value and comes to light only in
    // Instantiate.
    ASSERT_TRUE(t) << error;
    EXPECT_FALSE(t->Instantiate(scene, nullptr, nullptr, &error));
    EXPECT_NE(error.find("no object at path \"Missing/Child\""), std::string::npos) << error;
    // Objects built before the error are destroyed in the deferred way, so the count is right only
    // after the flush.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

}  // namespace
