// The player's settings: what the stored texts mean, the buttons' steps, and the owner that
// applies them at once (sound buses, the language of the texts on screen) and keeps each in the
// save under its own key.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/Language.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "tests/support/TempPath.h"

namespace game {
namespace {

// Read takes one callback to look up a key and one to report errors, so the rules are tested
// without a save store. Every row compares all four fields, which shows that a bad value falls
// back alone and leaves its neighbours as they were read.
TEST(SettingsRulesTest, StoredTextsGiveTheirValueOrKeepTheDefault) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        Settings expected;
        const char* error;  // part of the error reported, or null for none
    };
    // The defaults, as the rows below spell them out: both volumes 100, the device's language and
    // a cap of 60. A cap of 0 is a valid stored value and means no cap.
    const Settings d;
    const Case cases[] = {
        {"nothing stored: the defaults", {}, d, nullptr},
        {"every key",
         {{"MusicVolume", "70"},
          {"EffectsVolume", "0"},
          {"Language", "Russian"},
          {"FrameRateCap", "30"}},
         {70, 0, LanguageSetting::Russian, 30},
         nullptr},
        {"no cap", {{"FrameRateCap", "0"}}, {100, 100, LanguageSetting::Device, 0}, nullptr},
        {"a volume above 100", {{"MusicVolume", "140"}}, d, "MusicVolume is \"140\""},
        {"a word for a volume", {{"EffectsVolume", "loud"}}, d, "EffectsVolume is \"loud\""},
        {"a cap too low to play", {{"FrameRateCap", "5"}}, d, "FrameRateCap is \"5\""},
        {"a language not offered", {{"Language", "German"}}, d, "Language is \"German\""},
        {"one bad key leaves the others",
         {{"MusicVolume", "7x"}, {"Language", "Korean"}},
         {100, 100, LanguageSetting::Korean, 60},
         "MusicVolume is \"7x\""},
    };
    for (const Case& c : cases) {
        std::string errors;
        // A missing key gives nullopt, which is not the same as an unreadable text: it keeps the
        // default silently, while a bad text keeps the default and reports an error.
        Settings s = SettingsRules::Read(
            [&](std::string_view key) -> std::optional<std::string> {
                auto it = c.stored.find(std::string(key));
                if (it == c.stored.end()) return std::nullopt;
                return it->second;
            },
            [&](const std::string& e) { errors += e + "\n"; });
        EXPECT_EQ(s.musicVolume, c.expected.musicVolume) << c.name;
        EXPECT_EQ(s.effectsVolume, c.expected.effectsVolume) << c.name;
        EXPECT_EQ(s.language, c.expected.language) << c.name;
        EXPECT_EQ(s.frameRateCap, c.expected.frameRateCap) << c.name;
        // Only a part of the message is compared, the key and the text it held. A row without an
        // error demands that nothing at all was reported.
        if (c.error) {
            EXPECT_NE(errors.find(c.error), std::string::npos) << c.name << ": " << errors;
        } else {
            EXPECT_EQ(errors, "") << c.name;
        }
    }
}

// A step goes to the next multiple of ten in its direction instead of adding ten: 35 goes up to 40
// or down to 30, not to 45 or 25. At the ends the volume stays put, so 100 up is still 100 and 0
// down is still 0.
TEST(SettingsRulesTest, ButtonsStepVolumesByTensAndCycleTheLanguages) {
    struct Step {
        int32_t from;
        int direction;
        int32_t to;
    };
    const Step steps[] = {
        {100, -1, 90}, {100, +1, 100}, {0, -1, 0}, {0, +1, 10},
        {35, +1, 40},  {35, -1, 30},   {5, -1, 0},  // off the steps (a hand-edited save)
    };
    for (const Step& s : steps) {
        EXPECT_EQ(SettingsRules::StepVolume(s.from, s.direction), s.to)
            << s.from << " " << s.direction;
    }
    // Each result is fed into the next call. Four calls from Device pass the three languages and
    // come back to Device, which closes the ring.
    LanguageSetting l = LanguageSetting::Device;
    std::vector<LanguageSetting> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(l = SettingsRules::NextLanguage(l));
    EXPECT_EQ(seen,
              (std::vector<LanguageSetting>{LanguageSetting::English, LanguageSetting::Korean,
                                            LanguageSetting::Russian, LanguageSetting::Device}));
}

// The system language counts only under the Device setting, where "ko" with or without a region
// gives Korean and the others tried give English. That includes "ru": Russian is reached only by
// choosing it. An explicit choice wins over the device, as Russian does on a "ko" system.
TEST(SettingsRulesTest, TheDeviceChoiceFollowsTheSystemAsAtFirstStart) {
    struct Case {
        LanguageSetting setting;
        const char* device;
        LanguageMode expected;
    };
    const Case cases[] = {
        {LanguageSetting::Device, "ko", LanguageMode::Korean},
        {LanguageSetting::Device, "ko-KR", LanguageMode::Korean},
        {LanguageSetting::Device, "ru", LanguageMode::English},
        {LanguageSetting::Device, "de", LanguageMode::English},
        {LanguageSetting::Russian, "ko", LanguageMode::Russian},
        {LanguageSetting::English, "ko", LanguageMode::English},
        {LanguageSetting::Korean, "en", LanguageMode::Korean},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsRules::LanguageFor(c.setting, c.device), c.expected)
            << engine::NameOf(c.setting) << " on " << c.device;
    }
}

// One entry is enough: its text differs in each language, so a label showing it reveals which
// language is in force.
constexpr const char* kLanguage =
    "key,english,englishFontAsset,korean,koreanFontAsset,russian,russianFontAsset\n"
    "Start,Start,Default,시작,Default,Старт,Default\n";
constexpr const char* kFonts =
    "language,defaultFont,titleFont\n"
    "English,DejaVuSans,DejaVuSans-Bold\n"
    "Korean,NanumSquareR,NanumSquareB\n"
    "Russian,DejaVuSans,DejaVuSerif-Bold\n";

// A bare scene with a real save store in a temporary folder. Only the data manager exists after
// SetUp; a test adds the other managers itself, so it can first prepare the save or the language
// manager.
struct GameSettingsTest : ::testing::Test {
    engine::Scene scene;
    std::filesystem::path folder = bulwark::test::TempPath("save");
    std::unique_ptr<engine::SaveStore> store;
    void SetUp() override {
        SingletonRegistry::ResetForNewRun();
        // A run that was cut short may have left a save behind, and its values would be read as
        // this test's settings.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = std::make_unique<engine::SaveStore>(folder);
        // Services gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // clear it before the store is destroyed.
        engine::Services::Get().saveStore = store.get();
        // Makes the Device setting come out as English, whatever machine runs the tests.
        engine::Services::Get().systemLanguage = "en";
        engine::Scene::SetCurrent(&scene);
        auto* data = scene.CreateObject("Data")->AddComponent<DataManager>();
        // ReadTable returns something that tests false on success, hence ASSERT_FALSE. The tables
        // must be in place before a label asks for its text.
        ASSERT_FALSE(data->ReadTable(ConfigTable::Language, kLanguage));
        ASSERT_FALSE(data->ReadTable(ConfigTable::LanguageFont, kFonts));
    }
    void TearDown() override {
        // The bus volumes are shared by the whole process, so a volume set by one test would carry
        // over into the next. 1.0 matches the default setting of 100.
        engine::AudioBusVolumes::Get().Set(engine::AudioBus::Music, 1.0f);
        engine::AudioBusVolumes::Get().Set(engine::AudioBus::Effects, 1.0f);
        // The scene is emptied while it is still current and the store is still registered, so
        // components can reach both as they are destroyed.
        scene.Clear();
        engine::Scene::SetCurrent(nullptr);
        engine::Services::Get().saveStore = nullptr;
        std::filesystem::remove_all(folder);
    }
    // What a fresh start would read from the folder.
    std::optional<std::string> OnDisk(std::string_view key) {
        // A second store on the same folder knows only what was committed, not what the first one
        // holds in memory, so a value found here proves that the commit took place.
        engine::SaveStore fresh(folder);
        return fresh.Get(DataManager::userDataCategory, key);
    }
    // The managers as the manager scene makes them: the settings, then the language.
    void Start() {
        // The order matters: the language manager picks its mode as it is added, with no frame run
        // in between, and needs the stored language to have been read by then.
        scene.CreateObject("Settings")->AddComponent<GameSettings>();
        scene.CreateObject("Language")->AddComponent<LanguageManager>();
    }
};

