#include "game/presentation/RandomAnimCycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/presentation/CrowdDraw.h"

#if __has_include("game/presentation/Animator.h")
#include "game/presentation/Animator.h"
#define BULWARK_HAS_ANIMATOR 1
#endif

namespace game {

void RandomAnimCycle::Start() {
    offset_ = CrowdRandom().Range(0.0f, 2.0f);
#ifdef BULWARK_HAS_ANIMATOR
    if (auto* animator = GetObject().GetComponentInChildren<Animator>(true)) {
        animator->SetFloat("CycleOffset", offset_);
        return;
    }
#endif
    engine::Log::Warning("RandomAnimCycle on '" + GetObject().Path() +
                         "': no animator among its children");
}

}  // namespace game
