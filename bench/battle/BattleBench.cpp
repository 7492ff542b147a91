// The battle's headless cost per frame. A battle scene with all fifteen soldiers firing, the
// electric fence on, and N creatures of the nine kinds alive on the field (running, shouting and
// at the wall), for N = 10, 400 and 3 200 pooled creatures; and the largest wave the tables
// generate played from its start, as simulated game seconds per real second. Heap allocations
// are counted per frame once the battle is steady.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/render/scene/RenderAssets.h"
#include "game/app/App.h"
#include "game/battle/AirstrikeSkill.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/CharacterAI.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureAI.h"
#include "game/battle/CreatureController.h"
#include "game/battle/DetectionManager.h"
#include "game/battle/ElectricFenceSkill.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/MortarSkill.h"
#include "game/battle/PlayerUnitController.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Singleton.h"
#include "game/settlement/HireRewardCanvas.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace game;

// A headless game in the battle scene.
class Battle {
public:
    explicit Battle(int level) {
        root_ = std::filesystem::temp_directory_path() / "bulwark-battle-bench";
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "save");
        SingletonRegistry::ResetForNewRun();
        RegisterAllComponents();
        content_ = std::make_unique<engine::ContentFS>(BULWARK_SHIPPED_CONTENT);
        catalogue_ = std::make_unique<engine::AssetCatalogue>(*content_);
        catalogue_->RegisterLoader("template", std::make_shared<engine::TemplateLoader>());
        catalogue_->RegisterLoader("text", std::make_shared<engine::TextLoader>());
        catalogue_->RegisterLoader("audio", std::make_shared<engine::AudioClipLoader>());
        if (!catalogue_->HasLoader("sprite"))
            catalogue_->RegisterLoader("sprite", std::make_shared<engine::UndecodedFileLoader>(
                                                     std::vector<std::string>{".png"}));
        engine::RegisterRenderLoaders(*catalogue_);
        std::string error;
        catalogue_->LoadManifest("catalogue.json", error);
        store_ = std::make_unique<engine::SaveStore>(root_ / "save");
        store_->Set("UserData", "UnitUnlocked", "15");
        store_->Set("UserData", "NextLevel", std::to_string(level));
        for (const char* skill : {"ElectricFenceSkillLevel", "MortarSkillLevel",
                                  "AirstrikeSkillLevel", "GrenadeSkillLevel", "EngineerLevel"}) {
            store_->Set("UserData", skill, "1");
        }
        for (int i = 1; i <= 15; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "Unit_%02d_1_Weapon", i);
            store_->Set("UserData", key, i % 3 == 0 ? "M3" : (i % 3 == 1 ? "M4" : "M249"));
        }
        store_->Commit("UserData");
        random_ = std::make_unique<engine::Random>(7);
        engine::Services& s = engine::Services::Get();
        s.saveStore = store_.get();
        s.assets = catalogue_.get();
        s.content = content_.get();
        s.random = random_.get();
        scene_ = std::make_unique<engine::Scene>();
        engine::Scene::SetCurrent(scene_.get());
        scene_->AddSystem(catalogue_.get());
        auto managers = catalogue_->LoadFile("templates/Managers.json", "template");
        engine::InstantiateTemplate(*scene_, *managers, nullptr, *catalogue_, &error);
        Frames(4);
        for (SceneState next :
             {SceneState::MainMenu, SceneState::Frontline_Menu, SceneState::Frontline}) {
            GameSceneManager::Instance()->SceneTransition(next);
            Frames(3);
        }
        battle_ = GameBattleManager::Current();
        DropScreens();
    }

    // The battle alone: the screens around it (bars, panel, labels over the soldiers) go, so
    // that what is measured is the battle's own work.
    void DropScreens() {
        // The top bar, the skill bar and the hire panel are screen roots of their own; the battle
        // keeps only weak references to them, so taking them away is what a closed screen does.
        auto rootOf = [](engine::GameObject& o) {
            engine::Transform* t = &o.GetTransform();
            while (t->Parent())
                t = t->Parent();
            return &t->Owner();
        };
        std::vector<engine::GameObject*> screens;
        if (auto* top = dynamic_cast<engine::Component*>(battle_->TopBar()))
            screens.push_back(rootOf(top->GetObject()));
        if (auto* bar = dynamic_cast<engine::Component*>(battle_->SkillBar()))
            screens.push_back(rootOf(bar->GetObject()));
        if (auto* hire = scene_->FindObjectOfType<HireRewardCanvas>(true))
            screens.push_back(rootOf(hire->GetObject()));
        for (engine::GameObject* screen : screens)
            scene_->Destroy(screen);
        for (engine::GameObject* unit : battle_->playerUnits) {
            auto* soldier = unit->GetComponent<PlayerUnitController>();
            for (engine::GameObject** label : {&soldier->uiRankDisplay, &soldier->uiEquipDisplay}) {
                if (*label) scene_->Destroy(*label);
                *label = nullptr;
            }
        }
        Frames(1);
    }
    ~Battle() {
        SingletonRegistry::ApplicationQuit();
        scene_->Clear();
        engine::Scene::SetCurrent(nullptr);
        scene_.reset();
        engine::Services::Get() = engine::Services{};
        std::filesystem::remove_all(root_);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::Get().BeginFrame();
            scene_->Frame(1.0f / 60.0f);
        }
    }
    void StartWave() {
        GameSceneManager::Instance()->SceneTransition(SceneState::StartWave);
        Frames(1);
    }
    GameBattleManager* Manager() { return battle_; }
    engine::Scene& Scene() { return *scene_; }

    // Every pooled creature of the wave out on the field at once, alive and too tough to die,
    // spread from the wall to 60 units out; the spawn routine is stopped.
    int FillField() {
        ObjectPooler* pooler = ObjectPooler::Instance();
        battle_->StopSpawning();
        engine::Random& r = *random_;
        int alive = 0;
        for (auto& [tag, queue] : pooler->poolDictionary) {
            for (engine::GameObject* o : queue) {
                auto* c = o->GetComponent<CreatureController>();
                if (!c) continue;
                o->SetActive(true);
                c->isDead = false;
                c->SetSpawnedOnce(true);
                c->SetSpeed(r.Range(0, 4));
                c->SetAttackRange("1.6");
                c->SetDamage(1);
                c->SetAIStype("Melee");  // corrosive ones would burst and die at the wall
                c->hp = c->maxHp = 1'000'000'000;
                o->GetTransform().SetPosition({r.Range(-14.0f, 14.0f), 0.0f, r.Range(0.5f, 60.0f)});
                ++alive;
            }
        }
        battle_->Wall().Set(2'000'000'000, 2'000'000'000);
        battle_->electricFenceActive = true;
        battle_->electricFenceDamage = 1;
        return alive;
    }

