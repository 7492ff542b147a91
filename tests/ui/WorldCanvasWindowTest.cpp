// World-space canvases in a real window under Xvfb: a bar hung over a cube's centre is drawn
// over the 3D scene where the camera sees that point, and the pixels there go back to the cube
// when the bar is hidden or its point moves behind the camera.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/WindowedPresenter.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

TEST(WorldCanvasWindowTest, ABarOverACubeShowsWhereTheCameraSeesItsPoint) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run through xvfb-run.sh";
    UiSystem ui;
    std::string error;
    WindowDesc desc;
    desc.vsync = false;
    desc.title = "Bulwark world canvas test";
    auto presenter = WindowedPresenter::Create(desc, &ui, &error);
    ASSERT_TRUE(presenter) << error;
    {
        Scene scene;
        scene.AddSystem(&ui);
        GameObject* eye = scene.CreateObject("Main Camera");
        eye->tag = "MainCamera";
        eye->GetTransform().SetPosition({0, 3, -9});
        eye->GetTransform().LookAt({0, 0, 0});
        Camera* camera = eye->AddComponent<Camera>();
        camera->backgroundColor = {0.05f, 0.05f, 0.08f, 1.0f};
        GameObject* sun = scene.CreateObject("Sun");
        sun->GetTransform().LookAt({0.3f, -1.0f, 0.5f});
        sun->AddComponent<Light>();
        // A grey cube standing in for a creature, and the bar's point at its middle: the bar is
        // drawn after the scene, so it shows even though its point is inside the cube.
        GameObject* cube = scene.CreateObject("Creature");
        auto* r = cube->AddComponent<MeshRenderer>();
        r->mesh = std::make_shared<Mesh>(MakeCube(2.0f));
        r->GetMaterial().SetColor("_Color", {0.5f, 0.5f, 0.5f, 1.0f});
        GameObject* bar = scene.CreateObject("Bar", cube);
        bar->GetTransform().SetLocalPosition({0, 0.2f, 0});
        bar->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        bar->AddComponent<RectTransform>()->sizeDelta = {240, 40};
        GameObject* fill = scene.CreateObject("Fill", bar);
        fill->AddComponent<RectTransform>()->SetStretch();
        fill->AddComponent<Image>()->color = {0.95f, 0.1f, 0.1f, 1.0f};

        auto shot = [&](const char* file) {
            for (int i = 0; i < 3; ++i) {
                presenter->PumpEvents();
                Input::Get().BeginFrame();
                scene.Frame(1.0f / 60.0f);
                presenter->Present(scene);
            }
            EXPECT_TRUE(presenter->Screenshot(file, &error)) << error;
            return Bitmap::Load(file, &error);
        };
        // The anchor on screen, in image rows from the top.
        const glm::vec3 p = camera->WorldToScreenPoint(bar->GetTransform().Position());
        struct Case {
            const char* name;
            bool barShown;
            bool redAtAnchor;
        } cases[] = {
            {"bar shown", true, true},
            {"bar hidden", false, false},
            {"bar shown again", true, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            bar->SetActive(c.barShown);
            const Bitmap img = shot("world_canvas.png");
            ASSERT_FALSE(img.Empty()) << error;
            const int x = static_cast<int>(p.x), y = img.height - 1 - static_cast<int>(p.y);
            const glm::u8vec4 at = img.At(x, y);
            if (c.redAtAnchor) {
                EXPECT_GT(at.r, 200);
                EXPECT_LT(at.g, 60);
            } else {
                EXPECT_LT(std::abs(static_cast<int>(at.r) - static_cast<int>(at.g)), 30)
                    << "the grey cube: " << int(at.r) << "," << int(at.g) << "," << int(at.b);
                EXPECT_GT(at.r, 40);
            }
            // Beyond the bar's ends (120 canvas units = 60 pixels each side at half scale): the
            // cube, whether the bar is shown or not.
            const glm::u8vec4 aside = img.At(x + 80, y);
            EXPECT_LT(std::abs(static_cast<int>(aside.r) - static_cast<int>(aside.g)), 30);
        }
        // Turned away from the cube: the bar's point is behind the camera and nothing is drawn
        // for it, even where its mirror image would land.
        eye->GetTransform().LookAt({0, 3, -20});
        const Bitmap away = shot("world_canvas_away.png");
        ASSERT_FALSE(away.Empty()) << error;
        EXPECT_EQ(ui.LastWorldCanvasCount(), 0u);
        EXPECT_EQ(ui.LastWorldCanvasCulled(), 1u);
        int red = 0;
        for (int yy = 0; yy < away.height; yy += 4) {
            for (int xx = 0; xx < away.width; xx += 4) {
                const glm::u8vec4 q = away.At(xx, yy);
                red += q.r > 200 && q.g < 60;
            }
        }
        EXPECT_EQ(red, 0);
        scene.Clear();
        scene.RemoveSystem(&ui);
    }
}

}  // namespace
}  // namespace engine
