/*
 * Runs the mortar barrage: one object per mortar, each dropping shells beyond the wall for a set
 * time. The manager picks a level, finds its row in the mortar table and creates as many
 * MortarSpawn objects as the row says. Each spawn reads the same row by that level, then fires
 * from its own routine, taking shells from the object pool. A spawn that has used up its duration
 * stays idle in the scene until the wave-end event clears it.
 */
#include "game/battle/MortarSkill.h"

#include <limits>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/Effect_Projectile.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/SkillRules.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/presentation/SceneLookup.h"

namespace game {
namespace {

// Without a live battle manager this is false, so the stored skill level is looked up with the
// tutorial flag off.
bool TutorialInBattleStep() {
    GameBattleManager* battle = GameBattleManager::Current();
    return battle && battle->Tutorials().SkillsUseLentRow();
}

}  // namespace

void MortarSkillManager::Bind(engine::Binder& b) {
    b.Field("mortarSkillLevel", mortarSkillLevel);
    b.Field("mortarNumber", mortarNumber);
}

void MortarSkillManager::Initialize() {
    if (!dataManager) dataManager = DataManager::Instance();
    if (!dataManager) return;
    mortarSkillLevel = SkillTableLevel(dataManager->ReadUserData(UserDataType::MortarSkillLevel),
                                       TutorialInBattleStep());
    const MortarSkillRow* row = dataManager->mortarSkillRows.Find(mortarSkillLevel);
    if (!row) {
        engine::Log::Error("MortarSkillData has no level \"" + mortarSkillLevel + "\"");
        return;
    }
    mortarNumber = row->mortarNumber;
    for (int32_t i = 0; i < mortarNumber; ++i) {
        engine::GameObject* o = GetScene().CreateObject("MortarSpawn");
        o->AddComponent<MortarSpawn>()->Initialize(mortarSkillLevel);
    }
}

void MortarSpawn::Bind(engine::Binder& b) {
    b.Field("duration", duration);
    b.Field("cooldownPerShot", cooldownPerShot);
    b.Field("timeCounter", timeCounter);
    b.Field("initialTimeOffset", initialTimeOffset);
    b.Field("scale", scale);
    b.Field("damage", damage);
    b.Field("spreadDistance", spreadDistance);
    b.Field("shellsFired", shellsFired);
}

// Subscribes before the row lookup, so a spawn whose level is missing never fires but is still
// removed at wave end.
bool MortarSpawn::Initialize(const std::string& level) {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->waveEndEvent.Subscribe(this, &MortarSpawn::Clear);
        subscribed_ = true;
    }
    DataManager* data = DataManager::Instance();
    const MortarSkillRow* row = data ? data->mortarSkillRows.Find(level) : nullptr;
    if (!row) {
        engine::Log::Error("MortarSkillData has no level \"" + level + "\"");
        return false;
    }
    duration = row->duration;
    cooldownPerShot = row->cooldownPerShot;
    damage = row->damagePerShot;
    scale = row->prefabScale;
    // A random delay of up to one cooldown keeps the mortars from firing in step.
    initialTimeOffset = GameRandom().Range(0.0f, cooldownPerShot);
    routine_ = StartRoutine(Fire());
    return true;
}

engine::Routine MortarSpawn::Fire() {
    co_await engine::WaitForSeconds{initialTimeOffset};
    // Minus infinity makes the first check pass, so a shell goes out as soon as the initial delay
    // ends. That delay does not count towards duration.
    float lastShot = -std::numeric_limits<float>::infinity();
    while (timeCounter < duration) {
        // Checked once per frame, so the gap rounds up to a whole frame: with a cooldown of 1.0
        // and frames of 0.3, shells leave at 0, 1.2 and 2.4. A shot that finds no projectile still
        // uses up its cooldown.
        if (timeCounter - lastShot > cooldownPerShot) {
            FireShell();
            lastShot = timeCounter;
        }
        timeCounter += GetScene().GetTime().deltaTime;
        co_await engine::NextFrame{};
    }
}

void MortarSpawn::FireShell() {
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler) return;
    engine::Random& random = GameRandom();
    // Starts high behind the wall (negative z); the target below is at ground level on the
    // creatures' side, with its x drawn separately, so shells cross at varying angles.
    glm::vec3 from(random.Range(-13.0f, 23.0f), 10.5f, -26.0f);
    engine::GameObject* o = pooler->SpawnFromPool(ObjectTag::Effect_GrenadeProjectile, from,
                                                  glm::quat(1, 0, 0, 0), 1.0f);
    auto* projectile = o ? o->GetComponent<Effect_Projectile>() : nullptr;
    if (!projectile) return;
    float x1 = random.Range(-13.0f, 23.0f);
    auto z1 = static_cast<float>(random.Range(6, 30));
    projectile->Activate({x1, 0.0f, z1}, 500, 1.0f);
    projectile->InitializeValues(damage, scale, spreadDistance);
    pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Mortar_Launch", 0.6f, 0.0f, 0.0f, false);
    ++shellsFired;
}

void MortarSpawn::Clear() {
    // Dropping the flag first keeps OnDestroy from unsubscribing a second time.
    if (subscribed_) {
        subscribed_ = false;
        if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
            scenes->waveEndEvent.Unsubscribe(this, &MortarSpawn::Clear);
        }
    }
    if (routine_) StopRoutine(routine_);
    routine_ = 0;
    GetScene().Destroy(&GetObject());
}

// Covers a spawn destroyed without Clear, such as with its scene, so the event keeps no handler to
// a dead object.
void MortarSpawn::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveEndEvent.Unsubscribe(this, &MortarSpawn::Clear);
    }
}

}  // namespace game
