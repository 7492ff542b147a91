/*
 * Connects its button in Start and turns a click into a sound followed by PopupSceneTransition to
 * StartWave; with no button bound, Start does nothing.
 */
#include "game/battle/ui/PreBattleCanvas.h"

#include "engine/core/Binder.h"
#include "engine/ui/Button.h"
#include "game/battle/ui/BattlePopups.h"

namespace game {

void PreBattleCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("startButton", startButton);
}

void PreBattleCanvas::Start() {
    if (startButton) startButton->onClick.Subscribe(this, &PreBattleCanvas::StartButton_Clicked);
}

void PreBattleCanvas::StartButton_Clicked() {
    PlayClickSound();
    PopupSceneTransition(SceneState::StartWave);
}

}  // namespace game
