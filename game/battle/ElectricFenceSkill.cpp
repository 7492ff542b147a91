/*
 * Switches the electric fence on for the duration of the player's skill level and off again
 * afterwards. Initialize puts the fence's state and damage into the battle manager, tells its
 * listeners, starts the sound and the shader value, and leaves a routine waiting to undo the
 * state.
 */
#include "game/battle/ElectricFenceSkill.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "game/battle/GameBattleManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/presentation/GlobalShaderValues.h"

namespace game {

void ElectricFenceSkillManager::Bind(engine::Binder& b) {
    b.Field("duration", duration);
}

void ElectricFenceSkillManager::Initialize() {
    gameBattleManager = GameBattleManager::Current();
    if (!dataManager) dataManager = DataManager::Instance();
    if (!gameBattleManager || !dataManager) return;
    std::string level = dataManager->ReadUserData(UserDataType::ElectricFenceSkillLevel);
    // The level is checked before anything is switched on, so an unknown level leaves the fence as
    // it was.
    const ElectricFenceSkillRow* row = dataManager->electricFenceSkillRows.Find(level);
    if (!row) {
        engine::Log::Error("ElectricFenceSkillData has no level \"" + level + "\"");
        return;
    }
    gameBattleManager->electricFenceActive = true;
    gameBattleManager->electricFenceDamage = row->damagePerSecond;
    // Raised after the flag and the damage are set, so that listeners reading the battle manager
    // find the new values.
    gameBattleManager->ElectricFenceToggleEventInvoke();
    if (ObjectPooler* p = ObjectPooler::Instance())
        p->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Electric_Zap", 1.0f, 0.0f, 0.0f, true);
    duration = static_cast<float>(row->duration);
    SetGlobalShaderFloat("_ElectricFenceActive", 1.0f);
    StartRoutine(TurnOffLater(duration));
}

engine::Routine ElectricFenceSkillManager::TurnOffLater(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // The battle is looked up afresh, because the one that started the fence may be gone after the
    // wait.
    if (GameBattleManager* battle = GameBattleManager::Current()) {
        battle->electricFenceActive = false;
        SetGlobalShaderFloat("_ElectricFenceActive", 0.0f);
        battle->ElectricFenceToggleEventInvoke();
    }
}

}  // namespace game
