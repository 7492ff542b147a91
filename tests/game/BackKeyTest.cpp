// The back key: which marked button a press stands for, and what it does where no screen marks
// one. The walk over every screen of the game is the flow back_key.txt.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/BackKey.h"
#include "game/core/BackKeyRules.h"

namespace game {
namespace {

TEST(BackKeyRulesTest, TheFrontmostMarkedButtonIsPressedUnlessItIsLocked) {
    struct Case {
        const char* name;
        std::vector<BackCandidate> candidates;  // hierarchy order
        std::optional<size_t> pressed;
    };
    const Case cases[] = {
        {"nothing marked", {}, std::nullopt},
        {"one screen", {{0, true}}, 0},
        {"a popup over its screen", {{6, true}, {21, true}}, 1},
        {"a popup made before a screen drawn under it", {{30, true}, {6, true}}, 0},
        {"two on one canvas: the later is drawn over", {{6, true}, {6, true}}, 1},
        // A tutorial dialogue's locked next button over the screen: nothing, not the screen's
        // back button behind it.
        {"the frontmost is locked", {{0, true}, {50, false}}, std::nullopt},
        {"a locked button behind a popup", {{0, false}, {21, true}}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackKeyRules::Choose(c.candidates), c.pressed) << c.name;
    }
}

TEST(BackKeyRulesTest, OnlyTheTitleAndTheMainMenuAskWhetherToQuit) {
    for (size_t i = 0; i < engine::EnumCount<SceneState>(); ++i) {
        const auto state = static_cast<SceneState>(i);
        const bool asks = state == SceneState::Login || state == SceneState::MainMenu;
        EXPECT_EQ(BackKeyRules::AsksToQuit(state), asks) << engine::NameOf(state);
    }
}

struct BackKeyTest : ::testing::Test {
    engine::Scene scene;
    void SetUp() override {
        SingletonRegistry::ResetForNewRun();
        engine::Scene::SetCurrent(&scene);
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetCurrent(nullptr);
    }
    // A canvas at `order` holding one marked button; counts its presses.
    engine::Button* Marked(int order, int& presses) {
        engine::GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>()->sortingOrder = order;
        engine::GameObject* o = scene.CreateObject("Back", canvas);
        auto* button = o->AddComponent<engine::Button>();
        o->AddComponent<BackKeyTarget>();
        button->onClick.Subscribe(&presses, [&presses] { ++presses; });
        return button;
    }
};

TEST_F(BackKeyTest, EscapeAndThePhonesBackPressTheFrontButtonThroughItsClick) {
    int screen = 0, popup = 0;
    Marked(0, screen);
    engine::Button* close = Marked(21, popup);
    BackKey* key = scene.CreateObject("Key")->AddComponent<BackKey>();
    scene.Frame(1.0f / 60.0f);
    for (const char* name : {"Escape", "Back"}) {
        engine::Input::Get().Push({engine::InputEvent::Kind::Key, 0, {}, name});
        engine::Input::Get().BeginFrame();
        scene.Frame(1.0f / 60.0f);
    }
    engine::Input::Get().BeginFrame();
    EXPECT_EQ(popup, 2);
    EXPECT_EQ(screen, 0);
    // Other keys do nothing; a hidden popup leaves the screen's button in front.
    engine::Input::Get().Push({engine::InputEvent::Kind::Key, 0, {}, "Return"});
    engine::Input::Get().BeginFrame();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(popup, 2);
    close->GetObject().SetActive(false);
    EXPECT_NE(key->Press(), nullptr);
    EXPECT_EQ(screen, 1);
}

}  // namespace
}  // namespace game
