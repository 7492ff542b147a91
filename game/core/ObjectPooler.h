#pragma once
// Fixed-size pools of ready-made objects, one per ObjectTag: sound players, effects,
// projectiles, floating texts, engineers, chat rows and a wave's creatures. A spawn takes the
// oldest object of the pool, restarts it and puts it at the back, so a pool of N objects reuses
// each one every N spawns. All sound is played through the sound-player pools.
//
// A pooled object that was destroyed behind the pool's back (with its parent, or with its scene)
// is not handed out: when the spawn reaches its place, a fresh one is made from the pool's
// template in that place, so the pool keeps its size.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "game/core/Enums.h"
#include "game/core/PoolQueue.h"
#include "game/core/Singleton.h"

namespace game {

// Offered by pooled objects that restart themselves on every spawn.
class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void OnObjectSpawn() = 0;
};

// Offered by explosion effects, which take their damage and radius with the spawn.
class IPooledObject_ExplosionEffect {
public:
    virtual ~IPooledObject_ExplosionEffect() = default;
    virtual void OnObjectSpawn(int damage, float radius, bool cameraShake) = 0;
};

// Offered by pooled objects that make what they need ahead (a child object, room for their texts)
// when their pool is filled, so that their first spawn in a wave allocates nothing.
class IPreparedInPool {
public:
    virtual ~IPreparedInPool() = default;
    virtual void PrepareInPool() = 0;
};

// Offered by creatures so that a new creature pool can hand each one its animation phase and
// look (the creature side of the battle fills it in).
class IPooledCreature {
public:
    virtual ~IPooledCreature() = default;
    virtual void OnAddedToPool(float startTime, float timeOffset, int hueShift,
                               float attackPosition) = 0;
};

class ObjectPooler : public Singleton<ObjectPooler> {
public:
    struct Pool {
        ObjectTag tag = ObjectTag::None;
        std::shared_ptr<const engine::Asset> prefab;  // a template
        int32_t size = 0;
        void Bind(engine::Binder& b);
    };

    std::vector<Pool> pools;
    std::map<ObjectTag, PoolQueue> poolDictionary;
    float durationSinceLastAudioPlayed = 0.0f;
    float durationSinceLastAudioPlayed_explosion = 0.0f;
    float durationSinceLastAudioPlayed_gunshot = 0.0f;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;

    engine::GameObject* SpawnFromPool(ObjectTag tag, const glm::vec3& position,
                                      const glm::quat& rotation, float scale);
    engine::GameObject* SpawnFromPoolExplosionEffect(ObjectTag tag, const glm::vec3& position,
                                                     const glm::quat& rotation, float scale,
                                                     float attackRange, int damage,
                                                     bool isCameraShake);
    engine::GameObject* SpawnFromPool_Creature(ObjectTag tag);
    // `attackRange` is the creature table's attack range of this kind.
    void AddPool_Creature(ObjectTag objectTag, const engine::Asset& prefab, int size,
                          engine::GameObject* parent, float attackRange);
    void ClearPool(ObjectTag objectTag);
    void DeactivateAllObjectsInPool();

    engine::GameObject* SpawnFromPool_Audio(ObjectTag tag, std::string_view audioClipName,
                                            float volume, float timeOffset, float minTimePassed,
                                            bool force);
    engine::GameObject* SpawnFromPool_Audio_GunShot(ObjectTag tag, std::string_view audioClipName,
                                                    float volume, float timeOffset,
                                                    float minTimePassed, bool force);
    engine::GameObject* SpawnFromPool_Audio_Explosion(ObjectTag tag, std::string_view audioClipName,
                                                      float volume, float timeOffset,
                                                      float minTimePassed, bool force);

    bool HasPool(ObjectTag tag) const { return poolDictionary.count(tag) != 0; }
    // False when the pool list was rejected at start (a tag listed twice).
    bool PoolsValid() const { return poolsValid_; }

private:
    // What a pool's objects are made from, to make one again in the place of one destroyed.
    struct Source {
        std::shared_ptr<const engine::Asset> prefab;
        engine::Ref<engine::GameObject> parent;  // the pooler itself when empty or gone
        bool creature = false;
        float attackRange = 0.0f;
    };
    engine::GameObject* TakeFront(ObjectTag tag);
    engine::GameObject* MakePooled(const Source& source);
    static void Restart(engine::GameObject& o, const glm::vec3& position, const glm::quat& rotation,
                        float scale);
    enum class Throttle { OneShotOnly, EveryTag };
    engine::GameObject* PlaySound(ObjectTag tag, std::string_view clip, float volume,
                                  float timeOffset, float minTimePassed, bool force, float& timer,
                                  Throttle throttle);
    std::map<ObjectTag, Source> sources_;
    bool poolsValid_ = true;
};

}  // namespace game
