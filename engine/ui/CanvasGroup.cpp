/*
 * Combines the canvas groups on an object and its ancestors into one state, walking from the
 * object up to the root: alphas multiply, so 0.5 under 0.5 gives 0.25, and one false flag turns
 * the result false.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Bind(Binder& b) {
    b.Field("alpha", alpha);
    b.Field("interactable", interactable);
    b.Field("blocksRaycasts", blocksRaycasts);
    b.Field("ignoreParentGroups", ignoreParentGroups);
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    // Walks the components in place: selectables ask this every frame, so it must not allocate.
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            if (GameObject::IsGone(c.get())) continue;
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled group adds nothing and can't end the walk either.
            if (!g || !g->Enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after all components of the object, so the group that ignores its parents still
        // counts, as do others beside it.
        if (stop) break;
    }
    return s;
}

}  // namespace engine
