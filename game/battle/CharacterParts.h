#pragma once
// Small parts of a soldier's character and weapon models.
#include "engine/core/Component.h"
#include "game/presentation/AnimationEventReceiver.h"

namespace game {

class CharacterAI;
class PlayerUnitController;

// On each weapon model: its muzzle point.
class Weapon : public engine::Component {
public:
    engine::GameObject* muzzleTransform = nullptr;
    void Bind(engine::Binder& b) override;
};

// Marks the weapon mount inside a character model.
class CharacterWeaponContainer : public engine::Component {};

// On the character model: passes the clips' events to the unit it belongs to.
class CharacterAnimationEventHelper : public engine::Component, public AnimationEventReceiver {
public:
    void Start() override;
    void OnAnimationEvent(std::string_view functionName) override;

    void Shoot();
    void Reload();
    void ToSearchStateFromAnimator();

private:
    void FindUnit();
    CharacterAI* ai_ = nullptr;
    PlayerUnitController* unit_ = nullptr;
};

}  // namespace game
