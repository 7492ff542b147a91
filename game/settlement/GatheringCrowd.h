#pragma once
// The crowd of the gathering square apart from its scene: the figures' records, placed once, and
// their buffers for one indirect instanced draw per frame. n figures (held to 0 ... 1 000) stand
// at random within a square of side sqrt(n) round the origin, each turned up to 30 degrees about
// the vertical, scaled 0.85 to 1.05, with its own offset into the clip. The records stay when the
// buffers are released, so the same crowd can be uploaded again.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/render/DrawItem.h"
#include "game/presentation/CrowdDraw.h"
#include "game/presentation/CrowdInstances.h"

namespace engine {
class Scene;
}

namespace game {

class GatheringCrowd {
public:
    // One figure: object-to-world matrix, then its offset into the clip (0..1). 68 bytes.
    struct MeshProperties {
        glm::mat4 mat;
        float offset;
    };

    // Places `figures` figures (a count outside 0 ... 1 000 is held to it), replacing any before.
    void Place(int32_t figures, engine::Random& random);
    // What the figures look like; false (logged under `where`) when they cannot be drawn.
    bool Prepare(const std::string& where, const CrowdFigure& figure);
    // Uploads the records when there are some, a look and a renderer, and none are up yet.
    void Upload();
    void Release();
    // Queues this frame's draw, when the buffers are up.
    void Draw(const engine::Scene& scene) const;

    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    const std::vector<MeshProperties>& Records() const { return records_; }
    engine::BufferHandle Properties() const { return instances_.Properties(); }
    engine::BufferHandle Args() const { return instances_.Args(); }

private:
    std::vector<MeshProperties> records_;
    std::shared_ptr<CrowdDrawState> draw_;
    CrowdInstances instances_;
};

static_assert(sizeof(GatheringCrowd::MeshProperties) == 68);

}  // namespace game
