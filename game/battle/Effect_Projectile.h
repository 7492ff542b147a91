#pragma once
// A thrown or dropped charge (grenade, mortar shell, airstrike bomb): it flies in a straight line
// over the ground to its target point while its height follows a curve, a multiple of the launch
// height, and explodes when its flight clock reaches 0.99.
#include "engine/core/Component.h"
#include "game/presentation/Curve.h"

namespace game {

class Effect_Projectile : public engine::Component {
public:
    glm::vec3 startPos{0.0f};
    float speed = 1.5f;
    Curve sideAnimCurve;
    float timeCounter = 0.0f;
    bool activeState = false;
    float distance = 0.0f;
    glm::vec3 dir{0.0f};
    int32_t damage = 0;
    float scale = 1.0f;
    float spreadDistance = 3.0f;
    float randomHeightRandomScale = 1.0f;

    void Bind(engine::Binder& b) override;
    void OnDisable() override;
    void Update() override;

    void Activate(const glm::vec3& targetPos, int32_t damage_input, float speed_input);
    void InitializeValues(int32_t damageValue, float scaleValue, float spreadDistanceValue);

    // How far a camera may be for the explosion to shake it.
    static constexpr float kShakeDistance = 7.0f;

private:
    void Explode();
};

}  // namespace game
