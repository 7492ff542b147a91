// The screen base: button switching over active descendants, the sell-glow pulse, and the
// Language component on text widgets.
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Language.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIBase.h"
#include "game/data/DataManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// The base set-up runs before Boot, and both run again for each test, so no widget or pulse is
// carried over by the fixture. The language test looks up LanguageManager and DataManager without
// creating either itself, and stops at once if one is absent.
class UIBaseTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
    }
};

TEST_F(UIBaseTest, SwitchingButtonsTouchesOnlyActiveDescendants) {
    engine::GameObject* screen = scene->CreateObject("Screen");
    auto* base = screen->AddComponent<UIBase>();
    auto* own = screen->AddComponent<engine::Button>();
    engine::GameObject* row = scene->CreateObject("Row", screen);
    auto* nested = row->AddComponent<engine::Button>();
    engine::GameObject* hidden = scene->CreateObject("Hidden", screen);
    auto* later = hidden->AddComponent<engine::Button>();
    // Switched off only after its button was added, so a button that exists but sits on an
    // inactive object is what the call below has to pass over.
    hidden->SetActive(false);

    base->EnableDisableAllButtons(false);
    EXPECT_FALSE(own->interactable);
    EXPECT_FALSE(nested->interactable);
    EXPECT_TRUE(later->interactable);  // inactive at that moment: untouched
    hidden->SetActive(true);
    // Waking the object must not apply the earlier switch late: the button is still usable
    // although its siblings are off.
    EXPECT_TRUE(later->IsInteractable());
    base->EnableDisableAllButtons(true);
    EXPECT_TRUE(nested->interactable);
}

TEST_F(UIBaseTest, SellGlowPulsesToHalfAndRestartsFromTheCurrentColour) {
    engine::GameObject* rowObject = scene->CreateObject("Row");
    auto* image = rowObject->AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto* row = rowObject->AddComponent<UIBase>();
    row->sellGlowImage = image;
    row->SellGlowAnimate();
    // The peak starts at 0 and is sampled only after a frame has run, so the image's initial alpha
    // of 1.0 is not counted. The pulse has to replace that alpha within the first frame, or the
    // peak would read 1.0.
    float peak = 0.0f;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        peak = std::max(peak, image->color.a);
    }
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    // A second sale before the pulse ends starts again from the colour at that moment.
    row->StopSellGlow();
    // Green differs from the 0.4 of the first pulse, so ending at 0.9 proves that the restart read
    // the image again and did not reuse a remembered colour.
    image->color.g = 0.9f;
    row->SellGlowAnimate();
    Frames(30);  // about 0.4 s of pulse, then it ends
    EXPECT_FALSE(row->SellGlowRunning());
    EXPECT_FLOAT_EQ(image->color.g, 0.9f);
}

TEST_F(UIBaseTest, LanguageComponentSetsTextAndFontOnStart) {
    LanguageManager* languages = LanguageManager::Instance();
    ASSERT_TRUE(languages);
    DataManager* data = DataManager::Instance();
    ASSERT_TRUE(data);
    ASSERT_FALSE(data->languageDataMapping.Empty());
    // Any shipped row will do; its English text and font must reach the widget.
    const auto& [key, row] = data->languageDataMapping.RowAt(0);
    struct Case {
        Language::Mode mode;
        bool textChanges;
        bool fontChanges;
    };
    for (Case c :
         {Case{Language::Mode::Both, true, true}, Case{Language::Mode::TextOnly, true, false},
          Case{Language::Mode::FontOnly, false, true}}) {
        engine::GameObject* o = scene->CreateObject("Label");
        // The object stays inactive until the text, the key and the mode are all set; activating
        // it and running one frame then lets the component start with its final settings.
        o->SetActive(false);
        auto* text = o->AddComponent<engine::Text>();
        text->text = "unchanged";
        text->fontName = "unchanged";
        auto* language = o->AddComponent<Language>();
        language->dataName = key;
        language->mode = c.mode;
        language->FontOnlyFontType = FontType::Title;
        o->SetActive(true);
        Frames(1);
        EXPECT_EQ(text->text, c.textChanges ? row.english : "unchanged");
        // For Both the font is only compared with the placeholder. The exact name is checked in
        // FontOnly mode, where the test itself chose the font type.
        EXPECT_EQ(text->fontName != "unchanged", c.fontChanges);
        if (c.mode == Language::Mode::FontOnly) {
            EXPECT_EQ(text->fontName, languages->FontOf(FontType::Title));
        }
    }
}

}  // namespace
}  // namespace game
