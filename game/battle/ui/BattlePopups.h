#pragma once
// Small steps the battle's popups share: a scene transition as a button asks for it, the top
// bar's chosen game speed, and a dialogue made from the scene's loaded assets.
#include <string_view>

#include "game/core/Enums.h"

namespace engine {
class Scene;
}

namespace game {

void PopupSceneTransition(SceneState state);
// Whether the scene is still in the wave's end state `state`, which its popup confirms.
bool StillShowingWaveEnd(SceneState state);
// The player gives up the running wave (force end or the pause popup): it is lost as if the
// wall had fallen, and its end does not start the next wave automatically.
void GiveUpWave(engine::Scene& scene);
// The top bar's chosen speed (1 without a top bar).
float ChosenGameSpeed(const engine::Scene& scene);
// Makes the dialogue object the loaded scene assets hold under `name`; false (logged) when
// there is none.
bool MakeSceneDialogue(engine::Scene& scene, std::string_view name);

}  // namespace game
