/*
 * Runs the game without a window for battle tests, in a temporary folder of its own. SetUp makes
 * the folder and the save store, so a test can lay files over the content and write saved values
 * before Boot reads them. Boot builds the content, clock, random numbers and scene and publishes
 * them through the global Services; ToBattle goes on from there through the menus. Time moves only
 * through Frames, and TearDown undoes the global state so that the next test starts afresh.
 */
#include "tests/battle/BattleFixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/render/scene/RenderAssets.h"
#include "game/app/App.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureController.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Singleton.h"

namespace game::testing {

void BattleFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id keep test processes running side by side out of each other's
    // folders; the removal below clears leftovers under the same name.
    root = std::filesystem::temp_directory_path() /
           ("bulwark-battle-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "overlay");
    std::filesystem::create_directories(root / "save");
    store = std::make_unique<engine::SaveStore>(root / "save");
}

void BattleFixture::TearDown() {
    // A test that never got as far as a scene skips this. The scene is cleared while it is still
    // current and the services still stand, and the service pointers are reset because they point
    // into this fixture.
    if (scene) {
        SingletonRegistry::ApplicationQuit();
        scene->Clear();
        engine::Scene::SetCurrent(nullptr);
        scene.reset();
        engine::Services::Get() = engine::Services{};
    }
    std::filesystem::remove_all(root);
}

void BattleFixture::Overlay(const std::string& relativePath, const std::string& text) {
    std::filesystem::path p = root / "overlay" / relativePath;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void BattleFixture::Boot() {
    // Singletons outlive a single test, so they are reset before anything new is built.
    SingletonRegistry::ResetForNewRun();
    RegisterAllComponents();
    content = std::make_unique<engine::ContentFS>(BULWARK_SHIPPED_CONTENT, root / "overlay");
    catalogue = std::make_unique<engine::AssetCatalogue>(*content);
    catalogue->RegisterLoader("template", std::make_shared<engine::TemplateLoader>());
    catalogue->RegisterLoader("text", std::make_shared<engine::TextLoader>());
    catalogue->RegisterLoader("audio", std::make_shared<engine::AudioClipLoader>());
    if (!catalogue->HasLoader("sprite"))
        catalogue->RegisterLoader("sprite", std::make_shared<engine::UndecodedFileLoader>(
                                                std::vector<std::string>{".png"}));
    engine::RegisterRenderLoaders(*catalogue);
    std::string error;
    ASSERT_TRUE(catalogue->LoadManifest("catalogue.json", error)) << error;
    clock = std::make_unique<engine::LocalClock>();
    // A fixed start time and a fixed seed, for the global generator as well, make runs repeatable.
    clock->StartAt(1'700'000'000);
    random = std::make_unique<engine::Random>(7);
    engine::Random::Global().Seed(7);
    engine::Services& s = engine::Services::Get();
    s.saveStore = store.get();
    s.assets = catalogue.get();
    s.content = content.get();
    s.clock = clock.get();
    s.random = random.get();
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
    scene->AddSystem(catalogue.get());
    auto managers = catalogue->LoadFile("templates/Managers.json", "template");
    ASSERT_TRUE(managers);
    ASSERT_TRUE(engine::InstantiateTemplate(*scene, *managers, nullptr, *catalogue, &error))
        << error;
    Frames(4);
}

GameBattleManager* BattleFixture::ToBattle() {
    Boot();
    BeforeBattle();
    GameSceneManager* scenes = GameSceneManager::Instance();
    EXPECT_TRUE(scenes);
    // An ASSERT in Boot returns from Boot alone, so a failed boot can still arrive here.
    if (!scenes) return nullptr;
    for (SceneState next :
         {SceneState::MainMenu, SceneState::Frontline_Menu, SceneState::Frontline}) {
        scenes->SceneTransition(next);
        Frames(3);
    }
    battle = GameBattleManager::Current();
    EXPECT_TRUE(battle);
    return battle;
}

void BattleFixture::StartWave() {
    GameSceneManager::Instance()->SceneTransition(SceneState::StartWave);
    Frames(1);
}

// Walks the pools and returns the first object whose creature has spawned, or null if none has.
// With several spawned, pool order decides which one.
engine::GameObject* BattleFixture::FirstCreature() {
    for (auto& [tag, queue] : ObjectPooler::Instance()->poolDictionary) {
        for (engine::GameObject* o : queue) {
            auto* c = o->GetComponent<CreatureController>();
            if (c && c->spawnedOnce) return o;
        }
    }
    return nullptr;
}

void BattleFixture::Place(engine::GameObject* creature, const glm::vec3& at) {
    creature->GetTransform().SetPosition(at);
    // The collider is synchronised after the move, so it takes the new position without waiting
    // for a frame.
    if (auto* collider = creature->GetComponent<Collider>()) collider->SyncNow();
}

// Each step is a fixed 1/60 s whatever the real time, so 60 frames make one game second.
void BattleFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine::Input::Get().BeginFrame();  // as the program does before each frame
        scene->Frame(1.0f / 60.0f);
    }
}

void BattleFixture::SetSaved(const std::string& key, const std::string& value) {
    store->Set("UserData", key, value);
    store->Commit("UserData");
}

std::string BattleFixture::Saved(const std::string& key) {
    // The marker tells an absent key from one saved as empty text.
    return store->Get("UserData", key).value_or("(missing)");
}

}  // namespace game::testing
