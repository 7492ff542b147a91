/*
 * Places the figures once in Start, uploads their records and from then on only draws them from
 * Update, until OnDisable releases the buffers. The matrices are worked out in world space from
 * the object's position at Start, so moving the object later does not change the records.
 */
#include "game/presentation/BossCreator.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/RenderContext.h"

namespace game {

void BossCreator::Bind(engine::Binder& b) {
    b.Field("population", population);
    b.Field("range", range);
    b.Field("minScale", minScale);
    b.Field("maxScale", maxScale);
    b.Field("mesh", meshAsset, "model");
    b.Field("meshIndex", meshIndex);
    b.Field("material", materialAsset, "material");
    b.Field("clip", clip);
    b.Field("bakedObject", bakedObject);
}

void BossCreator::Start() {
    const glm::vec3 origin = GetTransform().Position();
    bounds_.center = origin;
    // A range of 9 gives 10000 along each axis; the added 1 keeps the box from vanishing at range
    // 0.
    bounds_.size = glm::vec3((range + 1.0f) * 1000.0f);
    const int count = std::max(population, 0);
    engine::Random& random = CrowdRandom();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    records_.clear();
    records_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const glm::vec3 d = OnUnitSphere(random);
        const glm::vec3 position = origin + d * range;
        const glm::quat heading = glm::angleAxis(glm::radians(random.Range(0.0f, 360.0f)), up);
        // The heading turns the figure about its own up axis first, then up is swung onto d. In
        // the other order the heading would turn d about the world's vertical and the figure would
        // no longer stand upright on its spot.
        const glm::quat rotation = FromToRotation(up, d) * heading;
        const float scale = random.Range(minScale, maxScale);
        MeshProperties p;
        p.mat = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                glm::scale(glm::mat4(1.0f), glm::vec3(scale));
        p.offset = random.Range(0.0f, 1.0f);
        records_.push_back(p);
    }
    engine::RenderContext* context = engine::RenderContext::Current();
    // The records stay readable through Records() even when there is nothing to draw with.
    if (records_.empty() || !context) return;

    const std::string where = "BossCreator on '" + GetObject().Path() + "'";
    std::shared_ptr<CrowdDrawState> draw = CrowdInstances::Prepare(
        where, {mesh, meshAsset, meshIndex, material, materialAsset, clip, bakedObject});
    if (!draw) return;
    instances_.Upload(context->Device(), std::move(draw), records_.data(), records_.size(),
                      sizeof(MeshProperties));
}

void BossCreator::Update() {
    instances_.Draw(GetScene(), engine::InstanceLayout::MatrixAndFloat());
}

void BossCreator::OnDisable() {
    instances_.Release();
}

}  // namespace game
