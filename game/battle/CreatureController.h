#pragma once
// A creature's statistics and what happens to it when hit: blood, its health bar and its death
// cry. The spawn routine sets the statistics from the creature table (first spawn) and the hit
// points (every spawn); soldiers and explosions call GetDamaged.
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Singleton.h"

namespace game {

class UICreatureDisplay;

// Death cries of a creature kind: clip names with one volume each.
struct CreatureAudioSet {
    std::vector<std::string> audioClips;
    std::vector<float> volume;
    void Bind(engine::Binder& b);
};

class CreatureController : public engine::Component, public IPreparedInPool {
public:
    int32_t maxHp = 0;
    int32_t hp = 100;
    int32_t speed = 1;
    int32_t damage = 0;
    int32_t exp = 0;
    int32_t gold = 0;
    int32_t gem = 0;
    std::string displayName;
    std::string difficulty;
    std::string attackRange;
    AIType aiType = AIType::Melee;
    bool spawnedOnce = false;
    CreatureAudioSet audioSet;
    ObjectTag hitEffectObjectTag = ObjectTag::Effect_Blood;
    ObjectTag hitEffectDecalObjectTag = ObjectTag::Effect_BloodDecal;
    float bloodScale = 1.0f;
    float bloodDecalScale = 1.0f;
    glm::vec3 bloodPosOffset{0.0f};
    bool isDead = false;
    engine::GameObject* uiDisplayObj = nullptr;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // A pool being filled makes the creature's shadow now, so that a wave's spawns make nothing.
    void PrepareInPool() override { MakeShadow(); }

    void SetMaxHp(int32_t v) { maxHp = v; }
    void SetHp(int32_t v) { hp = v; }
    int32_t GetHP() const { return hp; }
    void SetSpeed(int32_t v) { speed = v; }
    int32_t GetSpeed() const { return speed; }
    void SetDamage(int32_t v) { damage = v; }
    int32_t GetDamage() const { return damage; }
    void SetExp(int32_t v) { exp = v; }
    int32_t GetExp() const { return exp; }
    void SetGold(int32_t v) { gold = v; }
    int32_t GetGold() const { return gold; }
    void SetGem(int32_t v) { gem = v; }
    int32_t GetGem() const { return gem; }
    void SetDisplayName(std::string v) { displayName = std::move(v); }
    void SetDifficulty(std::string v) { difficulty = std::move(v); }
    void SetAttackRange(std::string v);
    // The attack range as a number (0 when the text is not one).
    float GetAttackRange() const { return attackRangeValue_; }
    // False (and the type unchanged) when the text is not an AIType name.
    bool SetAIStype(std::string_view typeName);
    AIType GetAIType() const { return aiType; }
    bool GetSpawnedOnce() const { return spawnedOnce; }
    void SetSpawnedOnce(bool v) { spawnedOnce = v; }

    void GetDamaged(int32_t damageTaken);
    void ActivateUICreatureDisplay();
    void UpdateCreatureHealthBar();
    void DeActivateUICreatureDisplay();
    void PlayAudio();
    void WaveEnd();

private:
    // The shadow under the creature, made once: when its pool is filled, or at its first start
    // for a creature made outside a pool.
    void MakeShadow();

    UICreatureDisplay* display_ = nullptr;
    engine::Ref<engine::GameObject> displayRef_;
    float attackRangeValue_ = 0.0f;
    bool subscribed_ = false;
    bool shadowMade_ = false;
};

}  // namespace game
