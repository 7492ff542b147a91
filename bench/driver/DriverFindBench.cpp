// What a script's `until value …` costs the frame: the condition is asked every frame of the wait,
// in a battle scene whose pools hold thousands of creatures (each an object with a few parts, most
// of them inactive). Asked in a scene that does not change, and in one where an object is made
// every frame (the answer must be found again each time).
#include <benchmark/benchmark.h>

#include "engine/core/Binder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/driver/Driver.h"

namespace {

using namespace game::driver;

class Gauge : public engine::Component {
public:
    int32_t level = 0;
    void Bind(engine::Binder& b) override { b.Field("level", level); }
};
class Part : public engine::Component {};

class Host : public DriverHost {
public:
    void RequestRestart() override {}
    bool Screenshot(const std::string&, std::string&) override { return false; }
    bool Windowed() const override { return false; }
};

// A scene of `creatures` pooled creatures (a body with two parts and a child with one, inactive)
// and one manager with the gauge the script waits on.
void Fill(engine::Scene& scene, int creatures) {
    engine::GameObject* pool = scene.CreateObject("Pool");
    for (int i = 0; i < creatures; ++i) {
        engine::GameObject* body = scene.CreateObject("Creature", pool);
        body->AddComponent<Part>();
        body->AddComponent<Part>();
        scene.CreateObject("Shadow", body)->AddComponent<Part>();
        body->SetActive(i % 4 == 0);
    }
    scene.CreateObject("Manager")->AddComponent<Gauge>()->level = 10;
}

Condition WaitedOn() {
    std::vector<std::string> words;
    std::string error;
    Tokenize("value Gauge.level < 5", words, error);
    return *ParseCondition(words, 0, words.size(), error);
}

// range(0): pooled objects; range(1): 1 when an object is made and destroyed before each ask,
// so the driver must look again (outside the timing).
void BM_ValueCondition(benchmark::State& state) {
    const bool changeEachAsk = state.range(1) != 0;
    engine::ComponentRegistry::Register<Gauge>("Gauge");
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    Fill(scene, static_cast<int>(state.range(0)));
    Host host;
    Driver driver(Script{}, host);
    const Condition c = WaitedOn();
    std::string found;
    for (auto _ : state) {
        if (changeEachAsk) {
            state.PauseTiming();
            scene.Destroy(scene.CreateObject("Spark"));
            scene.FlushDestroyed();
            state.ResumeTiming();
        }
        found.clear();
        benchmark::DoNotOptimize(driver.Evaluate(c, found));
    }
    engine::Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_ValueCondition)
    ->ArgNames({"pooled", "changed_each_ask"})
    ->Args({400, 0})
    ->Args({3600, 0})
    ->Args({3600, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
