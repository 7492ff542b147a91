/*
 * Builds a textured sphere for the MeshRenderer on the same object and owns the texture it
 * uploads. Awake makes the mesh and sets the material values first, then, if there is a render
 * context, fetches the program and loads the image. OnDestroy gives the texture back, which works
 * only while the device that created it is still current. The program stays with CrowdPrograms and
 * is not released here.
 */
#include "game/presentation/PlanetLayer.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Binder.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMesh.h"
#include "engine/render/scene/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/CrowdPrograms.h"

namespace game {

void PlanetLayer::Bind(engine::Binder& b) {
    b.Field("radius", radius);
    b.Field("segments", segments);
    b.Field("rings", rings);
    b.Field("vertexShader", vertexShader);
    b.Field("fragmentShader", fragmentShader);
    b.Field("texture", texture);
    b.Field("transparent", transparent);
    b.Field("inside", inside);
    b.Field("renderQueue", renderQueue);
    b.Field("sunDirection", sunDirection);
    b.Field("glowColor", glowColor);
    b.Field("airColor", airColor);
    b.Field("cloudTurnSpeed", cloudTurnSpeed);
}

void PlanetLayer::Awake() {
    auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::Error("PlanetLayer on '" + GetObject().Path() + "' needs a MeshRenderer");
        return;
    }
    // Lower bounds of 8 segments and 4 rings hold whatever the settings say, so a zero or negative
    // count still gives a sphere.
    renderer->mesh = std::make_shared<engine::Mesh>(
        engine::MakeSphere(radius, std::max(segments, 8), std::max(rings, 4)));
    engine::Material& m = renderer->GetMaterial();
    m.name = GetObject().name;
    m.pass = transparent ? engine::RenderPass::Transparent : engine::RenderPass::Opaque;
    m.renderQueue = renderQueue;
    m.state.blend = transparent ? engine::BlendMode::Alpha : engine::BlendMode::Opaque;
    m.state.depthWrite = !transparent;
    m.state.cull = inside ? engine::CullMode::None : engine::CullMode::Back;
    // The w of 0 marks a direction, which a translation leaves unchanged.
    m.SetVector("_SunDir", glm::vec4(sunDirection, 0.0f));
    m.SetVector("_GlowColor", glowColor);
    m.SetVector("_AirColor", airColor);
    m.SetFloat("_CloudTurnSpeed", cloudTurnSpeed);

    engine::RenderContext* context = engine::RenderContext::Current();
    // Without a renderer the mesh and material values above are still set. Only the program and
    // the texture need a device.
    if (!context) return;
    std::string error;
    // The joined paths serve as the cache name, so layers with the same pair share one program and
    // a different pair gets its own.
    m.program = CrowdPrograms::FromFiles(vertexShader + "+" + fragmentShader, vertexShader,
                                         fragmentShader, &error);
    // A missing program is logged but does not end the set-up: the texture is still loaded.
    if (!m.program) engine::Log::Error("PlanetLayer on '" + GetObject().Path() + "': " + error);
    if (texture.empty()) return;
    const engine::ContentFS* fs = engine::Services::Get().content;
    const engine::ContentFS shipped{BULWARK_SHIPPED_CONTENT};
    std::optional<std::filesystem::path> file = (fs ? *fs : shipped).Resolve(texture);
    // A path that does not resolve and a file that fails to load both leave the image empty, so
    // one test covers them and the message tells which it was.
    engine::Bitmap image = file ? engine::Bitmap::Load(file->string(), &error) : engine::Bitmap{};
    if (image.Empty()) {
        engine::Log::Error("PlanetLayer on '" + GetObject().Path() + "': texture '" + texture +
                           "': " + (file ? error : std::string("no such file")));
        return;
    }
    // Kept top row first, as the area mask is: v runs from the top of the map.
    engine::TextureDesc desc;
    desc.width = image.width;
    desc.height = image.height;
    desc.filter = engine::TextureFilter::Linear;
    desc.wrap = engine::TextureWrap::Repeat;
    // Remembered so that OnDestroy can tell whether the current device is the one that holds the
    // texture.
    device_ = &context->Device();
    texture_ = device_->CreateTexture(desc, image.pixels.data());
    m.SetTexture("_MainTex", texture_);
}

void PlanetLayer::OnDestroy() {
    engine::RenderContext* context = engine::RenderContext::Current();
    // The stored device is compared with the current one before it is used, as it may have gone
    // with its context. In that case the handle is just dropped.
    if (texture_ && context && &context->Device() == device_) device_->Destroy(texture_);
    texture_ = {};
}

}  // namespace game
