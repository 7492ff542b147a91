/*
 * Turns the battle's events into pooled effects, sounds and floating text, and tints the wall each
 * frame. The event handlers act at once and keep no state, except that WallStruck restarts the
 * clock the flash is computed from. Update works from the wall's present hit points instead: it
 * colours the wall and sheds splinters on a timer, reusing the handler for a blow's splinters.
 * Handlers are attached while the component is active and a battle is found, and Update does
 * nothing once that battle is no longer the current one.
 */
#include "game/battle/BattleFeedback.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ShortText.h"
#include "game/battle/UIDisplay.h"
#include "game/battle/WallDamageRules.h"
#include "game/core/ObjectPooler.h"
#include "game/presentation/SceneLookup.h"

namespace game {
namespace {

// The wall stands from z = -1.2 to its face at z = 0, the horde on the +z side. Splinters and
// flames show on the soldiers' side, where the camera looks from, between the foot and the top
// of the lowest wall, and fly toward the camera (the effects' +z turned to -z).
constexpr float kFaceZ = -1.35f;
constexpr float kLowY = 0.4f;
constexpr float kHighY = 1.15f;
const glm::quat kTowardCamera = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
// How far along the wall (either side of its middle) splinters of a broken wall fly from.
constexpr float kHalfLength = 14.0f;

}  // namespace

void BattleFeedback::Start() {
    Subscribe();
}

void BattleFeedback::OnEnable() {
    Subscribe();
}

void BattleFeedback::Subscribe() {
    // Start and OnEnable both come here. The flag keeps the handlers from being added twice, and a
    // battle not found by the first call can still be found by the second.
    if (subscribed_) return;
    battle_ = GameBattleManager::Current();
    if (!battle_) return;
    battle_->wallStruckEvent.Subscribe(this, &BattleFeedback::WallStruck);
    battle_->wallHitAtEvent.Subscribe(this, &BattleFeedback::WallHitAt);
    battle_->creatureFellEvent.Subscribe(this, &BattleFeedback::CreatureFell);
    battle_->killGoldPaidEvent.Subscribe(this, &BattleFeedback::KillGoldPaid);
    subscribed_ = true;
}

void BattleFeedback::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    // battle_ may point to a battle that is gone, so it is compared with the current one and
    // followed only when the two match.
    if (GameBattleManager* battle = GameBattleManager::Current(); battle && battle == battle_) {
        battle->wallStruckEvent.Unsubscribe(this, &BattleFeedback::WallStruck);
        battle->wallHitAtEvent.Unsubscribe(this, &BattleFeedback::WallHitAt);
        battle->creatureFellEvent.Unsubscribe(this, &BattleFeedback::CreatureFell);
        battle->killGoldPaidEvent.Unsubscribe(this, &BattleFeedback::KillGoldPaid);
    }
    battle_ = nullptr;
}

void BattleFeedback::Update() {
    if (!subscribed_ || GameBattleManager::Current() != battle_) return;
    const float dt = GetScene().GetTime().deltaTime;
    // Stays at -1 until the first blow; WallStruck sets it to 0, and from then on it counts up.
    if (sinceBlow_ >= 0.0f) sinceBlow_ += dt;
    TintWall();
    ShedSplinters(dt);
}

void BattleFeedback::TintWall() {
    engine::GameObject* wall = battle_->Barrier();
    auto* renderer = wall ? wall->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    const BarrierHealth& health = battle_->Wall();
    const float flash = WallFlashLeft(sinceBlow_);
    // All three must hold: a wall back at full hit points keeps its tint until the flash of the
    // last blow has faded.
    const bool whole = WallDamageStage(health.Current(), health.Max()) == 0 &&
                       health.Current() >= health.Max() && flash <= 0.0f;
    if (whole) {
        // An untouched wall keeps no property block, so it draws as it always has.
        if (tinted_) renderer->ClearPropertyBlock();
        tinted_ = false;
        return;
    }
    renderer->GetPropertyBlock().SetVector("_Color",
                                           WallTint(health.Current(), health.Max(), flash));
    tinted_ = true;
}

