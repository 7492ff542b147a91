/*
 * Finds the music player by its tag and deactivates the whole object, not just its sound.
 */
#include "game/frontend/MusicSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

bool SwitchOffMusic(engine::Scene& scene) {
    engine::GameObject* player = scene.FindWithTag(kMusicPlayerTag);
    if (!player) return false;
    player->SetActive(false);
    return true;
}

}  // namespace game
