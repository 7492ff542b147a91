#pragma once
// Slow blinks of interface pieces that call for attention: every frame the opacity follows the
// ping-pong of (time since the run began x `speed`) with length 1, rising from 0 to 1 and falling
// back, period 2 / `speed` seconds of game time. UICanvas_Flicker fades the canvas group on its
// object (a whole panel); UITextEffect_Flicker fades the text on its object.
#include "engine/core/Component.h"

namespace game {

// The opacity a flicker shows at `time` seconds.
float FlickerAlpha(double time, float speed);

class UICanvas_Flicker : public engine::Component {
public:
    float speed = 1.0f;

    void Bind(engine::Binder& b) override;
    void Update() override;
};

class UITextEffect_Flicker : public engine::Component {
public:
    float speed = 1.0f;

    void Bind(engine::Binder& b) override;
    void Update() override;
};

}  // namespace game