private:
    std::filesystem::path root_;
    std::unique_ptr<engine::ContentFS> content_;
    std::unique_ptr<engine::AssetCatalogue> catalogue_;
    std::unique_ptr<engine::SaveStore> store_;
    std::unique_ptr<engine::Random> random_;
    std::unique_ptr<engine::Scene> scene_;
    GameBattleManager* battle_ = nullptr;
};

// Frames of a battle with N creatures alive (N ≈ pooled creatures: nine kinds × N / 9).
void BM_BattleFrame(benchmark::State& state) {
    const int pooled = static_cast<int>(state.range(0));
    Battle b(101);
    b.Manager()->proceduralPoolSize = std::max(1, pooled / 9);
    b.StartWave();
    int alive = b.FillField();
    // A hundred seconds: every soldier on a target and every creature at the wall, so that the
    // lists and grid cells they fill have grown to their size.
    b.Frames(6000);
    int firing = 0;
    for (engine::GameObject* unit : b.Manager()->playerUnits)
        firing += unit->GetComponent<CharacterAI>()->currentState == AIState::Shoot ? 1 : 0;
    if (std::getenv("BATTLE_BENCH_TRACE"))
        support::TraceAllocations(std::atoi(std::getenv("BATTLE_BENCH_TRACE")));
    uint64_t allocations = support::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        b.Frames(1);
        ++frames;
    }
    const uint64_t after = support::AllocationCount();
    support::TraceAllocations(0);
    state.counters["allocs_per_frame"] =
        static_cast<double>(after - allocations) / static_cast<double>(frames);
    state.counters["alive"] = alive;
    state.counters["soldiers_firing"] = firing;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_BattleFrame)->Arg(10)->Arg(400)->Arg(3200)->Unit(benchmark::kMicrosecond);

