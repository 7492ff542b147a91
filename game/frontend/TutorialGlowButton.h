#pragma once
// The glow that marks the one button the tutorial wants pressed: while on, its image pulses in
// size and opacity; off, the image is hidden and back to how it was found.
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

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void ActivateDeActivate(bool on);
    bool IsOn() const { return on_; }

private:
    engine::Routine Pulse();
    engine::RoutineId animation_ = 0;
    bool on_ = false;
};

}  // namespace game
