#pragma once
// Varies figures placed one by one: when it first becomes active it sets the float parameter
// "CycleOffset" of the animator among its children to a random value in [0, 2], so figures of
// one controller do not move in step.
#include "engine/core/Component.h"

namespace game {

class RandomAnimCycle : public engine::Component {
public:
    void Start() override;
    // The offset it chose (for checks); -1 before it started.
    float ChosenOffset() const { return offset_; }

private:
    float offset_ = -1.0f;
};

}  // namespace game
