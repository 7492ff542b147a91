// The whole windowed path under Xvfb: a scene with a camera, a light and renderers, an overlay
// canvas with a button and a text, presented in the window; a real mouse click from xdotool
// reaches the button through SDL, the input events and the interface; the screenshot shows the
// scene and the interface where they belong.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/WindowedPresenter.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// A window of the test's own title, without vsync, presenting through `ui`.
std::unique_ptr<WindowedPresenter> OpenWindow(UiSystem& ui, const char* title) {
    std::string error;
    WindowDesc desc;
    desc.vsync = false;
    desc.title = title;
    auto presenter = WindowedPresenter::Create(desc, &ui, &error);
    EXPECT_TRUE(presenter) << error;
    return presenter;
}

// The main camera looking at the origin from behind and above, over a dark blue ground.
Camera* AddMainCamera(Scene& scene) {
    GameObject* camObject = scene.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->GetTransform().SetPosition({0, 4, -10});
    camObject->GetTransform().LookAt({0, 0, 0});
    Camera* camera = camObject->AddComponent<Camera>();
    camera->backgroundColor = {0.05f, 0.05f, 0.08f, 1.0f};
    return camera;
}

// A cube of the given side and colour at the origin.
GameObject* AddCube(Scene& scene, const char* name, float side, glm::vec4 color) {
    GameObject* cube = scene.CreateObject(name);
    auto* r = cube->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(MakeCube(side));
    r->GetMaterial().SetColor("_Color", color);
    return cube;
}

TEST(WindowedPresenterTest, SceneAndInterfaceAndARealClick) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run through xvfb-run.sh";
    UiSystem ui;
    auto presenter = OpenWindow(ui, "Bulwark presenter test");
    ASSERT_TRUE(presenter);
    std::string error;
    {
        Scene scene;
        scene.AddSystem(&ui);
        Camera* cam = AddMainCamera(scene);
        GameObject* sun = scene.CreateObject("Sun");
        sun->GetTransform().LookAt({0.3f, -1.0f, 0.5f});
        sun->AddComponent<Light>();
        AddCube(scene, "Cube", 3.0f, {0.9f, 0.15f, 0.1f, 1.0f});
        // A marker to the right (+x) of the cube: it must show on the right half of the screen.
        AddCube(scene, "Marker", 1.0f, {0.1f, 0.9f, 0.1f, 1.0f})
            ->GetTransform()
            .SetPosition({2.6f, 0, 0});

        GameObject* canvasObject = scene.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        GameObject* buttonObject = scene.CreateObject("StartButton", canvasObject);
        buttonObject->AddComponent<RectTransform>()->SetFixed({0.5f, 0.0f}, {600, 200}, {0, 150});
        buttonObject->AddComponent<Image>()->color = {0.1f, 0.3f, 0.95f, 1.0f};
        Button* button = buttonObject->AddComponent<Button>();
        int clicks = 0;
        button->onClick.Subscribe(&clicks, [&clicks] { ++clicks; });
        GameObject* label = scene.CreateObject("Label", buttonObject);
        label->AddComponent<RectTransform>()->SetStretch();
        Text* text = label->AddComponent<Text>();
        text->text = "전투 시작";
        text->fontSize = 80;
        text->alignment = TextAnchor::MiddleCenter;

        auto frame = [&] {
            if (!presenter->PumpEvents()) return;
            Input::Get().BeginFrame();
            scene.Frame(1.0f / 60.0f);
            presenter->Present(scene);
        };
        for (int i = 0; i < 3; ++i)
            frame();

        glm::vec2 at;
        ASSERT_TRUE(button->DriverScreenPoint(at));
        // Window points equal drawable pixels here (no high-DPI scaling under Xvfb).
        // The window may take a few frames to be mapped on a loaded machine: look for it while
        // the game keeps running, never wait without a bound.
        const std::string find =
            "timeout 5 xdotool search --name 'Bulwark presenter test' >/dev/null 2>&1";
        bool found = false;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!found && std::chrono::steady_clock::now() < giveUp) {
            frame();
            found = std::system(find.c_str()) == 0;
            if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(found) << "the window never appeared to xdotool";
        const std::string cmd =
            "timeout 20 xdotool search --name 'Bulwark presenter test' mousemove --window %1 " +
            std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)) +
            " click 1 >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        // The click arrives through the X server: give it time on a loaded machine.
        auto clickBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (clicks == 0 && std::chrono::steady_clock::now() < clickBy) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(clicks, 1) << "the click reached the button";

        const std::string shot = "windowed_presenter.png";
        ASSERT_TRUE(presenter->Screenshot(shot, &error)) << error;
        Bitmap img = Bitmap::Load(shot, &error);
        ASSERT_FALSE(img.Empty()) << error;
        const glm::vec3 c = cam->WorldToScreenPoint({0, 0, -1.5f});
        const glm::u8vec4 centre =
            img.At(static_cast<int>(c.x), img.height - 1 - static_cast<int>(c.y));
        EXPECT_GT(centre.r, centre.g + 60) << "red cube in the middle";
        const glm::vec3 m = cam->WorldToScreenPoint({2.6f, 0, -0.5f});
        EXPECT_GT(m.x, img.width / 2.0f);
        const glm::u8vec4 green =
            img.At(static_cast<int>(m.x), img.height - 1 - static_cast<int>(m.y));
        EXPECT_GT(green.g, green.r + 60) << "marker on the right";
        // The button: blue around its label; the label's glyphs bright.
        const glm::u8vec4 edge = img.At(static_cast<int>(at.x) - 140, static_cast<int>(at.y) - 40);
        EXPECT_GT(edge.b, edge.r + 80) << "button background";
        int bright = 0;
        for (int y = static_cast<int>(at.y) - 20; y < static_cast<int>(at.y) + 20; ++y) {
            for (int x = static_cast<int>(at.x) - 100; x < static_cast<int>(at.x) + 100; ++x) {
                const glm::u8vec4 p = img.At(x, y);
                bright += p.r > 200 && p.g > 200 && p.b > 200;
            }
        }
        EXPECT_GT(bright, 50) << "button label";
        EXPECT_TRUE(std::filesystem::exists(shot));
        scene.Clear();
        scene.RemoveSystem(&ui);
    }
}

