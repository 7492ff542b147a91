#pragma once
// The life of one piece of an effect (a flash, a ball of fire, a puff of smoke,
// a shock ring, a chunk of debris): after `delay` it shows for `lifetime`
// seconds of game time, growing from `startScale` to `endScale` (eased out,
// full size at `growTime` of its life), and from `fadeFrom` of its life
// shrinking toward `fadeScale` of that size; meanwhile it moves with `velocity`
// (local units a second), falls with `gravity`, stops on the ground when
// `ground` is set, and turns by `spin` (degrees a second about each axis).
// Outside its time its renderer is off. It only ever turns renderers and its
// own transform, so a pooled effect shows again from the start each time it is
// taken, and pieces of one mesh and material stay one draw whatever the number
// of effects.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Effect_Motion : public engine::Component {
public:
    float delay = 0.0f;
    float lifetime = 1.0f;
    glm::vec3 startScale{1.0f};
    glm::vec3 endScale{1.0f};
    float growTime = 0.3f;  // part of the life (0..1) at which it reaches endScale
    float fadeFrom = 0.6f;  // part of the life after which it shrinks
    float fadeScale = 0.0f;
    glm::vec3 velocity{0.0f};
    float gravity = 0.0f;
    bool ground = false;
    glm::vec3 spin{0.0f};
    float timeCounter = 0.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Whether its renderer shows now (it has one and it is within its time).
    bool Showing() const;

private:
    void Pose(float age);
    void Show(bool on);

    engine::MeshRenderer* renderer_ = nullptr;
    glm::vec3 basePosition_{0.0f};
    glm::quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool based_ = false;
    float landedAt_ = -1.0f;  // age at which it came to lie on the ground
};

}  // namespace game
