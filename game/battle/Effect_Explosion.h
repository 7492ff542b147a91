#pragma once
// An explosion: once, in the first frame in which anything lies inside its radius, it damages
// every creature and the wall there; it plays its sound when it appears, can shake the camera,
// and hides itself after its lifetime.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/ColliderId.h"
#include "game/core/ObjectPooler.h"

namespace game {

class Effect_Explosion : public engine::Component, public IPooledObject_ExplosionEffect {
public:
    int32_t explosionDamage = 0;
    float explosionRadius = 0.0f;
    bool useCameraShake = false;
    bool activate = false;
    std::string effectSound;  // clip name
    engine::GameObject* cameraTransform = nullptr;
    float initialShakeDuration = 0.8f;
    float shakeDuration = 0.0f;
    float shakeMagnitude = 0.7f;
    float dampingSpeed = 1.0f;
    glm::vec3 initialPosition{0.0f};
    std::vector<std::string> creatureLayer{"Creature"};
    std::vector<std::string> barrierLayer{"Barrier"};
    float lifetime = 3.0f;
    float timeCounter = 0.0f;
    bool damagedAlready = false;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void OnObjectSpawn(int damage, float radius, bool cameraShake) override;
    void ShakeCamera(float duration, float magnitude);

private:
    void DealDamage();
    std::vector<engine::ColliderId> hits_;
    uint32_t creatureMask_ = 0;
    uint32_t barrierMask_ = 0;
};

// An effect that shows its child effect after a delay.
class Effect_Delay : public engine::Component {
public:
    float delay = 0.0f;
    engine::GameObject* effect = nullptr;
    float timeCounter = 0.0f;

    void Bind(engine::Binder& b) override;
    void OnEnable() override;
    void Update() override;
};

// Hides its own object once it has been shown for its lifetime.
class Effect_Destroy : public engine::Component {
public:
    float lifetime = 1.0f;
    float timeCounter = 0.0f;

    void Bind(engine::Binder& b) override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
