/*
 * Runs an ad card's countdown and reports how it ended. Start hooks the two buttons and draws the
 * first state; Update then adds real time and lets Refresh derive the text, the two indicator
 * objects and the close button from the time left. Once the countdown is over, or the card is
 * closed, Update does nothing more. Close ends the card a single time and passes on whether the
 * countdown had finished.
 */
#include "engine/ads/HouseAdCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void HouseAdCard::Bind(Binder& b) {
    b.Field("seconds", seconds);
    b.Field("closeLocked", closeLocked);
    b.Field("closeButton", closeButton);
    b.Field("callToAction", callToAction);
    b.Field("countdownText", countdownText);
    b.Field("waitingObject", waitingObject);
    b.Field("earnedObject", earnedObject);
    b.Field("background", background);
}

void HouseAdCard::Start() {
    if (closeButton) closeButton->onClick.Subscribe(this, &HouseAdCard::Close);
    if (callToAction) callToAction->onClick.Subscribe(this, &HouseAdCard::Click);
    Refresh();
}

void HouseAdCard::OnDestroy() {
    if (closeButton) closeButton->onClick.Unsubscribe(this, &HouseAdCard::Close);
    if (callToAction) callToAction->onClick.Unsubscribe(this, &HouseAdCard::Click);
}

double HouseAdCard::SecondsLeft() const {
    return std::max(0.0, seconds - elapsed_);
}

void HouseAdCard::Update() {
    if (watched_ || closed_) return;
    elapsed_ += GetScene().GetTime().unscaledDeltaTime;
    Refresh();
}

// Latches watched_ once no time is left; Start calls it too, so a card with zero seconds counts as
// watched at once. Seconds are rounded up: 5.0 with 1.2 elapsed leaves 3.8 and shows 4, so 0
// appears only at the end.
void HouseAdCard::Refresh() {
    double left = SecondsLeft();
    if (left <= 0.0) watched_ = true;
    if (countdownText) {
        std::string shown = std::to_string(static_cast<int>(std::ceil(left)));
        if (countdownText->text != shown) countdownText->text = shown;
    }
    // An object is switched only when its state differs from the wanted one, as Refresh runs each
    // frame of the countdown.
    if (waitingObject && waitingObject->ActiveSelf() == watched_)
        waitingObject->SetActive(!watched_);
    if (earnedObject && earnedObject->ActiveSelf() != watched_) earnedObject->SetActive(watched_);
    if (closeButton && closeLocked) closeButton->interactable = watched_;
}

void HouseAdCard::Click() {
    if (onClicked) onClicked();
}

void HouseAdCard::Close() {
    if (closed_) return;
    closed_ = true;
    // The callback may drop the card's last owner: take it first.
    auto closed = std::move(onClosed);
    onClosed = nullptr;
    onClicked = nullptr;
    GetScene().Destroy(&GetObject());
    if (closed) closed(watched_);
}

}  // namespace engine
