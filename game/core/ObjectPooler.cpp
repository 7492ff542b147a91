/*
 * Keeps a ring of ready objects per tag, together with the source each ring was filled from. Start
 * fills the listed pools and AddPool_Creature adds more later, both through MakePooled, which
 * leaves its objects inactive. Each spawn draws from TakeFront and then runs the hooks that suit
 * its kind. poolDictionary and sources_ share their keys and must change together, because
 * TakeFront needs the source to replace a destroyed object. Update advances three timers that
 * PlaySound compares and resets.
 */
#include "game/core/ObjectPooler.h"

#include "engine/core/Audio.h"
#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/core/AddressableManager.h"

namespace game {
namespace {

void CallSpawn(engine::GameObject& o) {
    for (const auto& c : o.Components()) {
        if (auto* p = dynamic_cast<IPooledObject*>(c.get())) p->OnObjectSpawn();
    }
}

engine::GameObject* Make(const engine::Asset& prefab, engine::GameObject* parent) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!catalogue) return nullptr;
    engine::Scene* scene = engine::Scene::Current();
    return engine::InstantiateTemplate(*scene, prefab, parent, *catalogue);
}

}  // namespace

void ObjectPooler::Pool::Bind(engine::Binder& b) {
    b.Field("tag", tag);
    b.Field("prefab", prefab, "template");
    b.Field("size", size);
}

void ObjectPooler::Bind(engine::Binder& b) {
    b.Field("pools", pools);
    b.Field("durationSinceLastAudioPlayed", durationSinceLastAudioPlayed);
    b.Field("durationSinceLastAudioPlayed_explosion", durationSinceLastAudioPlayed_explosion);
    b.Field("durationSinceLastAudioPlayed_gunshot", durationSinceLastAudioPlayed_gunshot);
}

void ObjectPooler::Start() {
    poolDictionary.clear();
    sources_.clear();
    for (const Pool& pool : pools) {
        // The first pool with a tag wins. A later one is skipped and turns PoolsValid() false,
        // while the rest of the list still loads.
        if (poolDictionary.count(pool.tag)) {
            engine::Log::Error("two pools have the tag " + std::string(NameOf(pool.tag)));
            poolsValid_ = false;
            continue;
        }
        Source source{pool.prefab, {}, false, 0.0f};
        PoolQueue queue;
        // Without a template, or when making an object fails, the loop ends early and the pool is
        // stored short or empty. HasPool is then still true, but spawning from an empty pool gives
        // nothing.
        for (int32_t i = 0; pool.prefab && i < pool.size; ++i) {
            engine::GameObject* o = MakePooled(source);
            if (!o) break;
            queue.push_back(o);
        }
        poolDictionary[pool.tag] = std::move(queue);
        sources_[pool.tag] = std::move(source);
    }
}

engine::GameObject* ObjectPooler::MakePooled(const Source& source) {
    if (!source.prefab) return nullptr;
    engine::GameObject* parent = source.parent.Get();
    // Creatures normally hang under the parent given to AddPool_Creature. If that is gone, a
    // replacement goes under the pooler, so it still has a living parent.
    if (!parent || parent->IsDestroyed()) parent = &GetObject();
    engine::GameObject* o = Make(*source.prefab, parent);
    if (!o) return nullptr;
    if (source.creature) {
        engine::Random& random = *engine::Services::Get().random;
        // Drawn once per object, outside the loop, so that all creature components on one object
        // get the same phase and hue.
        float r = random.Range(0.0f, 1.0f);
        auto t = static_cast<float>(GetScene().GetTime().timeSinceLevelLoad);
        int hue = random.Range(-50, 50);
        for (const auto& c : o->Components()) {
            if (auto* p = dynamic_cast<IPooledCreature*>(c.get())) {
                p->OnAddedToPool(t, r, hue, source.attackRange);
            }
        }
    }
    // Runs after OnAddedToPool, so a creature component has its phase, hue and range before it
    // prepares.
    for (const auto& c : o->Components()) {
        if (auto* p = dynamic_cast<IPreparedInPool*>(c.get())) p->PrepareInPool();
    }
    o->SetActive(false);
    return o;
}

