// The driver's targets by type and index (`Marker[1].value`) as the scene changes under a wait:
// it keeps what it found between frames, so every change of what a walk would find (an object
// made or destroyed, a component added or destroyed, a new parent) must show in the next answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Binder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/driver/Driver.h"

namespace game::driver {
namespace {

class Marker : public engine::Component {
public:
    int value = 0;
    void Bind(engine::Binder& b) override { b.Field("value", value); }
};

class Host : public DriverHost {
public:
    void RequestRestart() override {}
    bool Screenshot(const std::string&, std::string&) override { return false; }
    bool Windowed() const override { return false; }
};

class DriverFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::Register<Marker>("Marker");
        engine::Scene::SetCurrent(&scene);
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetCurrent(nullptr);
    }
    Marker* Add(engine::GameObject* o, int value) {
        Marker* m = o->AddComponent<Marker>();
        m->value = value;
        return m;
    }
    // The values of Marker[0], Marker[1], ... as the driver reads them, until one is missing.
    std::vector<int> Values() {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i) {
            std::vector<std::string> words;
            std::string error;
            const std::string text = "value Marker[" + std::to_string(i) + "].value != -1";
            EXPECT_TRUE(Tokenize(text, words, error)) << error;
            auto condition = ParseCondition(words, 0, words.size(), error);
            EXPECT_TRUE(condition) << error;
            std::string found;
            if (!condition || !driver.Evaluate(*condition, found)) break;
            out.push_back(std::stoi(found));
        }
        return out;
    }

    engine::Scene scene;
    Host host;
    Driver driver{Script{}, host};
};

TEST_F(DriverFindTest, TargetsByIndexFollowEveryChangeOfTheHierarchy) {
    engine::GameObject* left = scene.CreateObject("Left");
    engine::GameObject* right = scene.CreateObject("Right");
    engine::GameObject* a = scene.CreateObject("A", left);
    engine::GameObject* b = scene.CreateObject("B", right);
    Add(a, 1);
    Marker* second = Add(b, 2);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Values(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(), (std::vector<int>{1, 2})) << "asked again, unchanged";

    a->SetParent(b);  // A now comes after B, under it
    EXPECT_EQ(Values(), (std::vector<int>{2, 1}));
    Add(scene.CreateObject("C", left), 3);  // under Left, before everything under Right
    EXPECT_EQ(Values(), (std::vector<int>{3, 2, 1}));
    Add(b, 4);  // a second marker on B: after B's first, before its children
    EXPECT_EQ(Values(), (std::vector<int>{3, 2, 4, 1}));
    b->SetParent(nullptr);  // B and A to the end of the roots: after Right, which is empty now
    EXPECT_EQ(Values(), (std::vector<int>{3, 2, 4, 1}));
    left->SetParent(b);  // Left and C move under B, after A
    EXPECT_EQ(Values(), (std::vector<int>{2, 4, 1, 3}));
    scene.Destroy(second);
    EXPECT_EQ(Values(), (std::vector<int>{4, 1, 3})) << "a destroyed component leaves at once";
    scene.Destroy(a);
    EXPECT_EQ(Values(), (std::vector<int>{4, 3}));
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Values(), (std::vector<int>{4, 3}));
}

}  // namespace
}  // namespace game::driver
