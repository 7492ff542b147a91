#pragma once
// Fades and gates a subtree: alpha multiplies every graphic below; interactable off makes every
// selectable below non-interactable; blocksRaycasts off lets touches pass through the subtree.
// `ignoreParentGroups` stops the effect of groups further up.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Bind(Binder& b) override;
};

// What the groups above an object (and on it) add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
