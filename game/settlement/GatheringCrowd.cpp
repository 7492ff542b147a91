/*
 * Builds the crowd's records on the CPU and hands them to the GPU for an instanced draw. Place
 * fills the records and Prepare gets the look; Upload needs both and a current render context, and
 * Draw then queues the instances.
 */
#include "game/settlement/GatheringCrowd.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/scene/RenderContext.h"
#include "game/settlement/ResidentialRules.h"

namespace game {

void GatheringCrowd::Place(int32_t figures, engine::Random& random) {
    const int32_t n = GatheringFigures(figures, 0);
    records_.clear();
    records_.shrink_to_fit();
    records_.reserve(static_cast<size_t>(n));
    // Within a square of side sqrt(n), so the crowd stands as densely whatever its size.
    const float h = std::sqrt(static_cast<float>(n)) / 2.0f;
    // h is half the side: 100 figures give h = 5, a square of side 10 and about one figure per
    // unit of area.
    for (int32_t i = 0; i < n; ++i) {
        const float x = random.Range(-h, h);
        const float z = random.Range(-h, h);
        const float yaw = random.Range(-30.0f, 30.0f);
        const float s = random.Range(0.85f, 1.05f);
        MeshProperties p;
        // A vertex is scaled first, then turned, then moved, so each figure turns about its own
        // origin and not about the square's centre.
        p.mat = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, z)) *
                glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)) *
                glm::scale(glm::mat4(1.0f), glm::vec3(s));
        p.offset = random.Range(0.0f, 1.0f);
        records_.push_back(p);
    }
}

bool GatheringCrowd::Prepare(const std::string& where, const CrowdFigure& figure) {
    draw_ = CrowdInstances::Prepare(where, figure);
    return draw_ != nullptr;
}

void GatheringCrowd::Upload() {
    engine::RenderContext* context = engine::RenderContext::Current();
    // Buffers already up are left as they are, so records placed anew reach the GPU only after a
    // Release.
    if (!draw_ || records_.empty() || !context || instances_.Args()) return;
    instances_.Upload(context->Device(), draw_, records_.data(), records_.size(),
                      sizeof(MeshProperties));
}

void GatheringCrowd::Release() {
    instances_.Release();
}

void GatheringCrowd::Draw(const engine::Scene& scene) const {
    instances_.Draw(scene, engine::InstanceLayout::MatrixAndFloat());
}

}  // namespace game
