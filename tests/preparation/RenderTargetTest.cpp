// The preview's render target: 1024 x 1024 made when the component is created, given to its
// camera and shown by the picture's material, and released with the component.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/preparation/AssignRenderTexture.h"
#include "game/preparation/RenderTargetImage.h"

namespace game {
namespace {

// Runs AssignRenderTexture against a headless device, once with a current render context and once
// without, and follows the device's live texture count to see the target made and released. The
// component goes onto an inactive holder, gets its references and is then activated, since
// activation is the moment the target is made. Scene and context are both set as current through
// static calls, so each test sets them before creating objects and puts null back at the end.
TEST(PreviewRenderTarget, IsMadeGivenToTheCameraShownAndReleased) {
    engine::HeadlessDevice device;
    std::string error;
    auto context = engine::RenderContext::Create(device, &error);
    ASSERT_TRUE(context) << error;
    engine::RenderContext::SetCurrent(context.get());
    {
        // The scene sits in an inner block so that it is destroyed before the context is unset and
        // freed.
        engine::Scene scene;
        engine::Scene::SetCurrent(&scene);
        engine::GameObject* main = scene.CreateObject("Main");
        main->AddComponent<engine::Camera>();
        engine::GameObject* stage = scene.CreateObject("Stage");
        auto* camera = stage->AddComponent<engine::Camera>();
        engine::GameObject* pictureObject = scene.CreateObject("Picture");
        auto* picture = pictureObject->AddComponent<RenderTargetImage>();
        // Set the references before the component wakes, as a template does.
        engine::GameObject* holder = scene.CreateObject("Holder");
        holder->SetActive(false);
        auto* assign = holder->AddComponent<AssignRenderTexture>();
        assign->camera = camera;
        assign->mat = picture;
        // Counted while the holder is still inactive, so the later checks, one more and then back
        // to this number, concern only what activation made.
        const size_t texturesBefore = device.LiveTextureCount();
        holder->SetActive(true);
        ASSERT_TRUE(assign->Target());
        EXPECT_EQ(assign->width, 1024);
        EXPECT_EQ(assign->height, 1024);
        EXPECT_EQ(camera->targetTexture, assign->Target());
        EXPECT_EQ(camera->targetSize, glm::ivec2(1024, 1024));
        engine::TextureDesc desc = device.GetTextureDesc(picture->Texture());
        EXPECT_EQ(desc.width, 1024);
        EXPECT_EQ(desc.height, 1024);
        EXPECT_EQ(device.LiveTextureCount(), texturesBefore + 1);
        // Both cameras draw: the preview into its target, the main one into the window.
        scene.Frame(1.0f / 60.0f);
        engine::SceneRenderer::RenderFrame(*context, scene, {540, 960});
        EXPECT_EQ(device.Stats().views, 2u);
        scene.Destroy(holder);
        // The release is looked for after one more frame, so it need not happen inside Destroy
        // itself.
        scene.Frame(1.0f / 60.0f);
        EXPECT_FALSE(camera->targetTexture);
        EXPECT_EQ(device.LiveTextureCount(), texturesBefore);
        scene.Clear();
        engine::Scene::SetCurrent(nullptr);
    }
    engine::RenderContext::SetCurrent(nullptr);
}

TEST(PreviewRenderTarget, WithoutARendererNothingIsMade) {
    // Set to null explicitly, because a context left current would let activation make a target.
    engine::RenderContext::SetCurrent(nullptr);
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::GameObject* stage = scene.CreateObject("Stage");
    auto* camera = stage->AddComponent<engine::Camera>();
    engine::GameObject* holder = scene.CreateObject("Holder");
    holder->SetActive(false);
    auto* assign = holder->AddComponent<AssignRenderTexture>();
    assign->camera = camera;
    holder->SetActive(true);
    EXPECT_FALSE(assign->Target());
    // Width stays 0 rather than 1024, so the size is filled in only along with a real target.
    EXPECT_EQ(assign->width, 0);
    EXPECT_FALSE(camera->targetTexture);
    scene.Clear();
    engine::Scene::SetCurrent(nullptr);
}

}  // namespace
}  // namespace game