// One soldier's target search (`DetectionManager::GetNextTarget`) with N creatures on the
// field (N ≈ pooled creatures, spread from the wall to 60 units out after ten seconds of walking),
// each of the fifteen soldiers asking in turn with its own weapon's reach. Thin fields are where
// rays that meet nothing cross the whole field.
void BM_TargetSearch(benchmark::State& state) {
    const int pooled = static_cast<int>(state.range(0));
    Battle b(101);
    b.Manager()->proceduralPoolSize = std::max(1, pooled / 9);
    b.StartWave();
    const int alive = b.FillField();
    b.Frames(600);
    DetectionManager* detection = b.Manager()->detectionManager;
    std::vector<std::pair<engine::GameObject*, float>> askers;
    for (engine::GameObject* unit : b.Manager()->playerUnits) {
        auto* soldier = unit->GetComponent<PlayerUnitController>();
        askers.emplace_back(unit, static_cast<float>(soldier->maxDistance));
    }
    int64_t searches = 0;
    int found = 0;
    for (auto _ : state) {
        for (const auto& [unit, reach] : askers) {
            engine::GameObject* target = detection->GetNextTarget(*unit, reach);
            benchmark::DoNotOptimize(target);
            found += target ? 1 : 0;
            ++searches;
        }
    }
    state.counters["alive"] = alive;
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(searches);
    state.SetItemsProcessed(searches);
}
BENCHMARK(BM_TargetSearch)->Arg(10)->Arg(100)->Arg(400)->Arg(3200)->Unit(benchmark::kMicrosecond);

// The largest generated wave (level 101: 300 creatures of nine kinds from pools of 400), from
// its start to the end of its first minute: fifteen soldiers firing, grenades every ten seconds,
// an engineer, a mortar, an airstrike and the electric fence on the way.
void BM_LargestWaveFirstMinute(benchmark::State& state) {
    double simulated = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<Battle>(101);
        b->StartWave();
        GameBattleManager* m = b->Manager();
        m->Wall().Set(2'000'000'000, 2'000'000'000);
        engine::GameObject* skills = m->GetObject().Find("Skills");
        const uint64_t allocationsBefore = support::AllocationCount();
        state.ResumeTiming();
        for (int second = 0; second < 60; ++second) {
            if (second % 10 == 5) m->ThrowGrenade();
            if (second == 20) m->SpawnEngineer();
            if (second == 25 && skills) skills->GetComponent<MortarSkillManager>()->Initialize();
            if (second == 30 && skills) skills->GetComponent<AirstrikeSkillManager>()->Initialize();
            if (second == 35 && skills) {
                skills->GetComponent<ElectricFenceSkillManager>()->Initialize();
            }
            b->Frames(60);
        }
        simulated += 60.0;
        state.PauseTiming();
        allocations += support::AllocationCount() - allocationsBefore;
        state.counters["creatures_left"] = b->Manager()->GetCreatureNumber();
        b.reset();
        state.ResumeTiming();
    }
    state.counters["game_seconds_per_second"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (simulated * 60.0);
}
BENCHMARK(BM_LargestWaveFirstMinute)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
