// The driver keeps what it found of each type between frames; every change of the scene's
// hierarchy (an object made, moved or destroyed, a component added or destroyed, another scene)
// must show in the next condition, and frames that change nothing must keep the answer.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Binder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/driver/Driver.h"

namespace game::driver {
namespace {

// Drives a Driver through a chain of scene changes and checks after each one that a condition
// naming a component type gets the answer the hierarchy now gives. Gauge is the component searched
// for, its level telling one instance from another, and Host answers the driver's requests by
// doing nothing. The steps share two scenes and the pointers b and second, so each starts from
// what the earlier ones left and their order matters.
class Gauge : public engine::Component {
public:
    int32_t level = 0;
    // The name bound here is the one a condition writes after the dot, as in Gauge[0].level.
    void Bind(engine::Binder& b) override { b.Field("level", level); }
};

class Host : public DriverHost {
public:
    void RequestRestart() override {}
    bool Screenshot(const std::string&, std::string&) override { return false; }
    bool Windowed() const override { return false; }
};

Gauge* AddGauge(engine::GameObject& o, int32_t level) {
    Gauge* g = o.AddComponent<Gauge>();
    g->level = level;
    return g;
}

TEST(DriverFindTest, ConditionsSeeEveryChangeOfTheHierarchy) {
    engine::ComponentRegistry::Register<Gauge>("Gauge");
    engine::Scene scene;
    engine::Scene other;
    engine::Scene::SetCurrent(&scene);
    engine::GameObject* a = scene.CreateObject("A");
    AddGauge(*a, 1);
    engine::GameObject* b = nullptr;
    Gauge* second = nullptr;
    Host host;
    Driver driver(Script{}, host);

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* condition;
        bool holds;
    };
    // The index follows hierarchy order, a parent before its child. Once A hangs under B, Gauge[0]
    // is B's with level 5; destroying that gauge makes A's level 1 the first at once, before
    // FlushDestroyed runs, and the gauge of 9 added to B takes the front again. An index past the
    // last gauge makes the condition false, not an error.
    const Step steps[] = {
        {"one gauge", [] {}, "value Gauge[0].level == 1", true},
        {"no second yet", [] {}, "value Gauge[1].level == 2", false},
        {"an object made with a second gauge",
         [&] {
             b = scene.CreateObject("B");
             second = AddGauge(*b, 2);
         },
         "value Gauge[1].level == 2", true},
        {"a field changed without a hierarchy change", [&] { second->level = 5; },
         "value Gauge[1].level == 5", true},
        {"the first moved under the second", [&] { a->SetParent(b); }, "value Gauge[0].level == 5",
         true},
        {"the second's gauge destroyed", [&] { scene.Destroy(second); },
         "value Gauge[0].level == 1", true},
        {"the destroyed gauge deleted at the frame's end", [&] { scene.FlushDestroyed(); },
         "value Gauge[1].level == 1", false},
        {"a gauge added to an existing object", [&] { AddGauge(*b, 9); },
         "value Gauge[0].level == 9", true},
        {"an object destroyed with its children", [&] { scene.Destroy(b); }, "exists Gauge", false},
        {"another scene current",
         [&] {
             engine::Scene::SetCurrent(&other);
             AddGauge(*other.CreateObject("C"), 3);
         },
         "value Gauge[0].level == 3", true},
        {"the first scene again", [&] { engine::Scene::SetCurrent(&scene); }, "exists Gauge",
         false},
    };
    for (const Step& step : steps) {
        step.change();
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(Tokenize(step.condition, words, error)) << error;
        auto condition = ParseCondition(words, 0, words.size(), error);
        ASSERT_TRUE(condition) << step.condition << ": " << error;
        // Asked twice: the second answer comes from what the first found.
        for (int ask = 0; ask < 2; ++ask) {
            std::string found;
            EXPECT_EQ(driver.Evaluate(*condition, found), step.holds)
                << step.what << ": " << step.condition << " (" << found << ")";
        }
    }
    // The current scene points at a local of this test, so it is cleared before both scenes go out
    // of scope.
    engine::Scene::SetCurrent(nullptr);
}

}  // namespace
}  // namespace game::driver
