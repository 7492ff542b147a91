/*
 * The popup's buttons are wired in Start. Continue and give up each close it at most once, through
 * closed_, while settings leaves it standing.
 */
#include "game/battle/ui/PausePopupCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/ui/BattlePopups.h"

namespace game {

void PausePopupCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("confirmButton", confirmButton);
    b.Field("giveUpButton", giveUpButton);
    b.Field("settingsButton", settingsButton);
    b.Field("settingsPopup", settingsPopup, "template");
}

void PausePopupCanvas::Start() {
    ConnectButtons<PausePopupCanvas>(
        this,
        {
            {confirmButton, &PausePopupCanvas::ConfrimButton_Clicked},
            {giveUpButton, &PausePopupCanvas::GiveUpButton_Clicked},
            {settingsButton, &PausePopupCanvas::SettingsButton_Clicked},
        },
        true);
}

void PausePopupCanvas::ConfrimButton_Clicked() {
    // A second press after the popup has begun to close is ignored, so neither closing button can
    // act after the other.
    if (closed_) return;
    closed_ = true;
    PlayClickSound();
    // The speed is looked up afresh instead of being saved when the pause began.
    GetScene().GetTime().timeScale = ChosenGameSpeed(GetScene());
    GetScene().Destroy(&GetObject());
}

void PausePopupCanvas::GiveUpButton_Clicked() {
    if (closed_) return;
    closed_ = true;
    PlayClickSound();
    GiveUpWave(GetScene());
    GetScene().Destroy(&GetObject());
}

void PausePopupCanvas::SettingsButton_Clicked() {
    // closed_ is read but not set, so settings can be opened again.
    if (closed_) return;
    PlayClickSound();
    MakePopup(settingsPopup, "the pause popup");
}

}  // namespace game