// A still scene in the window: after its first frames nothing is drawn or presented, a moved
// figure is drawn at once, and a screenshot taken after many undrawn frames is, pixel for pixel,
// the one taken when every frame is drawn.
TEST(WindowedPresenterTest, AStillSceneIsNotDrawnAgainAndLooksTheSame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run through xvfb-run.sh";
    UiSystem ui;
    auto presenter = OpenWindow(ui, "Bulwark still screen test");
    ASSERT_TRUE(presenter);
    std::string error;
    Scene scene;
    scene.AddSystem(&ui);
    AddMainCamera(scene);
    GameObject* cube = AddCube(scene, "Cube", 3.0f, {0.9f, 0.15f, 0.1f, 1.0f});
    GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* label = scene.CreateObject("Label", canvasObject);
    label->AddComponent<RectTransform>()->SetFixed({0.5f, 0.8f}, {800, 160});
    Text* text = label->AddComponent<Text>();
    text->text = "Hold the last camp";
    text->fontSize = 70;

    auto frame = [&] {
        presenter->PumpEvents();
        Input::Get().BeginFrame();
        scene.Frame(1.0f / 60.0f);
        presenter->Present(scene);
        return presenter->LastFrameDrawn();
    };
    for (int i = 0; i < 3; ++i)
        frame();
    // The window may still be mapped, shown and exposed during the first frames.
    int undrawn = 0;
    for (int i = 0; i < 60; ++i)
        undrawn += frame() ? 0 : 1;
    EXPECT_GT(undrawn, 50) << "a still scene is not drawn again";
    ASSERT_TRUE(presenter->Screenshot("still_skipped.png", &error)) << error;

    presenter->SetSkipUnchangedFrames(false);
    EXPECT_TRUE(frame()) << "every frame drawn";
    ASSERT_TRUE(presenter->Screenshot("still_drawn.png", &error)) << error;
    const Bitmap skipped = Bitmap::Load("still_skipped.png", &error);
    const Bitmap drawn = Bitmap::Load("still_drawn.png", &error);
    ASSERT_FALSE(skipped.Empty()) << error;
    EXPECT_EQ(skipped.width, drawn.width);
    EXPECT_TRUE(skipped.pixels == drawn.pixels) << "the same picture";

    presenter->SetSkipUnchangedFrames(true);
    frame();
    ASSERT_FALSE(frame());
    cube->GetTransform().SetPosition({1, 0, 0});
    EXPECT_TRUE(frame()) << "a moved figure is drawn at once";
    text->text = "Hold the camp";
    EXPECT_TRUE(frame()) << "so is a changed text";
    EXPECT_FALSE(frame());
    scene.Clear();
    scene.RemoveSystem(&ui);
}

}  // namespace
}  // namespace engine
