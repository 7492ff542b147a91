/*
 * Multiplies up to three skin matrices in list order and keeps the transformed origin for later
 * queries. Start reads the lists that Bind exposes. It either returns early with an error, leaving
 * landed_ false, or stores the point, sets the flag and logs the result.
 */
#include "game/presentation/Test.h"

#include <algorithm>
#include <cstdio>

#include <glm/glm.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void Test::Bind(engine::Binder& b) {
    b.Field("joints", joints);
    b.Field("bindPoseJoints", bindPoseJoints);
}

void Test::Start() {
    if (joints.size() != bindPoseJoints.size()) {
        engine::Log::Error("The number of joints and bind pose joints must match.");
        return;
    }
    glm::mat4 product(1.0f);
    const size_t count = std::min<size_t>(3, joints.size());
    for (size_t i = 0; i < count; ++i) {
        if (!joints[i] || !bindPoseJoints[i]) {
            engine::Log::Error("Test on '" + GetObject().Path() + "': joint " + std::to_string(i) +
                               " is missing");
            return;
        }
        // A joint with the same transform as its bind-pose partner gives the identity here and so
        // does not move the origin.
        const glm::mat4 skin = joints[i]->GetTransform().LocalToWorld() *
                               bindPoseJoints[i]->GetTransform().WorldToLocal();
        product = product * skin;
    }
    origin_ = glm::vec3(product * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    landed_ = true;
    char text[128];
    std::snprintf(text, sizeof text, "The origin lands at (%.3f, %.3f, %.3f).", origin_.x,
                  origin_.y, origin_.z);
    engine::Log::Debug(text);
}

}  // namespace game