void ObjectPooler::Update() {
    float dt = GetScene().GetTime().deltaTime;
    durationSinceLastAudioPlayed += dt;
    durationSinceLastAudioPlayed_explosion += dt;
    durationSinceLastAudioPlayed_gunshot += dt;
}

// The front place moves to the back on every call, whether or not its object is still in use. A
// pool that is too small therefore takes back objects from earlier spawns.
engine::GameObject* ObjectPooler::TakeFront(ObjectTag tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end() || it->second.empty()) {
        engine::Log::Warning("Pool with tag" + std::string(NameOf(tag)) + "doesnt exist");
        return nullptr;
    }
    PoolQueue& queue = it->second;
    if (engine::GameObject* o = queue.Rotate()) return o;
    // The front object was destroyed elsewhere: a fresh one takes its place.
    auto source = sources_.find(tag);
    // Rotate has already moved the dead place to the back, which is where ReplaceBack writes. In a
    // ring of 3 with the head at 0, Rotate sets the head to 1 and ReplaceBack fills (1 + 3 - 1) %
    // 3 = 0, the same place. If nothing can be made, the place stays empty and is tried again on
    // its next turn.
    engine::GameObject* fresh = source != sources_.end() ? MakePooled(source->second) : nullptr;
    if (!fresh) {
        engine::Log::Warning("Pool with tag " + std::string(NameOf(tag)) +
                             ": an object was destroyed and cannot be made again");
        return nullptr;
    }
    queue.ReplaceBack(fresh);
    return fresh;
}

void ObjectPooler::Restart(engine::GameObject& o, const glm::vec3& position,
                           const glm::quat& rotation, float scale) {
    // Switching off first gives an object still active from an earlier spawn a new activation as
    // well. The position, rotation and scale are set before the callers run their spawn hooks, so
    // the hooks can rely on them.
    o.SetActive(false);
    o.SetActive(true);
    o.GetTransform().SetPositionAndRotation(position, rotation);
    o.GetTransform().SetLocalScale(glm::vec3(scale));
}

engine::GameObject* ObjectPooler::SpawnFromPool(ObjectTag tag, const glm::vec3& position,
                                                const glm::quat& rotation, float scale) {
    engine::GameObject* o = TakeFront(tag);
    if (!o) return nullptr;
    Restart(*o, position, rotation, scale);
    CallSpawn(*o);
    return o;
}

engine::GameObject* ObjectPooler::SpawnFromPoolExplosionEffect(ObjectTag tag,
                                                               const glm::vec3& position,
                                                               const glm::quat& rotation,
                                                               float scale, float attackRange,
                                                               int damage, bool isCameraShake) {
    engine::GameObject* o = TakeFront(tag);
    if (!o) return nullptr;
    Restart(*o, position, rotation, scale);
    // Only the explosion hook is called here; a component that offers just IPooledObject hears
    // nothing of this spawn.
    for (const auto& c : o->Components()) {
        if (auto* p = dynamic_cast<IPooledObject_ExplosionEffect*>(c.get())) {
            p->OnObjectSpawn(damage, attackRange, isCameraShake);
        }
    }
    return o;
}

// Neither activates nor places the creature, unlike SpawnFromPool; beyond what the spawn hooks do,
// that is left to the caller.
engine::GameObject* ObjectPooler::SpawnFromPool_Creature(ObjectTag tag) {
    engine::GameObject* o = TakeFront(tag);
    if (o) CallSpawn(*o);
    return o;
}

