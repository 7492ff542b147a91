#pragma once
// A scene on the headless renderer with a camera, for the crowd components: frames advance the
// scene and render it as the program does, so the device's counters and draw list show what a
// window would get. Tear-down drops every cache the presentation module keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderContext.h"

namespace game::testing {

class PresentationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One scene frame of 1/60 s, then the scene rendered; the frame's counters.
    const engine::FrameStats& Frame();
    void Frames(int n);
    // A fresh folder for files the test writes, removed at tear-down.
    const std::filesystem::path& DataFolder();

    engine::HeadlessDevice device;
    std::unique_ptr<engine::RenderContext> context;
    engine::Scene scene;
    engine::Camera* camera = nullptr;

private:
    std::filesystem::path dataFolder_;
};

}  // namespace game::testing
