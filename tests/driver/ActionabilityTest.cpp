// The driver's touches wait like a player: a target is tapped, typed into or dragged once it
// exists, is active, interactable, on screen and not covered at its centre; otherwise the command
// fails after the action timeout naming the condition (and what covers the target). A touch that
// something else catches fails too. A small headless interface stands in for the game's screens.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Binder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/driver/Driver.h"

namespace game::driver {
namespace {

// The screen the scripts name: `Panel.button` and so on.
class Panel : public engine::Component {
public:
    engine::Button* button = nullptr;
    engine::Button* locked = nullptr;
    engine::Button* hidden = nullptr;
    engine::Button* offscreen = nullptr;
    engine::Button* covered = nullptr;
    engine::Button* late = nullptr;  // shown a few frames after the start
    engine::InputField* field = nullptr;
    engine::GameObject* banner = nullptr;  // lies over `covered`
    engine::Button* behind = nullptr;      // a tag over a figure, lifted over a nearer one's
    void Bind(engine::Binder& b) override {
        b.Field("button", button);
        b.Field("locked", locked);
        b.Field("hidden", hidden);
        b.Field("offscreen", offscreen);
        b.Field("covered", covered);
        b.Field("late", late);
        b.Field("field", field);
        b.Field("banner", banner);
        b.Field("behind", behind);
    }
};

class Host : public DriverHost {
public:
    void RequestRestart() override {}
    bool Screenshot(const std::string&, std::string&) override { return false; }
    bool Windowed() const override { return false; }
};

// Runs before the interface each frame: does what the test asks at a given moment.
class Stagehand : public engine::SceneSystem {
public:
    std::function<void()> beforeInput;
    void BeforeUpdate() override {
        if (beforeInput) beforeInput();
    }
};

class ActionabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::ComponentRegistry::Register<Panel>("Panel");
        engine::Input::Get().screenSize = {540.0f, 960.0f};
        engine::Input::Get().BeginFrame();
        engine::Input::Get().BeginFrame();
        scene.AddSystem(&stagehand);
        scene.AddSystem(&ui);
        engine::Scene::SetCurrent(&scene);
        engine::GameObject* root = scene.CreateObject("Screen");
        root->AddComponent<engine::Canvas>();
        panel = root->AddComponent<Panel>();
        panel->button = MakeButton("Button", root, {0.5f, 0.8f});
        panel->locked = MakeButton("Locked", root, {0.5f, 0.6f});
        panel->locked->interactable = false;
        panel->hidden = MakeButton("Hidden", root, {0.5f, 0.4f});
        panel->hidden->GetObject().SetActive(false);
        panel->offscreen = MakeButton("Offscreen", root, {0.5f, 0.5f}, {0.0f, 4000.0f});
        panel->covered = MakeButton("Covered", root, {0.5f, 0.2f});
        panel->late = MakeButton("Late", root, {0.2f, 0.9f});
        panel->late->GetObject().SetActive(false);
        engine::GameObject* fieldObject = Widget("Field", root, {0.8f, 0.9f});
        fieldObject->AddComponent<engine::Image>();
        panel->field = fieldObject->AddComponent<engine::InputField>();
        panel->field->textComponent = fieldObject->AddComponent<engine::Text>();
        // The banner comes after the buttons, so it lies over them where they meet.
        panel->banner = Widget("Banner", root, {0.5f, 0.2f}, {0.0f, 0.0f}, {600.0f, 120.0f});
        panel->banner->AddComponent<engine::Image>();
        scene.Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        scene.Clear();
        scene.RemoveSystem(&ui);
        scene.RemoveSystem(&stagehand);
        engine::Scene::SetCurrent(nullptr);
    }

    engine::GameObject* Widget(const std::string& name, engine::GameObject* parent,
                               glm::vec2 anchor, glm::vec2 position = {0.0f, 0.0f},
                               glm::vec2 size = {300.0f, 100.0f}) {
        engine::GameObject* o = scene.CreateObject(name, parent);
        o->AddComponent<engine::RectTransform>()->SetFixed(anchor, size, position);
        return o;
    }
    engine::Button* MakeButton(const std::string& name, engine::GameObject* parent,
                               glm::vec2 anchor, glm::vec2 position = {0.0f, 0.0f}) {
        engine::GameObject* o = Widget(name, parent, anchor, position);
        o->AddComponent<engine::Image>();
        auto* b = o->AddComponent<engine::Button>();
        b->onClick.Subscribe(this, [this, name] { clicked.push_back(name); });
        return b;
    }

    // Plays the script (with a short action timeout, in real seconds) until it ends, or gives
    // up a minute of real time later.
    Driver::Status Play(const std::string& text, double timeout = 0.05) {
        std::string error;
        auto script = ParseScript(text, "s.txt", error);
        EXPECT_TRUE(script) << error;
        if (!script) return Driver::Status::Failed;
        Driver driver(std::move(*script), host, timeout);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (driver.GetStatus() == Driver::Status::Running &&
               std::chrono::steady_clock::now() < giveUp) {
            ++frame;
            engine::Input::Get().BeginFrame();
            scene.Frame(1.0f / 60.0f);
            driver.Step();
        }
        report = driver.FailureReport();
        return driver.GetStatus();
    }

    engine::Scene scene;
    engine::UiSystem ui{nullptr};
    Stagehand stagehand;
    Host host;
    Panel* panel = nullptr;
    std::vector<std::string> clicked;
    std::string report;
    int frame = 0;
};

