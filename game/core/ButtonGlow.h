#pragma once
// A glow placed under a button to mark it, as the screen base switches it on and off. The
// tutorial's glow (frontend/TutorialGlowButton) is the one the game has; the screen base and the
// automation driver know it only through this.
namespace game {

class ButtonGlow {
public:
    virtual void ActivateDeActivate(bool on) = 0;
    virtual bool IsOn() const = 0;

protected:
    ~ButtonGlow() = default;
};

}  // namespace game
