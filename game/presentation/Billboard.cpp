#include "game/presentation/Billboard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/presentation/SceneLookup.h"

namespace game {

void Billboard::LateUpdate() {
    engine::GameObject* camera = FindMainCamera(GetScene());
    if (!camera) return;
    const engine::Transform& c = camera->GetTransform();
    engine::Transform& t = GetTransform();
    t.LookAt(t.Position() + c.Forward(), c.Up());
    glm::vec3 euler = glm::degrees(glm::eulerAngles(t.Rotation()));
    euler.z = 0.0f;
    t.SetRotation(glm::quat(glm::radians(euler)));
}

}  // namespace game
