#pragma once
// A check of a skeleton's bind pose: `joints` and `bindPoseJoints` are two lists of joints.
// When it first becomes active it logs the error "The number of joints and bind pose joints
// must match." if their lengths differ; otherwise it forms, for the first three joints, the
// skin matrix (joint's object-to-world x bind-pose joint's world-to-object), multiplies them and
// logs where the origin lands.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class Test : public engine::Component {
public:
    std::vector<engine::GameObject*> joints;
    std::vector<engine::GameObject*> bindPoseJoints;

    void Bind(engine::Binder& b) override;
    void Start() override;

    // Where the origin landed (for checks); valid once it has logged it.
    bool Landed() const { return landed_; }
    glm::vec3 Origin() const { return origin_; }

private:
    bool landed_ = false;
    glm::vec3 origin_{0.0f};
};

}  // namespace game
