/*
 * Runs one use of the airstrike as a coroutine. Initialize reads the stored level's row into the
 * damage and scale fields, plays the jet sound and starts Strike, which waits and then calls
 * DropBomb once per bomb. The bombs are pooled grenade projectiles that take damage and scale from
 * the fields at the moment they are dropped, so both must be set before Strike starts.
 */
#include "game/battle/AirstrikeSkill.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/Effect_Projectile.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/SkillRules.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/presentation/SceneLookup.h"

namespace game {

void AirstrikeSkillManager::Bind(engine::Binder& b) {
    b.Field("airstrikeSkillLevel", airstrikeSkillLevel);
    b.Field("airstrikeNumber", airstrikeNumber);
    b.Field("damage", damage);
    b.Field("scale", scale);
    b.Field("bombsDropped", bombsDropped);
}

void AirstrikeSkillManager::OnDestroy() {
    // Strike resumes into this component, so it must not run on after the component is gone; 0
    // means no routine is held.
    if (routine_) StopRoutine(routine_);
    routine_ = 0;
}

void AirstrikeSkillManager::Initialize() {
    if (!dataManager) dataManager = DataManager::Instance();
    if (!dataManager) return;
    GameBattleManager* battle = GameBattleManager::Current();
    bool tutorial = battle && battle->Tutorials().SkillsUseLentRow();
    airstrikeSkillLevel =
        SkillTableLevel(dataManager->ReadUserData(UserDataType::AirstrikeSkillLevel), tutorial);
    const AirstrikeSkillRow* row = dataManager->airstrikeSkillRows.Find(airstrikeSkillLevel);
    const AirstrikeSkillData* record =
        dataManager->airstrikeSkillDataMapping.Find(airstrikeSkillLevel);
    // Both tables must know the level. Otherwise this returns before the sound and the strike, and
    // no bomb falls.
    if (!row || !record) {
        engine::Log::Error("AirstrikeSkillData has no level \"" + airstrikeSkillLevel + "\"");
        return;
    }
    airstrikeNumber = row->strikeNumber;
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "JetFlying", 1.0f, 0.0f, 0.0f, true);
    }
    damage = row->damagePerShot;
    scale = row->prefabScale;
    engine::Log::Warning(std::to_string(damage));
    engine::Log::Warning(record->prefabScale);
    routine_ = StartRoutine(Strike(airstrikeNumber));
}

engine::Routine AirstrikeSkillManager::Strike(int32_t bombs) {
    float gap = AirstrikeGap(bombs);
    // Bomb i is dropped about 2 + i * gap seconds after the call: with a gap of 0.5, the third one
    // at 3 seconds.
    co_await engine::WaitForSeconds{2.0f};
    for (int32_t i = 0; i < bombs; ++i) {
        DropBomb(i, bombs);
        co_await engine::WaitForSeconds{gap};
    }
}

void AirstrikeSkillManager::DropBomb(int32_t i, int32_t n) {
    // A bomb without a z, or with no pooler to make it, is left out before any random number is
    // drawn.
    auto z = AirstrikeDropZ(i, n);
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!z || !pooler) return;
    engine::Random& random = GameRandom();
    glm::vec3 from(random.Range(-13.0f, 23.0f), 10.5f, -26.0f);
    engine::GameObject* o = pooler->SpawnFromPool(ObjectTag::Effect_GrenadeProjectile, from,
                                                  glm::quat(1, 0, 0, 0), 1.0f);
    auto* projectile = o ? o->GetComponent<Effect_Projectile>() : nullptr;
    if (!projectile) return;
    projectile->Activate({random.Range(min_x, max_x), 0.0f, *z}, 500, 1.0f);
    projectile->InitializeValues(damage, scale, spreadDistance);
    // Counts only the bombs that got a projectile from the pool.
    ++bombsDropped;
}

}  // namespace game
