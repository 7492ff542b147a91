/*
 * Flies a charge from its launch point to a target on a clock that runs from 0 toward 1, then
 * takes an explosion from the pool. Activate fixes the start, direction and distance, Update
 * places the charge afresh from those values each frame, and Explode hands over damage, scale and
 * spread. Both Activate and InitializeValues set the damage, so the later call decides it.
 */
#include "game/battle/Effect_Projectile.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "game/core/ObjectPooler.h"
#include "game/presentation/SceneLookup.h"

namespace game {

void Effect_Projectile::Bind(engine::Binder& b) {
    b.Field("startPos", startPos);
    b.Field("speed", speed);
    b.Field("sideAnimCurve", sideAnimCurve);
    b.Field("timeCounter", timeCounter);
    b.Field("activeState", activeState);
    b.Field("distance", distance);
    b.Field("dir", dir);
    b.Field("damage", damage);
    b.Field("scale", scale);
    b.Field("spreadDistance", spreadDistance);
    b.Field("randomHeightRandomScale", randomHeightRandomScale);
}

void Effect_Projectile::OnDisable() {
    activeState = false;
}

void Effect_Projectile::Activate(const glm::vec3& targetPos, int32_t damage_input,
                                 float speed_input) {
    speed = speed_input;
    activeState = true;
    startPos = GetTransform().Position();
    timeCounter = 0.0f;
    randomHeightRandomScale = GameRandom().Range(0.9f, 1.3f);
    glm::vec2 flat(targetPos.x - startPos.x, targetPos.z - startPos.z);
    distance = glm::length(flat);
    // A target straight below the launch point has no horizontal direction; a zero vector avoids
    // the division and lets the charge drop in place.
    dir = distance < 0.00001f ? glm::vec3(0.0f)
                              : glm::vec3(flat.x / distance, 0.0f, flat.y / distance);
    damage = damage_input;
}

void Effect_Projectile::InitializeValues(int32_t damageValue, float scaleValue,
                                         float spreadDistanceValue) {
    damage = damageValue;
    scale = scaleValue;
    spreadDistance = spreadDistanceValue;
}

void Effect_Projectile::Update() {
    if (!activeState) return;
    // The clock is a fraction of the path, not seconds: at speed 1.5 the flight lasts about 0.66
    // seconds however far the target is.
    timeCounter += GetScene().GetTime().deltaTime * speed;
    // The curve multiplies the launch height: from a height of 2, a curve value of 1.5 and a
    // random factor of 1.2 give 3.6.
    float height = sideAnimCurve.Evaluate(std::clamp(timeCounter, 0.0f, 1.0f)) * startPos.y *
                   randomHeightRandomScale;
    GetTransform().SetPosition({startPos.x + timeCounter * dir.x * distance, height,
                                startPos.z + timeCounter * dir.z * distance});
    if (timeCounter >= 0.99f) Explode();
}

void Effect_Projectile::Explode() {
    glm::vec3 here = GetTransform().Position();
    bool shake = false;
    // Without a main camera the explosion still happens, just with no shake.
    if (engine::GameObject* camera = FindMainCamera(GetScene())) {
        shake = glm::distance(camera->GetTransform().Position(), here) <= kShakeDistance;
    }
    // Ends the flight, so that the next Update cannot explode the charge again.
    activeState = false;
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPoolExplosionEffect(ObjectTag::Effect_Explosion_Big, here,
                                             glm::quat(1, 0, 0, 0), scale, spreadDistance, damage,
                                             shake);
    }
}

}  // namespace game
