/*
 * Builds and takes down a headless game around each test. SetUp writes a temporary folder, opens
 * the shipped content with an overlay on top, and publishes the store, catalogue, clock and random
 * source through the global Services before it creates the scene. Boot then instantiates the
 * manager template into that scene, and Frames drives whatever needs time to finish. The fixture
 * owns all these objects while Services holds raw pointers to them, so TearDown clears Services
 * before the members are destroyed.
 */
#include "tests/game/GameFixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/Audio.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "game/app/App.h"
#include "game/core/Singleton.h"

namespace game::testing {
namespace {

// One second of silence as 16-bit mono WAV (the decoder reads it whatever the file ending).
std::string SilentWav() {
    // 8000 samples of two bytes at 8000 Hz give 16000 bytes, exactly one second. Tests that check
    // playback time rely on that length.
    std::string pcm(8000 * 2, '\0');
    // WAV numbers are little-endian, lowest byte first: 16000 is 0x3E80 and comes out as 80 3E 00
    // 00.
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    // The RIFF size counts everything after its own first eight bytes: 36 bytes of header plus
    // 16000 of samples is 16036. The 16 is the length of the format block that follows.
    std::string wav = "RIFF" + le32(36 + static_cast<uint32_t>(pcm.size())) + "WAVEfmt " + le32(16);
    // The explicit length 4 keeps the zero bytes, at which a plain C string would end. The fields
    // are PCM, one channel, 8000 Hz, 16000 bytes a second, two bytes a sample and 16 bits.
    wav += std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
           std::string("\x02\x00\x10\x00", 4) + "data" + le32(static_cast<uint32_t>(pcm.size()));
    return wav + pcm;
}

}  // namespace

void GameFixture::SetUp() {
    // Suite, test name and process id together keep tests that run in parallel processes out of
    // each other's folders. Whatever an earlier run left under the same name is removed next.
    root =
        std::filesystem::temp_directory_path() /
        ("bulwark-game-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
         std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "overlay/audio");
    std::filesystem::create_directories(root / "overlay/sprites/ui");
    std::filesystem::create_directories(root / "save");
    for (const char* clip : {"BG_Audio", "BG_InBattle_Audio", "BG_Audio_Mine_01", "Click_Audio"}) {
        std::ofstream(root / "overlay/audio" / (std::string(clip) + ".ogg"), std::ios::binary)
            << SilentWav();
    }
    std::ofstream(root / "overlay/sprites/ui/TestSprite.png") << "png";

    // Singleton state is global and outlives a test, so it is reset before anything in this run
    // can ask for an instance.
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
    std::string error;
    ASSERT_TRUE(catalogue->LoadManifest("catalogue.json", error)) << error;
    store = std::make_unique<engine::SaveStore>(root / "save");
    clock = std::make_unique<engine::LocalClock>();
    // A fixed start time and a fixed seed make time and random choices repeat from run to run.
    clock->StartAt(1'700'000'000);
    random = std::make_unique<engine::Random>(1);
    engine::Services& s = engine::Services::Get();
    s.saveStore = store.get();
    s.assets = catalogue.get();
    s.content = content.get();
    s.clock = clock.get();
    s.random = random.get();
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
    // The catalogue runs as a system of the scene, so its pending loads advance with the frames.
    scene->AddSystem(catalogue.get());
}

void GameFixture::TearDown() {
    // Quitting comes first, so that Instance() gives null to objects that ask for a manager while
    // the scene is being cleared.
    SingletonRegistry::ApplicationQuit();
    scene->Clear();
    engine::Scene::SetCurrent(nullptr);
    scene.reset();
    engine::Services::Get() = engine::Services{};
    std::filesystem::remove_all(root);
}

void GameFixture::Boot() {
    auto managers = catalogue->LoadFile("templates/Managers.json", "template");
    ASSERT_TRUE(managers);
    std::string error;
    ASSERT_TRUE(engine::InstantiateTemplate(*scene, *managers, nullptr, *catalogue, &error))
        << error;
    Frames(4);
}

void GameFixture::Frames(int n) {
    // The step is fixed and independent of real time: 15 frames are a quarter of a second.
    for (int i = 0; i < n; ++i)
        scene->Frame(1.0f / 60.0f);
}

void GameFixture::SetSaved(const std::string& key, const std::string& value) {
    store->Set("UserData", key, value);
    store->Commit("UserData");
}

std::string GameFixture::Saved(const std::string& key) {
    // The marker keeps an absent key apart from one saved as an empty string.
    return store->Get("UserData", key).value_or("(missing)");
}

}  // namespace game::testing
