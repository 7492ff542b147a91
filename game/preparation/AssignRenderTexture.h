#pragma once
// Gives a camera a 1024 x 1024 render target (colour and a depth buffer) to draw into and binds
// it to the material's texture "_RT", so an interface picture shows what the camera sees (the
// equipment window's preview soldier). The target is released with the component.
#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class Camera;
}

namespace game {

class RenderTargetImage;

class AssignRenderTexture : public engine::Component {
public:
    static constexpr int32_t kSize = 1024;

    engine::Camera* camera = nullptr;
    RenderTargetImage* mat = nullptr;
    // The size of the target made, 0 until there is one.
    int32_t width = 0;
    int32_t height = 0;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnDestroy() override;

    engine::RenderTargetHandle Target() const { return target_; }

private:
    engine::RenderTargetHandle target_;
};

}  // namespace game
