#pragma once
// The glow that marks the one button the tutorial wants pressed. While on, its image pulses:
// the opacity ping-pongs between 0 and 0.8 and the glow shrinks as it brightens (twice its size
// when invisible, 1.2 times at its brightest). Off, the image is fully transparent at once.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

class TutorialGlowButton : public engine::Component {
public:
    engine::Image* image = nullptr;  // none: the image on the same object
    glm::vec4 originalColor{1.0f};
    glm::vec3 startScale{1.0f};
    float speed = 1.0f;

    // One swing of the opacity, in units of the pulse clock.
    static constexpr float kPingPongLength = 0.8f;

    void Bind(engine::Binder& b) override;
    // Remembers the image's colour and the object's scale, and hides the image.
    void Awake() override;
    // On: restarts the pulse from transparency 0. Off: stops it and hides the image (the scale
    // stays where it was).
    void ActivateDeActivate(bool on);
    bool IsOn() const { return on_; }

    // The pulse's opacity after `t` units of the pulse clock.
    static float AlphaAt(float t);

private:
    engine::Routine Pulse();
    engine::RoutineId animation_ = 0;
    bool on_ = false;
};

}  // namespace game
