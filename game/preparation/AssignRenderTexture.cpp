/*
 * Makes an offscreen target on Awake, points the camera at it and hands its colour texture to a
 * material. OnDestroy detaches the camera and frees the target; without a renderer, nothing is
 * made or wired.
 */
#include "game/preparation/AssignRenderTexture.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderContext.h"
#include "game/preparation/RenderTargetImage.h"

namespace game {

void AssignRenderTexture::Bind(engine::Binder& b) {
    b.Field("camera", camera);
    b.Field("mat", mat);
    b.Field("width", width);
    b.Field("height", height);
}

void AssignRenderTexture::Awake() {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (!context) {
        engine::Log::Debug("no renderer: the preview camera draws nowhere");
        return;
    }
    engine::RenderDevice& device = context->Device();
    target_ = device.CreateRenderTarget(kSize, kSize, engine::TextureFormat::RGBA8, true);
    if (!target_) {
        engine::Log::Error("the preview's render target cannot be made");
        return;
    }
    width = kSize;
    height = kSize;
    if (camera) {
        camera->targetTexture = target_;
        camera->targetSize = {kSize, kSize};
    }
    if (mat) mat->material.SetTexture("_RT", device.RenderTargetColor(target_));
}

void AssignRenderTexture::OnDestroy() {
    if (!target_) return;
    // The camera may have been destroyed earlier in the same teardown. A live one has to drop the
    // handle before the device destroys the target, or it would keep referring to a freed one.
    if (camera && !camera->IsDestroyed()) camera->targetTexture = {};
    if (engine::RenderContext* context = engine::RenderContext::Current()) {
        context->Device().Destroy(target_);
    }
    target_ = {};
    width = 0;
    height = 0;
}

}  // namespace game