void BattleFeedback::ShedSplinters(float dt) {
    const BarrierHealth& health = battle_->Wall();
    const float interval = WallSparkInterval(WallDamageStage(health.Current(), health.Max()));
    // An interval of 0 or less means no splinters at this stage. Resetting the timer makes a wall
    // that begins to shed again wait a whole interval first.
    if (interval <= 0.0f || health.Fallen() || battle_->CurrentState() != GameModeState::Campaign) {
        sinceSplinters_ = 0.0f;
        return;
    }
    sinceSplinters_ += dt;
    if (sinceSplinters_ < interval) return;
    // Time beyond the interval is dropped, so a frame sheds at most one burst: with an interval of
    // 2 and 2.03 seconds gathered, the next burst still needs 2 more.
    sinceSplinters_ = 0.0f;
    engine::Random& random = GameRandom();
    const glm::vec3 centre =
        battle_->Barrier() ? battle_->Barrier()->GetTransform().Position() : glm::vec3(0.0f);
    const glm::vec3 at = centre + glm::vec3(random.Range(-kHalfLength, kHalfLength), 0.0f, 0.0f);
    // Gives the splinters alone; the stone sound and the flash belong to WallStruck, which is not
    // called here.
    WallHitAt(at);
    const int32_t stage = WallDamageStage(health.Current(), health.Max());
    // bursts_ moves on only while the wall burns, because && stops before it otherwise. Flames
    // come with the first, third and fifth of those bursts, and so on.
    if (WallBurns(stage) && (bursts_++ % 2) == 0) {
        if (ObjectPooler* pooler = ObjectPooler::Instance()) {
            pooler->SpawnFromPool(ObjectTag::Effect_WallBurn,
                                  glm::vec3(at.x, random.Range(kLowY, kHighY), kFaceZ),
                                  kTowardCamera, 1.0f);
        }
    }
}

void BattleFeedback::WallStruck() {
    // Set before the pooler is looked up, so the wall flashes even when no sound can be played.
    sinceBlow_ = 0.0f;
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        const char* clip = GameRandom().Value() < 0.5f ? "Stone Impact 1" : "Stone Impact 2";
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio_Creature, clip, 0.5f, 0.0f, 0.4f,
                                    false);
    }
}

void BattleFeedback::WallHitAt(glm::vec3 at) {
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler) return;
    // Only the x of the blow is kept. Height and depth come from the constants above, which place
    // the splinters on the side the camera sees.
    const float y = GameRandom().Range(kLowY, kHighY);
    pooler->SpawnFromPool(ObjectTag::Effect_WallHit, glm::vec3(at.x, y, kFaceZ), kTowardCamera,
                          1.0f);
}

void BattleFeedback::CreatureFell(glm::vec3 at) {
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler) return;
    pooler->SpawnFromPool(ObjectTag::Effect_KillBlow, at + glm::vec3(0.0f, 1.0f, 0.0f),
                          glm::quat(1, 0, 0, 0), 1.0f);
    pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio_Creature, killBlowClip, 0.7f, 0.0f, 0.05f,
                                false);
}

void BattleFeedback::KillGoldPaid(glm::vec3 at, int32_t paid) {
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::GameObject* o =
        pooler ? pooler->SpawnFromPool(ObjectTag::UIDisplay, at + glm::vec3(0, 0.3f, 0),
                                       glm::quat(1, 0, 0, 0), 1.0f)
               : nullptr;
    if (auto* text = o ? o->GetComponent<UIDisplay>() : nullptr) {
        // A payment of 15 reads "+15 G". The amount is not tested here; whatever the event carries
        // is shown.
        ShortText line("+%d G", paid);
        text->Initialize(line.view, {1.0f, 0.6f, 0.0f, 1.0f}, 1.2f);
    }
}

}  // namespace game
