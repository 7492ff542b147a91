/*
 * Picks one random offset at start and hands it to an animator below the object. The offset is
 * stored first, so ChosenOffset is valid even when no animator is found.
 */
#include "game/presentation/RandomAnimCycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/presentation/Animator.h"
#include "game/presentation/CrowdDraw.h"

namespace game {

void RandomAnimCycle::Start() {
    offset_ = CrowdRandom().Range(0.0f, 2.0f);
    if (auto* animator = GetObject().GetComponentInChildren<Animator>(true)) {
        animator->SetFloat("CycleOffset", offset_);
        return;
    }
    engine::Log::Warning("RandomAnimCycle on '" + GetObject().Path() +
                         "': no animator among its children");
}

}  // namespace game