TEST_F(GameSettingsTest, AChangeAppliesAtOnceAndIsCommittedUnderItsOwnKey) {
    Start();
    GameSettings* settings = GameSettings::Instance();
    engine::GameObject* label = scene.CreateObject("Label");
    auto* text = label->AddComponent<engine::Text>();
    auto* language = label->AddComponent<Language>();
    language->dataName = "Start";
    // dataName is set only after the component was added, so a frame is run to let the label take
    // its text.
    scene.Frame(1.0f / 60.0f);
    ASSERT_EQ(text->text, "Start");

    settings->SetMusicVolume(70);
    settings->SetEffectsVolume(40);
    settings->SetLanguage(LanguageSetting::Russian);
    // Settings count from 0 to 100 and buses from 0 to 1, so 70 becomes 0.7.
    EXPECT_FLOAT_EQ(engine::AudioBusVolumes::Get().Of(engine::AudioBus::Music), 0.7f);
    EXPECT_FLOAT_EQ(engine::AudioBusVolumes::Get().Of(engine::AudioBus::Effects), 0.4f);
    EXPECT_EQ(LanguageManager::Instance()->languageMode, LanguageManager::LanguageMode::Russian);
    EXPECT_EQ(text->text, "Старт");  // the text on screen, without waiting for a new screen
    EXPECT_EQ(OnDisk("MusicVolume"), "70");
    EXPECT_EQ(OnDisk("EffectsVolume"), "40");
    EXPECT_EQ(OnDisk("Language"), "Russian");

    // Back to the device: English on this device.
    settings->SetLanguage(LanguageSetting::Device);
    // The save keeps the word Device and not the English it led to, so a later start asks the
    // system again.
    EXPECT_EQ(text->text, "Start");
    EXPECT_EQ(OnDisk("Language"), "Device");
}

TEST_F(GameSettingsTest, ANewStartReadsTheSettingsBeforeTheLanguageIsChosen) {
    // The values must be committed before Start, because the settings are read as their component
    // is added.
    store->Set(DataManager::userDataCategory, "MusicVolume", "30");
    store->Set(DataManager::userDataCategory, "Language", "Korean");
    store->Set(DataManager::userDataCategory, "EffectsVolume", "noisy");
    ASSERT_TRUE(store->Commit(DataManager::userDataCategory));
    // Marks the place in the log, so that only errors written from here on can satisfy the check
    // below.
    const uint64_t since = engine::Log::NextIndex();
    Start();
    EXPECT_EQ(LanguageManager::Instance()->languageMode, LanguageManager::LanguageMode::Korean);
    EXPECT_FLOAT_EQ(engine::AudioBusVolumes::Get().Of(engine::AudioBus::Music), 0.3f);
    // The unreadable value keeps its default, says which key and what it held, and stays in the
    // save as it was (nothing is written over it until the player changes it).
    EXPECT_FLOAT_EQ(engine::AudioBusVolumes::Get().Of(engine::AudioBus::Effects), 1.0f);
    EXPECT_TRUE(
        engine::Log::Contains("EffectsVolume is \"noisy\"", engine::LogLevel::Error, since));
    EXPECT_EQ(OnDisk("EffectsVolume"), "noisy");
}

TEST_F(GameSettingsTest, AForcedLanguageIsNotOverriddenByTheSetting) {
    scene.CreateObject("Settings")->AddComponent<GameSettings>();
    engine::GameObject* o = scene.CreateObject("Language");
    // While the object is inactive the new component does not start up, which leaves time to set
    // the forced language. Added to an active object, it would have chosen its mode before
    // forceLanguage was set.
    o->SetActive(false);
    auto* languages = o->AddComponent<LanguageManager>();
    languages->forceLanguage = true;
    languages->languageMode = LanguageManager::LanguageMode::Russian;
    o->SetActive(true);
    GameSettings::Instance()->SetLanguage(LanguageSetting::English);
    // The forced mode stays in force, yet the player's choice is still committed.
    EXPECT_EQ(languages->languageMode, LanguageManager::LanguageMode::Russian);
    EXPECT_EQ(OnDisk("Language"), "English");
}

}  // namespace
}  // namespace game
