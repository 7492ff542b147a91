/*
 * Puts the choice of giving up the running wave to the player: Start wires the two buttons,
 * confirming hands over to GiveUpWave, cancelling sets the time scale again, and either one
 * destroys the popup.
 */
#include "game/battle/ui/ForceEndBattlePopupCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ui/BattlePopups.h"

namespace game {

void ForceEndBattlePopupCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("cancelButton", cancelButton);
    b.Field("confirmButton", confirmButton);
}

void ForceEndBattlePopupCanvas::Start() {
    ConnectButtons<ForceEndBattlePopupCanvas>(
        this,
        {
            {confirmButton, &ForceEndBattlePopupCanvas::ConfirmButton_Clicked},
            {cancelButton, &ForceEndBattlePopupCanvas::CancelButton_Clicked},
        },
        true);
}

void ForceEndBattlePopupCanvas::ConfirmButton_Clicked() {
    // closed_ is shared by both handlers, so the first click decides and a later one on either
    // button does nothing.
    if (closed_) return;
    closed_ = true;
    PlayClickSound();
    GiveUpWave(GetScene());
    GetScene().Destroy(&GetObject());
}

void ForceEndBattlePopupCanvas::CancelButton_Clicked() {
    if (closed_) return;
    closed_ = true;
    PlayClickSound();
    // The game stands still behind the popup, so without this line a cancelled wave would stay
    // frozen.
    GetScene().GetTime().timeScale = ChosenGameSpeed(GetScene());
    GetScene().Destroy(&GetObject());
}

}  // namespace game
