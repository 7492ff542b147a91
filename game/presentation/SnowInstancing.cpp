/*
 * Scatters flakes once on the CPU, then draws them as one instanced mesh whose motion is left to
 * the material. Start fills the flake list and builds the draw state, Upload turns the list into a
 * vertex buffer and loads the sprite, and Update queues the draw while both exist. Disabling
 * releases just the buffer; enabling uploads the same flakes again.
 */
#include "game/presentation/SnowInstancing.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Binder.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/RenderContext.h"

namespace game {

void SnowInstancing::Bind(engine::Binder& b) {
    b.Field("population", population);
    b.Field("sizeX", sizeX);
    b.Field("sizeY", sizeY);
    b.Field("sizeZ", sizeZ);
    b.Field("scaleMin", scaleMin);
    b.Field("scaleMax", scaleMax);
    b.Field("speedMin", speedMin);
    b.Field("speedMax", speedMax);
    b.Field("minIndex", minIndex);
    b.Field("maxIndex", maxIndex);
    b.Field("windDirection", windDirection);
    b.Field("mesh", meshAsset, "model");
    b.Field("meshIndex", meshIndex);
    b.Field("material", materialAsset, "material");
    b.Field("sprite", sprite);
    b.Field("spriteColumns", spriteColumns);
}

// The matrix takes the first 64 bytes, so the speed and sprite index are read as two floats at
// offset 64, and the stride is the whole 72-byte flake. A change to the order or size of Flake's
// fields must be matched here.
engine::InstanceLayout SnowInstancing::FlakeLayout() {
    engine::InstanceLayout layout = engine::InstanceLayout::Matrix();
    layout.stride = sizeof(Flake);
    layout.Add(engine::attrib::kInstanceData, 2, 64);
    return layout;
}

void SnowInstancing::Start() {
    const std::string where = "SnowInstancing on '" + GetObject().Path() + "'";
    int count = std::max(population, 0);
    if (count > kMaxFlakes) {
        engine::Log::Warning(where + ": " + std::to_string(count) +
                             " flakes are more than one instanced draw holds; drawing " +
                             std::to_string(kMaxFlakes));
        count = kMaxFlakes;
    }
    // Flakes get absolute positions from where the object stands now; moving it later does not
    // move the snow.
    const glm::vec3 origin = GetTransform().Position();
    engine::Random& random = CrowdRandom();
    flakes_.clear();
    flakes_.reserve(static_cast<size_t>(count));
    std::vector<float> speeds, indices;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 position =
            origin + glm::vec3(random.Range(-sizeX, sizeX), random.Range(0.0f, sizeY),
                               random.Range(-sizeZ, sizeZ));
        const float scale = random.Range(scaleMin, scaleMax);
        Flake f;
        f.mat = glm::translate(glm::mat4(1.0f), position) *
                glm::scale(glm::mat4(1.0f), glm::vec3(scale));
        f.speed = random.Range(speedMin, speedMax);
        // The integer range stops before its upper bound, so the + 1 makes maxIndex reachable: 0
        // and 3 give 0, 1, 2 or 3.
        f.spriteIndex = static_cast<float>(random.Range(minIndex, maxIndex + 1));
        flakes_.push_back(f);
        speeds.push_back(f.speed);
        indices.push_back(f.spriteIndex);
    }
    // Set before the early returns below, so later enables do reach Upload, which returns by
    // itself if there is no draw state.
    started_ = true;
    // Without a render context the flakes still exist for Flakes(), but nothing is drawn.
    if (!engine::RenderContext::Current()) return;

