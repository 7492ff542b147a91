#include "engine/ui/CanvasGroup.h"

#include "engine/core/Binder.h"

namespace engine {

void CanvasGroup::Bind(Binder& b) {
    b.Field("alpha", alpha);
    b.Field("interactable", interactable);
    b.Field("blocksRaycasts", blocksRaycasts);
    b.Field("ignoreParentGroups", ignoreParentGroups);
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        std::vector<CanvasGroup*> groups;
        o->GetComponents(groups);
        bool stop = false;
        for (CanvasGroup* g : groups) {
            if (!g->Enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine
