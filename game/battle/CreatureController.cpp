/*
 * Keeps a creature's stats and hit points and presents them through pooled effects, sounds and a
 * display. GetDamaged lowers hp but does not change state; CreatureAI reads hp in its own update,
 * and on death calls back here to release the display and play a sound. Start subscribes to the
 * end of the wave, which destroys the creature, and OnDisable withdraws the subscription.
 */
#include "game/battle/CreatureController.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/UIDisplay.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/TableValues.h"
#include "game/presentation/SceneLookup.h"

namespace game {

void CreatureAudioSet::Bind(engine::Binder& b) {
    b.Field("audioClips", audioClips);
    b.Field("volume", volume);
}

void CreatureController::Bind(engine::Binder& b) {
    b.Field("maxHp", maxHp);
    b.Field("hp", hp);
    b.Field("speed", speed);
    b.Field("damage", damage);
    b.Field("exp", exp);
    b.Field("gold", gold);
    b.Field("gem", gem);
    b.Field("displayName", displayName);
    b.Field("difficulty", difficulty);
    b.Field("attackRange", attackRange);
    b.Field("aiType", aiType);
    b.Field("spawnedOnce", spawnedOnce);
    b.Field("audioSet", audioSet);
    b.Field("hitEffectObjectTag", hitEffectObjectTag);
    b.Field("hitEffectDecalObjectTag", hitEffectDecalObjectTag);
    b.Field("bloodScale", bloodScale);
    b.Field("bloodDecalScale", bloodDecalScale);
    b.Field("bloodPosOffset", bloodPosOffset);
    b.Field("isDead", isDead);
    b.Field("uiDisplayObj", uiDisplayObj);
}

void CreatureController::Awake() {
    // Bind fills only the text of the range; this derives the number from it. The parameter is
    // taken by value, so passing the field itself is fine.
    SetAttackRange(attackRange);
}

void CreatureController::MakeShadow() {
    if (shadowMade_) return;
    // Set before the loading, so a failed attempt is not repeated.
    shadowMade_ = true;
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!catalogue) return;
    auto shadow = catalogue->LoadByPath(ResourceFilePath::ShadowPrefabPath, "template");
    if (!shadow) return;
    if (engine::GameObject* o =
            engine::InstantiateTemplate(GetScene(), *shadow, &GetObject(), *catalogue)) {
        o->GetTransform().SetLocalScale(glm::vec3(1.0f));
        o->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
}

void CreatureController::Start() {
    MakeShadow();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->waveEndEvent.Subscribe(this, &CreatureController::WaveEnd);
        subscribed_ = true;
    }
}

void CreatureController::OnDisable() {
    // Skips creatures disabled before Start subscribed them.
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveEndEvent.Unsubscribe(this, &CreatureController::WaveEnd);
    }
}

void CreatureController::SetAttackRange(std::string v) {
    attackRange = std::move(v);
    // Text that does not parse as a number counts as 0.
    attackRangeValue_ = ParseTableNumber(attackRange).value_or(0.0f);
}

// An unknown name is logged and leaves aiType as it was.
bool CreatureController::SetAIStype(std::string_view typeName) {
    auto parsed = ParseEnum<AIType>(typeName);
    if (!parsed) {
        engine::Log::Error(GetObject().name + ": \"" + std::string(typeName) +
                           "\" is not an attack type");
        return false;
    }
    aiType = *parsed;
    return true;
}

// hp is not clamped: 30 less 50 leaves -20, so test for death with hp <= 0, not == 0. Blood and
// decal are spawned for dead creatures too.
void CreatureController::GetDamaged(int32_t damageTaken) {
    // A living creature hurt is a wave still being fought (a body hit is not).
    if (hp > 0 && damageTaken > 0) {
        // Checked before the subtraction, so the killing blow still counts as a hurt.
        if (GameBattleManager* battle = GameBattleManager::Current()) battle->NoteCreatureHurt();
    }
    hp -= damageTaken;
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler) return;
    glm::vec3 here = GetTransform().Position();
    pooler->SpawnFromPool(hitEffectObjectTag, here + bloodPosOffset, glm::quat(1, 0, 0, 0),
                          bloodScale);
    engine::Random& random = GameRandom();
    // The small random height keeps overlapping decals from sharing one plane, where they would
    // flicker.
    glm::vec3 decalAt = here + glm::vec3(0.0f, random.Range(0.0f, 0.05f), 0.0f);
    glm::quat heading =
        glm::angleAxis(glm::radians(random.Range(0.0f, 360.0f)), glm::vec3(0, 1, 0));
    pooler->SpawnFromPool(hitEffectDecalObjectTag, decalAt, heading, bloodDecalScale);
}

void CreatureController::ActivateUICreatureDisplay() {
    // A live display is kept, so repeated calls do not take another from the pool. The pointer
    // counts only while displayRef_ still holds its object, which is why the two are tested
    // together throughout.
    if (display_ && displayRef_) return;
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler) return;
    engine::GameObject* o = pooler->SpawnFromPool(
        ObjectTag::UICreatureDisplay, GetTransform().Position(), glm::quat(1, 0, 0, 0), 1.0f);
    if (!o) return;
    o->SetActive(true);
    display_ = o->GetComponent<UICreatureDisplay>();
    if (!display_) return;
    displayRef_.Reset(o);
    uiDisplayObj = o;
    display_->SetTarget(&GetObject());
    display_->Initialize(difficulty, displayName);
}

void CreatureController::UpdateCreatureHealthBar() {
    if (display_ && displayRef_) display_->UpdateHPBar(maxHp, hp);
}

// Lets go of the display after switching it off, so a later health update cannot touch one the
// pool may have given to another creature.
void CreatureController::DeActivateUICreatureDisplay() {
    if (display_ && displayRef_) display_->DeActivate();
    display_ = nullptr;
    displayRef_.Reset(nullptr);
    uiDisplayObj = nullptr;
}

void CreatureController::PlayAudio() {
    if (audioSet.audioClips.empty()) return;
    engine::Random& random = GameRandom();
    int i = random.Range(0, static_cast<int>(audioSet.audioClips.size()));
    // Volumes match clips by index, and a clip without one plays at full volume: with three clips
    // and two volumes, the third uses 1.0.
    float volume = static_cast<size_t>(i) < audioSet.volume.size() ? audioSet.volume[i] : 1.0f;
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio_Creature, audioSet.audioClips[i],
                                    volume, 0.0f, 0.1f, false);
    }
}

// The display came from the pool, so it is only deactivated, while the creature itself is
// destroyed. References are cleared first, so nothing called on the creature afterwards reaches
// the display.
void CreatureController::WaveEnd() {
    if (display_ && displayRef_) display_->GetObject().SetActive(false);
    display_ = nullptr;
    displayRef_.Reset(nullptr);
    uiDisplayObj = nullptr;
    GetScene().Destroy(&GetObject());
}

}  // namespace game
