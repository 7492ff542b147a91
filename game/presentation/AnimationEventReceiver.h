#pragma once
// Offered by components that handle the named events of animation clips ("Shoot", "Reload",
// "ToSearchStateFromAnimator", ...). The Animator on the same object calls every receiver with
// each event's function name; a receiver ignores the names it does not know.
#include <string_view>

namespace game {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view functionName) = 0;
};

}  // namespace game
