#include "game/battle/BattleFeedback.h"

#include "engine/core/GameObject.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ShortText.h"
#include "game/battle/UIDisplay.h"
#include "game/core/ObjectPooler.h"
#include "game/presentation/SceneLookup.h"

namespace game {

void BattleFeedback::Start() {
    Subscribe();
}

void BattleFeedback::OnEnable() {
    Subscribe();
}

void BattleFeedback::Subscribe() {
    if (subscribed_) return;
    battle_ = GameBattleManager::Current();
    if (!battle_) return;
    battle_->wallStruckEvent.Subscribe(this, &BattleFeedback::WallStruck);
    battle_->killGoldPaidEvent.Subscribe(this, &BattleFeedback::KillGoldPaid);
    subscribed_ = true;
}

void BattleFeedback::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameBattleManager* battle = GameBattleManager::Current(); battle && battle == battle_) {
        battle->wallStruckEvent.Unsubscribe(this, &BattleFeedback::WallStruck);
        battle->killGoldPaidEvent.Unsubscribe(this, &BattleFeedback::KillGoldPaid);
    }
    battle_ = nullptr;
}

void BattleFeedback::WallStruck() {
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        const char* clip = GameRandom().Value() < 0.5f ? "Stone Impact 1" : "Stone Impact 2";
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio_Creature, clip, 0.5f, 0.0f, 0.4f,
                                    false);
    }
}

void BattleFeedback::KillGoldPaid(glm::vec3 at, int32_t paid) {
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::GameObject* o =
        pooler ? pooler->SpawnFromPool(ObjectTag::UIDisplay, at + glm::vec3(0, 0.3f, 0),
                                       glm::quat(1, 0, 0, 0), 1.0f)
               : nullptr;
    if (auto* text = o ? o->GetComponent<UIDisplay>() : nullptr) {
        ShortText line("+%d G", paid);
        text->Initialize(line.view, {1.0f, 0.6f, 0.0f, 1.0f}, 1.2f);
    }
}

}  // namespace game
