#include "game/presentation/Billboard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/presentation/SceneLookup.h"

namespace game {

namespace {

// Every billboard of a frame faces the same way: worked out once per frame.
struct Facing {
    const engine::Scene* scene = nullptr;
    uint64_t frame = static_cast<uint64_t>(-1);
    bool found = false;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace

void Billboard::LateUpdate() {
    static Facing facing;
    engine::Scene& scene = GetScene();
    uint64_t frame = scene.GetTime().frameCount;
    if (facing.scene != &scene || facing.frame != frame) {
        facing.scene = &scene;
        facing.frame = frame;
        engine::GameObject* camera = FindMainCamera(scene);
        facing.found = camera != nullptr;
        if (camera) {
            // Looking along the camera's forward with its up is the camera's own heading and
            // pitch; the roll goes.
            glm::vec3 euler = glm::eulerAngles(camera->GetTransform().Rotation());
            euler.z = 0.0f;
            facing.rotation = glm::quat(euler);
        }
    }
    if (facing.found) GetTransform().SetRotation(facing.rotation);
}

}  // namespace game
