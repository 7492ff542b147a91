/*
 * Sets up and tears down the global state that presentation tests share: the current render
 * context, the current scene, the input's screen size and the data folder in Services. A frame
 * first advances the scene by a fixed step and then renders it, so the returned counters belong to
 * the state just reached. Tear-down empties the scene before the caches and withdraws the global
 * pointers last.
 */
#include "PresentationFixture.h"

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Services.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/PresentationCaches.h"

namespace game::testing {

void PresentationFixture::SetUp() {
    std::string error;
    context = engine::RenderContext::Create(device, &error);
    ASSERT_TRUE(context) << error;
    engine::RenderContext::SetCurrent(context.get());
    engine::Input::Get().screenSize = {540, 960};
    engine::GameObject* cam = scene.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->GetTransform().SetPosition({0, 5, -30});
    camera = cam->AddComponent<engine::Camera>();
    engine::Scene::SetCurrent(&scene);
}

void PresentationFixture::TearDown() {
    scene.Clear();
    ClearPresentationCaches();
    engine::RenderContext::SetCurrent(nullptr);
    engine::Scene::SetCurrent(nullptr);
    engine::Services::Get().dataFolder.clear();
    if (!dataFolder_.empty()) {
        // The error_code overload keeps a failed delete from throwing out of tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

const engine::FrameStats& PresentationFixture::Frame() {
    scene.Frame(1.0f / 60.0f);
    engine::SceneRenderer::RenderFrame(*context, scene, {540, 960});
    return device.Stats();
}

void PresentationFixture::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

const std::filesystem::path& PresentationFixture::DataFolder() {
    // Made on first use and kept until tear-down; code that reads Services' dataFolder sees this
    // folder only after the first call.
    if (dataFolder_.empty()) {
        std::random_device rd;
        dataFolder_ = std::filesystem::temp_directory_path() /
                      ("bulwark-presentation-" + std::to_string(rd()));
        std::filesystem::create_directories(dataFolder_);
        engine::Services::Get().dataFolder = dataFolder_.string();
    }
    return dataFolder_;
}

}  // namespace game::testing