    auto draw = std::make_shared<CrowdDrawState>();
    draw->mesh = ResolveCrowdMesh(mesh, meshAsset, meshIndex);
    if (!draw->mesh) draw->mesh = std::make_shared<engine::Mesh>(engine::MakeQuad(1.0f, 1.0f));
    std::string error;
    // On failure draw_ stays null, which makes Upload and Update return at once.
    if (!MakeCrowdMaterial(material, materialAsset, CrowdProgram::Snow, draw->material, &error)) {
        engine::Log::Error(where + ": " + error);
        return;
    }
    // Blending without depth writes is set only when no material was given; a supplied one keeps
    // its own pass and blend state. Culling is turned off for both, so flakes show from either
    // side.
    if (!material && !materialAsset) {
        draw->material.pass = engine::RenderPass::Transparent;
        draw->material.state.blend = engine::BlendMode::Alpha;
        draw->material.state.depthWrite = false;
    }
    draw->material.state.cull = engine::CullMode::None;
    draw->material.SetVector("_SnowDir", glm::vec4(windDirection, 0.0f));
    if (!draw->material.Has("_FallSpeed")) draw->material.SetFloat("_FallSpeed", 2.0f);
    // These arrays repeat the values of the instance buffer in the same flake order.
    draw->properties.SetFloatArray("_SnowSpeedVar", std::move(speeds));
    draw->properties.SetFloatArray("_SpriteIndex", std::move(indices));
    draw->properties.SetVector("_SnowOrigin", origin);
    draw->properties.SetVector("_SnowVolume", glm::vec4(sizeX, sizeY, sizeZ, 0.0f));
    draw->properties.SetFloat("_SpriteColumns", static_cast<float>(std::max(spriteColumns, 1)));
    draw_ = std::move(draw);
    Upload();
}

// Runs from Start and from each later enable. An existing buffer makes it return, so the buffer is
// created once per enabled period.
void SnowInstancing::Upload() {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (!context || !draw_ || flakes_.empty() || instances_) return;
    engine::RenderDevice& device = context->Device();
    device_ = &device;
    instances_ = device.CreateBuffer(engine::BufferKind::Vertex, flakes_.size() * sizeof(Flake),
                                     flakes_.data());
    // The texture outlives a disable and is not loaded twice; a failed load is logged, the flakes
    // are drawn without it, and the next enable tries again.
    if (!sprite.empty() && !spriteTexture_) {
        const engine::ContentFS* fs = engine::Services::Get().content;
        // Stands in when no content service is set, so the sprite path still resolves against the
        // shipped content.
        const engine::ContentFS shipped{BULWARK_SHIPPED_CONTENT};
        std::optional<std::filesystem::path> file = (fs ? *fs : shipped).Resolve(sprite);
        std::string error;
        if (file) spriteTexture_ = device.LoadTexture(file->string(), &error);
        if (!spriteTexture_) {
            engine::Log::Error("SnowInstancing on '" + GetObject().Path() + "': sprite '" + sprite +
                               "': " + (file ? error : std::string("no such file")));
        }
    }
    if (spriteTexture_) draw_->properties.SetTexture("_MainTex", spriteTexture_);
}

// An enable that comes before Start has no flakes yet; Start then uploads them itself.
void SnowInstancing::OnEnable() {
    if (started_) Upload();
}

void SnowInstancing::Update() {
    if (!draw_ || !instances_ || !CrowdQueueOpen(GetScene())) return;
    engine::Graphics::DrawMeshInstanced(*draw_->mesh, 0, draw_->material, instances_, FlakeLayout(),
                                        static_cast<uint32_t>(flakes_.size()), &draw_->properties,
                                        GetObject().layer);
    // The draw above got plain pointers into the draw state, so the shared pointer is passed on to
    // keep it until the frame renders.
    CrowdQueued(draw_);
}

void SnowInstancing::OnDisable() {
    Release();
}

void SnowInstancing::OnDestroy() {
    engine::RenderContext* context = engine::RenderContext::Current();
    // The handle is destroyed only on the device that made it. If that context is gone or
    // replaced, device_ may dangle: it is compared but not used, and the handle is just dropped.
    if (spriteTexture_ && device_ && context && &context->Device() == device_)
        device_->Destroy(spriteTexture_);
    spriteTexture_ = {};
}

// Follows the same device check as OnDestroy, and clearing the handle is what lets Upload build a
// new buffer.
void SnowInstancing::Release() {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (instances_ && device_ && context && &context->Device() == device_)
        device_->Destroy(instances_);
    instances_ = {};
}

}  // namespace game
