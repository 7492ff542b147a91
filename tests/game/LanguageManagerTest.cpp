// Language choice and the font rules of the language tables.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"

namespace game {
namespace {

// Each language has a text column and a font column. The blanks around Title in the Korean column
// are deliberate: font words must still match with them.
constexpr const char* kLanguage =
    "key,english,englishFontAsset,korean,koreanFontAsset,russian,russianFontAsset\n"
    "Start,Start,Default,시작, Title ,Старт,Default\n"
    "Logo,BULWARK,DejaVuSans-Bold,방벽,NanumSquareB,БАСТИОН,Title\n";
// Russian has a title font of its own, DejaVuSerif-Bold, so a lookup that wrongly stayed on the
// English row would show.
constexpr const char* kFonts =
    "language,defaultFont,titleFont\n"
    "English,DejaVuSans,DejaVuSans-Bold\n"
    "Korean,NanumSquareR,NanumSquareB\n"
    "Russian,DejaVuSans,DejaVuSerif-Bold\n";

// Uses a bare scene with only a DataManager, filled from the two tables above, instead of booting
// the game. The tables must be read before a LanguageManager is made, and ReadTable gives a false
// value on success.
struct LanguageManagerTest : ::testing::Test {
    engine::Scene scene;
    DataManager* data = nullptr;
    void SetUp() override {
        SingletonRegistry::ResetForNewRun();
        engine::Scene::SetCurrent(&scene);
        data = scene.CreateObject("Data")->AddComponent<DataManager>();
        ASSERT_FALSE(data->ReadTable(ConfigTable::Language, kLanguage));
        ASSERT_FALSE(data->ReadTable(ConfigTable::LanguageFont, kFonts));
    }
    void TearDown() override {
        // The device language is global, so it is put back for the tests that follow. The current
        // scene is cleared because the scene dies with this fixture.
        engine::Services::Get().systemLanguage = "en";
        engine::Scene::SetCurrent(nullptr);
    }
    // Sets the device language, then creates the manager on an inactive object so that both
    // settings are in place when it wakes. The forced mode counts only when force is true.
    LanguageManager* Make(const std::string& device, bool force = false,
                          LanguageManager::LanguageMode forced = {}) {
        engine::Services::Get().systemLanguage = device;
        engine::GameObject* o = scene.CreateObject("Language");
        o->SetActive(false);  // settings first, as a template would
        auto* m = o->AddComponent<LanguageManager>();
        m->forceLanguage = force;
        m->languageMode = forced;
        o->SetActive(true);
        return m;
    }
};

// The second and third rows pass a forced mode with force off, and it must be ignored: "en" with
// Korean still gives English. The last row shows that forcing also overrides a Korean device.
TEST_F(LanguageManagerTest, DeviceLanguageChoosesKoreanOrEnglishOnly) {
    using M = LanguageManager::LanguageMode;
    struct Case {
        const char* device;
        bool force;
        M forced;
        M expected;
        const char* text;
    };
    const Case cases[] = {
        {"ko", false, M::English, M::Korean, "시작"},
        {"en", false, M::Korean, M::English, "Start"},
        {"ru", false, M::Russian, M::English, "Start"},  // Russian only when forced
        {"ru", true, M::Russian, M::Russian, "Старт"},
        {"ko", true, M::English, M::English, "Start"},
    };
    for (const Case& c : cases) {
        LanguageManager* m = Make(c.device, c.force, c.forced);
        EXPECT_EQ(m->languageMode, c.expected) << c.device;
        EXPECT_EQ(m->GetName("Start"), c.text) << c.device;
        scene.Destroy(&m->GetObject());
        // Destroy only marks the object. Flushing removes it now, so the next row does not start
        // with two language managers in the scene.
        scene.FlushDestroyed();
    }
}

TEST_F(LanguageManagerTest, FontColumnsNameALanguageFontOrAnAsset) {
    using M = LanguageManager::LanguageMode;
    LanguageManager* m = Make("ko");
    EXPECT_EQ(m->ResolveFont(" Title "), "NanumSquareB");  // blanks around the word are ignored
    EXPECT_EQ(m->ResolveFont("Default"), "NanumSquareR");
    EXPECT_EQ(m->ResolveFont("NanumPen"), "NanumPen");  // a font asset by name
    EXPECT_EQ(m->FontOf(FontType::Title), "NanumSquareB");
    // Changing the mode on a live manager must show in the very next lookup, so the font may not
    // be remembered from the earlier call.
    m->languageMode = M::Russian;
    EXPECT_EQ(m->FontOf(FontType::Title), "DejaVuSerif-Bold");
}

TEST_F(LanguageManagerTest, UnknownKeyIsAnErrorForTheCaller) {
    LanguageManager* m = Make("en");
    // Taking the log position first limits the search to messages from the two lookups below.
    uint64_t since = engine::Log::NextIndex();
    EXPECT_FALSE(m->FindName("NoSuchKey"));
    EXPECT_EQ(m->GetName("NoSuchKey"), "");
    EXPECT_TRUE(engine::Log::Contains("NoSuchKey", engine::LogLevel::Error, since));
}

}  // namespace
}  // namespace game
