#pragma once
// One card of the house network on screen: a full-screen rewarded or interstitial ad, or a
// banner strip. The card counts its seconds in real time (an ad is watched whatever the game's
// speed); a rewarded card's close button works from the start but pays only once the countdown
// is over, an interstitial's close button waits for it. The network that made the card hears of
// the close and of a press on the card's call to action through the two callbacks.
#include <functional>

#include "engine/core/Component.h"

namespace engine {

class Button;
class Image;
class Text;

class HouseAdCard : public Component {
public:
    double seconds = 5.0;      // the countdown
    bool closeLocked = false;  // the close button waits for the countdown
    Button* closeButton = nullptr;
    Button* callToAction = nullptr;
    Text* countdownText = nullptr;        // whole seconds left
    GameObject* waitingObject = nullptr;  // shown during the countdown
    GameObject* earnedObject = nullptr;   // shown once it is over
    Image* background = nullptr;          // a banner's strip

    std::function<void(bool watched)> onClosed;
    std::function<void()> onClicked;

    void Bind(Binder& b) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The countdown is over.
    bool Watched() const { return watched_; }
    double SecondsLeft() const;
    void Close();

private:
    void Click();
    void Refresh();
    double elapsed_ = 0.0;
    bool watched_ = false;
    bool closed_ = false;
};

}  // namespace engine
