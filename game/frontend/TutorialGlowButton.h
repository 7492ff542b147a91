#pragma once
// The glow that marks the one button the tutorial wants pressed. While on, its image pulses:
// the opacity ping-pongs between 0 and 0.8 and the glow shrinks as it brightens (twice its size
// when invisible, 1.2 times at its brightest). Off, the image is fully transparent at once.
//
// A glow that fits its button (`fitToButton`) takes the button's shape, whether the button is a
// square skill or a wide bar: at its brightest it covers the button and `margin` canvas units
// on every side (at rest, unscaled, that rectangle divided by the brightest scale), and as it
// fades it grows away from the button and comes back onto it. Its picture is a frame drawn
// nine-sliced: with `sliceBorder` set (image pixels on every side) the frame's corners and edges
// keep their thickness and only its middle stretches, so the bright edge reads as clearly on a wide
// button as on a square one.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/core/ButtonGlow.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

class TutorialGlowButton : public engine::Component, public ButtonGlow {
public:
    engine::Image* image = nullptr;  // none: the image on the same object
    glm::vec4 originalColor{1.0f};
    glm::vec3 startScale{1.0f};
    float speed = 1.0f;
    bool fitToButton = false;
    float margin = 0.0f;       // canvas units around the button at the brightest, when fitting
    float sliceBorder = 0.0f;  // image pixels; 0 draws the picture as it is
    // The pulse's opacity now (0 while off). Written by the pulse; screen scripts read it to
    // take a still at the glow's brightest.
    float brightness = 0.0f;

    // One swing of the opacity, in units of the pulse clock.
    static constexpr float kPingPongLength = 0.8f;
    // The glow's scale at its brightest, times its start scale.
    static constexpr float kBrightestScale = 2.0f - kPingPongLength;

    void Bind(engine::Binder& b) override;
    // Fits the button, slices the picture, remembers the image's colour and the object's scale,
    // and hides the image.
    void Awake() override;
    // On: restarts the pulse from transparency 0. Off: stops it and hides the image (the scale
    // stays where it was).
    void ActivateDeActivate(bool on) override;
    bool IsOn() const override { return on_; }

    // The pulse's opacity after `t` units of the pulse clock.
    static float AlphaAt(float t);
    // A copy of the picture with a nine-slice border on every side (at most half the picture);
    // null without a picture.
    static std::shared_ptr<const engine::Sprite> Sliced(const engine::Sprite* picture,
                                                        float border);

private:
    void FitToButton();
    void SlicePicture();
    engine::Routine Pulse();
    engine::RoutineId animation_ = 0;
    bool on_ = false;
};

}  // namespace game
