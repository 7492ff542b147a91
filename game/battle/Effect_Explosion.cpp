/*
 * Runs explosions and two small timers for effect objects that are switched on and off for reuse.
 * An explosion is reset by OnEnable, armed by OnObjectSpawn with its damage and radius, and then
 * driven by Update, which shakes the camera, deals damage once and switches the object off after
 * its lifetime. Effect_Delay shows another object after a wait, and Effect_Destroy hides its own
 * object when its time is up.
 */
#include "game/battle/Effect_Explosion.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleLayers.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureController.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/PhysicsScene.h"
#include "game/presentation/SceneLookup.h"

namespace game {
namespace {

// Builds a bit mask from layer names: layers 3 and 5 give 8 + 32 = 40. An unknown name is logged
// and skipped, and an empty list gives 0, which matches no layer.
uint32_t MaskOf(const std::vector<std::string>& names, const std::string& where) {
    uint32_t mask = 0;
    for (const std::string& name : names) {
        int layer = LayerFromName(name);
        if (layer < 0) {
            engine::Log::Error(where + ": no physics layer named \"" + name + "\"");
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace

void Effect_Explosion::Bind(engine::Binder& b) {
    b.Field("explosionDamage", explosionDamage);
    b.Field("explosionRadius", explosionRadius);
    b.Field("useCameraShake", useCameraShake);
    b.Field("activate", activate);
    b.Field("effectSound", effectSound);
    b.Field("cameraTransform", cameraTransform);
    b.Field("initialShakeDuration", initialShakeDuration);
    b.Field("shakeDuration", shakeDuration);
    b.Field("shakeMagnitude", shakeMagnitude);
    b.Field("dampingSpeed", dampingSpeed);
    b.Field("initialPosition", initialPosition);
    b.Field("creatureLayer", creatureLayer);
    b.Field("barrierLayer", barrierLayer);
    b.Field("lifetime", lifetime);
    b.Field("timeCounter", timeCounter);
    b.Field("damagedAlready", damagedAlready);
}

void Effect_Explosion::Awake() {
    creatureMask_ = MaskOf(creatureLayer, GetObject().name);
    barrierMask_ = MaskOf(barrierLayer, GetObject().name);
    // Room reserved once, so that an ordinary explosion need not allocate while the battle runs.
    hits_.reserve(256);
}

void Effect_Explosion::OnEnable() {
    cameraTransform = FindTaggedCached(GetScene(), "CameraShake");
    if (!effectSound.empty()) {
        if (ObjectPooler* pooler = ObjectPooler::Instance()) {
            pooler->SpawnFromPool_Audio_Explosion(ObjectTag::OneShot_Audio_Explosion, effectSound,
                                                  0.7f, 0.0f, 0.1f, true);
        }
    }
    shakeDuration = initialShakeDuration;
    timeCounter = 0.0f;
    damagedAlready = false;
    initialPosition = glm::vec3(0.0f);
    // Update stays idle until OnObjectSpawn sets this again, so that call must come after the
    // object is enabled; made earlier, it would be cancelled here.
    activate = false;
}

void Effect_Explosion::OnObjectSpawn(int damage, float radius, bool cameraShake) {
    explosionDamage = damage;
    explosionRadius = radius;
    useCameraShake = cameraShake;
    activate = true;
}

void Effect_Explosion::ShakeCamera(float duration, float magnitude) {
    shakeDuration = duration;
    shakeMagnitude = magnitude;
}

void Effect_Explosion::Update() {
    if (!activate) return;
    float dt = GetScene().GetTime().deltaTime;
    timeCounter += dt;
    if (timeCounter > lifetime) GetObject().SetActive(false);
    if (useCameraShake && cameraTransform) {
        engine::Transform& camera = cameraTransform->GetTransform();
        if (shakeDuration > 0.0f) {
            // Each frame picks a new point around the fixed rest position, not around the last
            // point, so the camera cannot drift away.
            camera.SetLocalPosition(initialPosition +
                                    InsideUnitSphere(GameRandom()) * shakeMagnitude);
            // dampingSpeed shortens the shake: a duration of 0.5 with a speed of 2 lasts 0.25
            // seconds.
            shakeDuration -= dt * dampingSpeed;
        } else {
            shakeDuration = 0.0f;
            camera.SetLocalPosition(initialPosition);
        }
    }
    // Tried again each frame until the sphere meets a collider, after which damagedAlready blocks
    // further damage for this activation.
    if (!damagedAlready) DealDamage();
}

void Effect_Explosion::DealDamage() {
    PhysicsScene* physics = PhysicsScene::Find(GetScene());
    if (!physics) return;
    // Searches all layers and sorts the hits below, because creatures and the barrier take damage
    // in different ways.
    size_t found = physics->OverlapSphere(GetTransform().Position(), explosionRadius,
                                          engine::LayerMask::All(), hits_);
    if (found == 0) return;
    damagedAlready = true;
    GameBattleManager* battle = GameBattleManager::Current();
    for (engine::ColliderId id : hits_) {
        Collider* collider = physics->ColliderOf(id);
        if (!collider) continue;
        int layer = collider->GetObject().layer;
        // The range test comes first because shifting a 32-bit value by a negative amount or by 32
        // or more is undefined. A layer in both masks counts as a creature layer.
        if (layer >= 0 && layer < 32 && (creatureMask_ & (1u << layer))) {
            if (auto* creature = collider->GetComponent<CreatureController>()) {
                creature->GetDamaged(explosionDamage);
            }
        } else if (layer >= 0 && layer < 32 && (barrierMask_ & (1u << layer))) {
            if (battle) battle->GiveDamageToBarrier(explosionDamage);
        }
    }
}

void Effect_Delay::Bind(engine::Binder& b) {
    b.Field("delay", delay);
    b.Field("effect", effect);
    b.Field("timeCounter", timeCounter);
}

void Effect_Delay::OnEnable() {
    timeCounter = 0.0f;
    // The effect must be a different object from this one: switching off its own object would also
    // stop the Update that is to show it later.
    if (effect) effect->SetActive(false);
}

void Effect_Delay::Update() {
    timeCounter += GetScene().GetTime().deltaTime;
    // With a delay of 0.5 the effect appears in the first frame that brings the counter to 0.5 or
    // more.
    if (timeCounter >= delay && effect && !effect->ActiveSelf()) effect->SetActive(true);
}

void Effect_Destroy::Bind(engine::Binder& b) {
    b.Field("lifetime", lifetime);
    b.Field("timeCounter", timeCounter);
}

void Effect_Destroy::OnEnable() {
    timeCounter = 0.0f;
}

void Effect_Destroy::Update() {
    timeCounter += GetScene().GetTime().deltaTime;
    // Despite the class name the object is only deactivated; enabling it again restarts the count
    // from zero.
    if (timeCounter > lifetime) GetObject().SetActive(false);
}

}  // namespace game
