#pragma once
// Base of the game's screens, popups, bars and list rows: stock sounds, button switching (which
// the tutorial drives) and the sell-glow pulse of the resource rows. It keeps no game state.
#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace engine {
class Asset;
class GameObject;
class Image;
}  // namespace engine

namespace engine {
class Scene;
}  // namespace engine

namespace game {

// Makes a popup from its template in `scene`; null when there is no template, or (logged,
// naming `what`) when it cannot be made.
engine::GameObject* MakePopupFrom(engine::Scene& scene,
                                  const std::shared_ptr<const engine::Asset>& popup,
                                  std::string_view what);

class UIBase : public engine::Component {
public:
    engine::Image* sellGlowImage = nullptr;  // only the resource rows set it

    void Bind(engine::Binder& b) override;

    // One-shot interface sounds (the OneShot_Audio pool, offset 0, no gap, forced).
    void PlayClickSound();
    void PlayClickCoinSound();
    void PlayIncoming();
    void PlayDestroyThem();
    void PlayICant();
    void PlayICantYet();
    void PlayEquipSound();
    void PlayThankYou();
    void PlayTypingSound();

    // Every button among the screen's active descendants (the screen included).
    void EnableDisableAllButtons(bool isOn);
    static void EnableDisableButton(engine::Button* button, bool isOn);
    // The tutorial glow among the button's children.
    static void ActivateDeActivateButtonGlow(engine::Button* button, bool isOn);

    // Starts the sell-glow pulse (stop a running one first with StopSellGlow).
    void SellGlowAnimate();
    void StopSellGlow();
    bool SellGlowRunning() const;

protected:
    // A screen's button and the handler its click calls.
    template <class Screen>
    struct ButtonHandler {
        engine::Button* button;
        void (Screen::*handler)();
    };
    // Subscribes (on) or unsubscribes the screen's handlers to their buttons' clicks together;
    // a button the template leaves unset is passed over.
    template <class Screen>
    static void ConnectButtons(Screen* screen, std::initializer_list<ButtonHandler<Screen>> buttons,
                               bool on) {
        for (const ButtonHandler<Screen>& b : buttons) {
            if (!b.button) continue;
            if (on)
                b.button->onClick.Subscribe(screen, b.handler);
            else
                b.button->onClick.Unsubscribe(screen, b.handler);
        }
    }

    // Makes a popup from its template over the screen; null when the screen has no such
    // template, or (logged, naming `what`) when it cannot be made.
    engine::GameObject* MakePopup(const std::shared_ptr<const engine::Asset>& popup,
                                  std::string_view what);

    // Children of a row use their own root; screens share the pulse through this handle.
    engine::RoutineId sellGlowRoutine = 0;

private:
    void OneShot(std::string_view clip, float volume);
    engine::Routine SellGlow();
};

}  // namespace game
