// A screen that only runs (no widget added or changed) must not touch the heap from frame to
// frame: buttons check their canvas groups and tint themselves every frame, the layout is walked
// every frame and, in the battle, hundreds of world-space bars and texts are placed and drawn,
// and the overlay batch streams into the device's mesh.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

GameObject* Widget(Scene& scene, GameObject* parent, glm::vec2 anchor, glm::vec2 size) {
    GameObject* o = scene.CreateObject("Widget", parent);
    o->AddComponent<RectTransform>()->SetFixed(anchor, size);
    return o;
}

// Without a device: layout, hit tests, text layout and quads. With the headless device: also
// the sprite batch's runs and mesh, its upload and the device's sorting of the overlay draws.
class UiSteadyStateTest : public ::testing::TestWithParam<bool> {};

TEST_P(UiSteadyStateTest, ARunningScreenWithWorldBarsAllocatesNothingPerFrame) {
    Input::Get().screenSize = {540.0f, 960.0f};
    HeadlessDevice device;
    const bool withDevice = GetParam();
    Scene scene;
    UiSystem ui(withDevice ? &device : nullptr);
    scene.AddSystem(&ui);
    RenderView overlay;
    overlay.size = {540, 960};
    GameObject* eye = scene.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->GetTransform().SetPosition({0, 8, -12});
    eye->GetTransform().LookAt({0, 0, 20});
    eye->AddComponent<Camera>();

    // A bar of buttons two canvas groups deep, as the battle's skill and top bars are.
    GameObject* screen = scene.CreateObject("Screen");
    screen->AddComponent<Canvas>();
    screen->AddComponent<CanvasGroup>();
    GameObject* row = Widget(scene, screen, {0.5f, 0.0f}, {1080, 200});
    row->AddComponent<CanvasGroup>()->alpha = 0.9f;
    Button* first = nullptr;
    for (int i = 0; i < 12; ++i) {
        GameObject* b =
            Widget(scene, row, {(static_cast<float>(i) + 0.5f) / 12.0f, 0.5f}, {80, 160});
        b->AddComponent<Image>();
        Button* button = b->AddComponent<Button>();
        button->interactable = i % 3 != 0;
        if (!first) first = button;
        GameObject* label = Widget(scene, b, {0.5f, 0.5f}, {80, 40});
        Text* t = label->AddComponent<Text>();
        t->text = std::to_string(10 * i) + "G";
        t->fontName = "DejaVuSans";
    }
    // Bars over a field of creatures.
    for (int i = 0; i < 200; ++i) {
        GameObject* bar = scene.CreateObject("Bar");
        bar->GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 4.5f, 2.0f, static_cast<float>(i / 10) * 2.0f});
        bar->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        bar->AddComponent<RectTransform>()->sizeDelta = {200, 60};
        GameObject* back = scene.CreateObject("Back", bar);
        back->AddComponent<RectTransform>()->SetStretch();
        back->AddComponent<Image>()->raycastTarget = false;
        GameObject* name = scene.CreateObject("Name", bar);
        name->AddComponent<RectTransform>()->SetStretch();
        Text* t = name->AddComponent<Text>();
        t->text = "Walker";
        t->fontName = "DejaVuSans";
    }
    // A counter and a shrink-to-fit label whose texts change every frame, as the battle's gold
    // and timer do: their layouts are set again every frame, in the room of the last ones.
    GameObject* counterObject = Widget(scene, screen, {0.5f, 0.9f}, {400, 80});
    Text* counter = counterObject->AddComponent<Text>();
    counter->fontName = "DejaVuSans";
    GameObject* fittedObject = Widget(scene, screen, {0.5f, 0.8f}, {200, 80});
    Text* fitted = fittedObject->AddComponent<Text>();
    fitted->fontName = "DejaVuSans";
    fitted->bestFit = true;
    fitted->minFontSize = 10;
    const std::string counts[] = {"Gold 1 024", "Gold 998", "Gold 12 345 678", "Gold 7"};
    const std::string names[] = {"Rate of fire", "Armour-piercing rounds", "Rate"};
    glm::vec2 tapAt{0.0f};
    ASSERT_TRUE(first->DriverScreenPoint(tapAt));
    // Each frame: the scene's frame (touches routed, selectables tinted), a hit test and a draw;
    // every fourth frame a press or a release on a button.
    auto frame = [&](int i) {
        Input::Get().BeginFrame();
        if (i % 4 == 1 || i % 4 == 3) {
            InputEvent e;
            e.kind = i % 4 == 1 ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            e.position = tapAt;
            Input::Get().Push(e);
        }
        counter->text = counts[i % 4];
        fitted->text = names[i % 3];
        if (withDevice) device.BeginFrame();
        scene.Frame(1.0f / 60.0f);
        ui.Raycast(tapAt);
        ui.Draw();
        if (withDevice) {
            device.Render(overlay);
            device.EndFrame();
        }
    };
    for (int i = 0; i < 24; ++i)
        frame(i);
    ASSERT_GT(ui.LastWorldCanvasCount(), 100u);
    if (withDevice) {
        ASSERT_GT(device.Stats().drawCalls, 0u) << "the overlay was drawn";
        ASSERT_EQ(device.Stats().triangles, 2 * ui.LastQuadCount()) << "every quad was drawn";
    }

    const uint64_t before = support::AllocationCount();
    for (int i = 0; i < 120; ++i)
        frame(i);
    EXPECT_EQ(support::AllocationCount() - before, 0u);

    // The check itself must be able to see an allocation.
    const uint64_t probe = support::AllocationCount();
    auto* grown = new std::string(64, 'x');
    EXPECT_GT(support::AllocationCount(), probe);
    delete grown;
    scene.Clear();
    scene.RemoveSystem(&ui);
}

INSTANTIATE_TEST_SUITE_P(Devices, UiSteadyStateTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThroughTheHeadlessDevice" : "WithoutADevice";
                         });

}  // namespace
}  // namespace engine
