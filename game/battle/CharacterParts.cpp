/*
 * Links a soldier's models to the soldier: animation events arrive at the character model by name
 * and are passed to the CharacterAI or PlayerUnitController found among its parents.
 */
#include "game/battle/CharacterParts.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "game/battle/CharacterAI.h"
#include "game/battle/PlayerUnitController.h"

namespace game {

void Weapon::Bind(engine::Binder& b) {
    b.Field("muzzleTransform", muzzleTransform);
}

void CharacterAnimationEventHelper::FindUnit() {
    // Only a pointer that is still null is looked up. Each handler calls this first, so an event
    // that comes before Start still finds its unit.
    if (!ai_) ai_ = GetObject().GetComponentInParent<CharacterAI>();
    if (!unit_) unit_ = GetObject().GetComponentInParent<PlayerUnitController>();
}

void CharacterAnimationEventHelper::Start() {
    FindUnit();
}

// Events with other names are ignored.
void CharacterAnimationEventHelper::OnAnimationEvent(std::string_view functionName) {
    if (functionName == "Shoot") {
        Shoot();
    } else if (functionName == "Reload") {
        Reload();
    } else if (functionName == "ToSearchStateFromAnimator") {
        ToSearchStateFromAnimator();
    }
}

void CharacterAnimationEventHelper::Shoot() {
    FindUnit();
    if (ai_) ai_->Shoot();
}

void CharacterAnimationEventHelper::Reload() {
    FindUnit();
    if (unit_) unit_->Reload();
}

void CharacterAnimationEventHelper::ToSearchStateFromAnimator() {
    FindUnit();
    if (ai_) ai_->ToSearchStateFromAnimator();
}

}  // namespace game