void ObjectPooler::AddPool_Creature(ObjectTag objectTag, const engine::Asset& prefab, int size,
                                    engine::GameObject* parent, float attackRange) {
    // An existing pool stays as it is, even if the template, size or range differ. ClearPool must
    // come first to replace it.
    if (poolDictionary.count(objectTag)) return;
    engine::Log::Debug("AddPool_Creature: " + std::string(NameOf(objectTag)));
    // The pool keeps its own copy of the template, so later replacements do not depend on how long
    // the caller's asset lives.
    Source source{std::make_shared<const engine::Asset>(prefab), engine::Ref(parent), true,
                  attackRange};
    PoolQueue queue;
    for (int i = 0; i < size; ++i) {
        engine::GameObject* o = MakePooled(source);
        if (!o) break;
        queue.push_back(o);
    }
    poolDictionary[objectTag] = std::move(queue);
    sources_[objectTag] = std::move(source);
}

// Forgets the objects without destroying them, since PoolQueue holds references only. They stay in
// the scene under their parent.
void ObjectPooler::ClearPool(ObjectTag objectTag) {
    poolDictionary.erase(objectTag);
    sources_.erase(objectTag);
}

void ObjectPooler::DeactivateAllObjectsInPool() {
    for (auto& [tag, queue] : poolDictionary) {
        // The iterator skips places whose object is gone, so `o` is never null here. The order of
        // the ring does not change.
        for (engine::GameObject* o : queue) {
            if (o->ActiveSelf()) o->SetActive(false);
        }
    }
}

engine::GameObject* ObjectPooler::PlaySound(ObjectTag tag, std::string_view clip, float volume,
                                            float timeOffset, float minTimePassed, bool force,
                                            float& timer, Throttle throttle) {
    engine::GameObject* o = TakeFront(tag);
    if (!o) return nullptr;
    // Only switched on, not off and on as in Restart, so a player busy with an earlier sound is
    // not restarted before the IsPlaying test.
    o->SetActive(true);
    CallSpawn(*o);
    auto* source = o->GetComponent<engine::AudioSource>();
    // With OneShotOnly just the OneShot_Audio tag waits for the gap; with EveryTag that tag is
    // refused and the others wait. At a timer of 0.05 and a minimum of 0.1, OneShotOnly still lets
    // another tag play, while EveryTag does not.
    bool gapOk = throttle == Throttle::EveryTag
                     ? (tag != ObjectTag::OneShot_Audio && timer >= minTimePassed)
                     : (tag != ObjectTag::OneShot_Audio || timer >= minTimePassed);
    // `force` overrides a player that is still sounding, but not the gap.
    if (source && gapOk && (!source->IsPlaying() || force)) {
        AddressableManager* assets = AddressableManager::Instance();
        source->clip = assets ? assets->GetAudioClip(clip) : nullptr;
        source->SetTime(timeOffset);
        source->volume = volume;
        source->Play();
        // Reset only when a sound starts, so refused requests do not lengthen the wait. The object
        // is returned in either case.
        timer = 0.0f;
    }
    return o;
}

engine::GameObject* ObjectPooler::SpawnFromPool_Audio(ObjectTag tag, std::string_view clip,
                                                      float volume, float timeOffset,
                                                      float minTimePassed, bool force) {
    return PlaySound(tag, clip, volume, timeOffset, minTimePassed, force,
                     durationSinceLastAudioPlayed, Throttle::OneShotOnly);
}

engine::GameObject* ObjectPooler::SpawnFromPool_Audio_GunShot(ObjectTag tag, std::string_view clip,
                                                              float volume, float timeOffset,
                                                              float minTimePassed, bool force) {
    // Gunshots have a timer of their own, so a burst of them does not hold back other one-shots.
    return PlaySound(tag, clip, volume, timeOffset, minTimePassed, force,
                     durationSinceLastAudioPlayed_gunshot, Throttle::OneShotOnly);
}

engine::GameObject* ObjectPooler::SpawnFromPool_Audio_Explosion(ObjectTag tag,
                                                                std::string_view clip, float volume,
                                                                float timeOffset,
                                                                float minTimePassed, bool force) {
    return PlaySound(tag, clip, volume, timeOffset, minTimePassed, force,
                     durationSinceLastAudioPlayed_explosion, Throttle::EveryTag);
}

}  // namespace game