TEST_F(ActionabilityTest, EachConditionThatStopsATouchIsNamedWhenTheWaitRunsOut) {
    panel->banner->SetActive(true);
    struct Case {
        const char* line;
        const char* found;
    };
    const Case cases[] = {
        {"tap Nobody.button", "Nobody.button does not exist: no Nobody exists"},
        {"tap Panel[3].button", "Panel[3].button does not exist: only 1 Panel exist"},
        {"tap Panel.hidden", "Panel.hidden is not active"},
        {"tap Panel.locked", "Panel.locked is not interactable"},
        {"tap Panel.offscreen", "Panel.offscreen is not on screen"},
        {"tap Panel.covered",
         "Panel.covered is covered at its centre (270, 753) by Image at \"Screen/Banner\""},
        {"click Panel.covered", "by Image at \"Screen/Banner\""},
        {"type Panel.locked \"Kira\"", "Panel.locked is not interactable"},
        {"type Panel.covered \"Kira\"", "is covered at its centre"},
        {"drag Panel.covered 0.9 0.9 0.5", "is covered at its centre"},
        {"drag Panel.hidden 0.9 0.9 0.5", "Panel.hidden is not active"},
        {"type Panel.button \"Kira\"", "Panel.button took the touch but is not a text field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Play(std::string(c.line) + "\n"), Driver::Status::Failed);
        EXPECT_NE(report.find("s.txt:1: "), std::string::npos) << report;
        EXPECT_NE(report.find(c.found), std::string::npos) << report;
        const bool waited = std::string(c.found).find("took the touch") == std::string::npos;
        if (waited) {
            EXPECT_NE(report.find("(still after 0.05 s)"), std::string::npos) << report;
        }
    }
    // Only the typing touched anything: the button took it (and clicked), though it is no field.
    EXPECT_EQ(clicked, std::vector<std::string>{"Button"});
}

TEST_F(ActionabilityTest, ATouchWaitsForItsTargetThenActs) {
    // The late button turns up a few frames in, the banner goes a few frames later: the taps
    // wait for them instead of failing.
    stagehand.beforeInput = [this] {
        if (frame == 30) panel->late->GetObject().SetActive(true);
    };
    panel->banner->SetActive(true);
    EXPECT_EQ(Play("tap Panel.late\n", 30.0), Driver::Status::Passed) << report;
    stagehand.beforeInput = [this] {
        if (frame == 60) panel->banner->SetActive(false);
    };
    frame = 0;
    EXPECT_EQ(Play("tap Panel.covered\nclick Panel.button\ntype Panel.field \"Kira\"\n", 30.0),
              Driver::Status::Passed)
        << report;
    EXPECT_EQ(clicked, (std::vector<std::string>{"Late", "Covered", "Button"}));
    EXPECT_EQ(panel->field->GetText(), "Kira");
}

TEST_F(ActionabilityTest, ATouchCaughtByAnotherWidgetFails) {
    // The banner turns up at the moment of the press, after the target was found free.
    stagehand.beforeInput = [this] {
        for (const engine::InputEvent& e : engine::Input::Get().Events()) {
            if (e.kind == engine::InputEvent::Kind::PointerDown) panel->banner->SetActive(true);
        }
    };
    for (const char* line :
         {"tap Panel.covered", "click Panel.covered", "drag Panel.covered 0.9 0.9 0.2"}) {
        SCOPED_TRACE(line);
        panel->banner->SetActive(false);
        EXPECT_EQ(Play(std::string(line) + "\n"), Driver::Status::Failed);
        EXPECT_NE(report.find("the touch at (270, 753) was caught by Image at \"Screen/Banner\", "
                              "not by Panel.covered"),
                  std::string::npos)
            << report;
    }
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ActionabilityTest, TapAnywayPressesALockedOrCoveredTargetAndNothingHappens) {
    panel->banner->SetActive(true);
    EXPECT_EQ(Play("tap Panel.locked anyway\ntap Panel.covered anyway\n"), Driver::Status::Passed)
        << report;
    EXPECT_TRUE(clicked.empty());
    // It still needs the target to be there.
    EXPECT_EQ(Play("tap Panel.hidden anyway\n"), Driver::Status::Failed);
    EXPECT_NE(report.find("Panel.hidden is not on screen"), std::string::npos) << report;
}

// Two tags over figures that stand one behind the other keep apart: the farther one is lifted
// over the nearer. A tap on it goes where it is shown, not to its unlifted place under the
// nearer tag.
TEST_F(ActionabilityTest, ALabelLiftedToKeepApartIsTouchedWhereItIsShown) {
    engine::GameObject* eye = scene.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    eye->AddComponent<engine::Camera>();
    auto tag = [this](const std::string& name, float z) {
        engine::GameObject* o = scene.CreateObject(name + " tag");
        o->GetTransform().SetPosition({0.0f, 0.0f, z});
        auto* canvas = o->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
        canvas->keepApart = true;
        o->AddComponent<engine::RectTransform>()->sizeDelta = {200.0f, 100.0f};
        engine::GameObject* b = Widget(name, o, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f});
        b->AddComponent<engine::Image>();
        auto* button = b->AddComponent<engine::Button>();
        button->onClick.Subscribe(this, [this, name] { clicked.push_back(name); });
        return button;
    };
    tag("Front", 0.0f);
    panel->behind = tag("Behind", 2.0f);
    scene.Frame(1.0f / 60.0f);
    engine::UiRect shown;
    ASSERT_TRUE(engine::UiSystem::ScreenRectOf(panel->behind->GetObject(), shown));
    EXPECT_NEAR(shown.Center().y, 480.0f - 50.0f, 0.5f) << "lifted by its height over the front";
    EXPECT_EQ(Play("tap Panel.behind\n"), Driver::Status::Passed) << report;
    EXPECT_EQ(clicked, std::vector<std::string>{"Behind"});
}

}  // namespace
}  // namespace game::driver
