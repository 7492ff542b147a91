/*
 * Builds and takes down the world a headless game test runs in. MakeFolder comes first, since it
 * makes the store that StartGame hands to the services; Overlay then adds files, StartGame builds
 * content, catalogue and scene, and LoadManagers and Frames run the game. The fixture owns every
 * part, while the services and the current scene are raw pointers to them, so TearDown ends the
 * scene first and clears the services next.
 */
#include "tests/support/HeadlessGame.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "game/app/App.h"
#include "game/core/Singleton.h"
#include "game/data/SaveHealth.h"

namespace game::testing {

void HeadlessGameTest::TearDown() {
    EndScene();
    engine::Services::Get() = engine::Services{};
    if (!root.empty()) {
        std::error_code ec;
        // The error code form keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(root, ec);
    }
}

void HeadlessGameTest::MakeFolder(const std::string& kind) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           ("bulwark-" + kind + "-" + std::string(info->test_suite_name()) + "-" + info->name() +
            "-" + std::to_string(::getpid()));
    // A process id can come round again, so a folder left by an earlier run is emptied before use.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "overlay");
    std::filesystem::create_directories(root / "save");
    store = std::make_unique<engine::SaveStore>(root / "save");
}

void HeadlessGameTest::Overlay(const std::string& relativePath, const std::string& text) {
    std::filesystem::path p = root / "overlay" / relativePath;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void HeadlessGameTest::StartGame(const Start& start) {
    // These records belong to the process, not to the fixture, so they would carry over from an
    // earlier test.
    SingletonRegistry::ResetForNewRun();
    SaveHealth::Current().Reset();
    RegisterAllComponents();
    content = std::make_unique<engine::ContentFS>(BULWARK_SHIPPED_CONTENT, root / "overlay");
    catalogue = std::make_unique<engine::AssetCatalogue>(*content);
    catalogue->RegisterLoader("template", std::make_shared<engine::TemplateLoader>());
    catalogue->RegisterLoader("text", std::make_shared<engine::TextLoader>());
    catalogue->RegisterLoader("audio", std::make_shared<engine::AudioClipLoader>());
    if (start.undecodedSprites && !catalogue->HasLoader("sprite")) {
        catalogue->RegisterLoader("sprite", std::make_shared<engine::UndecodedFileLoader>(
                                                std::vector<std::string>{".png"}));
    }
    AddLoaders(*catalogue);
    std::string error;
    // A failed ASSERT returns from this function alone: the calling test goes on, with no services
    // and no scene set.
    ASSERT_TRUE(catalogue->LoadManifest("catalogue.json", error)) << error;
    clock = std::make_unique<engine::LocalClock>();
    if (start.clockAt) clock->StartAt(*start.clockAt);
    random = std::make_unique<engine::Random>(start.seed);
    if (start.seedGlobal) engine::Random::Global().Seed(start.seed);
    engine::Services& s = engine::Services::Get();
    s.saveStore = store.get();
    s.assets = catalogue.get();
    s.content = content.get();
    s.clock = clock.get();
    s.random = random.get();
    scene = std::make_unique<engine::Scene>();
    // The scene is made current before anything is put into it.
    engine::Scene::SetCurrent(scene.get());
    scene->AddSystem(catalogue.get());
}

void HeadlessGameTest::LoadManagers() {
    auto managers = catalogue->LoadFile("templates/Managers.json", "template");
    ASSERT_TRUE(managers);
    std::string error;
    ASSERT_TRUE(engine::InstantiateTemplate(*scene, *managers, nullptr, *catalogue, &error))
        << error;
    Frames(4);
}

void HeadlessGameTest::EndScene() {
    // A test may end the scene itself; the second call, from TearDown, then does nothing.
    if (!scene) return;
    SingletonRegistry::ApplicationQuit();
    // Objects are destroyed while their scene is still the current one and the services still
    // stand.
    scene->Clear();
    engine::Scene::SetCurrent(nullptr);
    scene.reset();
}

void HeadlessGameTest::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        if (startInputFrames) engine::Input::Get().BeginFrame();
        scene->Frame(1.0f / 60.0f);
    }
}

void HeadlessGameTest::SetSaved(const std::string& key, const std::string& value) {
    store->Set("UserData", key, value);
    store->Commit("UserData");
}

bool HeadlessGameTest::Playing(const std::string& clip) const {
    std::vector<engine::AudioSource*> sources;
    scene->FindObjectsOfType(sources);
    for (engine::AudioSource* source : sources) {
        // A source may have no clip, so the pointer is tested before its name is read.
        if (source->IsPlaying() && source->clip && source->clip->name == clip) return true;
    }
    return false;
}

std::string HeadlessGameTest::Saved(const std::string& key) const {
    return store->Get("UserData", key).value_or("(missing)");
}

}  // namespace game::testing
