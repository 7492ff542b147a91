/*
 * Runs a battle scene from its making to the banking of a wave's gold. Start makes the screens,
 * soldiers and wall and subscribes to the scene manager's wave events; those events set the state,
 * and Update compares it with the previous frame's to start spawning or rebuild the wall. Kills
 * and wall damage come in through public methods, which ask the scene manager for the victory or
 * defeat transition. Gold earned in a wave is kept here, apart from the purse, until WaveEnd banks
 * it together with any reward owed.
 */
#include "game/battle/GameBattleManager.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/CharacterAI.h"
#include "game/battle/DetectionManager.h"
#include "game/battle/Engineer.h"
#include "game/battle/PlayerUnitController.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/presentation/SceneLookup.h"

namespace game {
namespace {

// Every active object under `root` at any depth, parents before children, without the root.
void CollectActive(engine::GameObject* root, std::vector<engine::GameObject*>& out) {
    out.clear();
    if (!root) return;
    // Children are pushed in reverse so that the first one is popped first. A root with children A
    // (holding B) and C gives A, B, C. This order matters, because a soldier's slot number is an
    // index into the list.
    std::vector<engine::GameObject*> stack(root->Children().rbegin(), root->Children().rend());
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        // An inactive object is skipped with everything under it.
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        out.push_back(o);
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
            stack.push_back(*it);
    }
}

}  // namespace

// Gives null for a manager or object already marked as destroyed, even while the reference still
// resolves, so callers must check the result.
GameBattleManager* GameBattleManager::Current() {
    GameBattleManager* live = m_Instance.Get();
    if (live && !live->IsDestroyed() && !live->GetObject().IsDestroyed()) return live;
    return nullptr;
}

void GameBattleManager::Bind(engine::Binder& b) {
    b.Field("autoMode", autoMode);
    b.Field("isSkillAuto", isSkillAuto);
    b.Field("wonPreviousBattle", wonPreviousBattle);
    b.Field("battleEndVictoryPopup", battleEndVictoryPopup, "template");
    b.Field("battleEndDefeatPopup", battleEndDefeatPopup, "template");
    b.Field("environment", environment, "template");
    b.Field("environment_current", environment_current);
    b.Field("topUI", topUI, "template");
    b.Field("topUI_current", topUI_current);
    b.Field("bottomUI", bottomUI, "template");
    b.Field("bottomUI_current", bottomUI_current);
    b.Field("rewardHire", rewardHire, "template");
    b.Field("rewardHire_current", rewardHire_current);
    b.Field("equipmentWindow", equipmentWindow, "template");
    b.Field("equipmentWindow_current", equipmentWindow_current);
    b.Field("detectionManager", detectionManager);
    b.Field("electricFenceActive", electricFenceActive);
    b.Field("electricFenceDamage", electricFenceDamage);
    b.Field("quickWeaponIndex", quickWeaponIndex);
    b.Field("startGold", startGold);
    b.Field("goldGained", goldGained);
    b.Field("currentState", currentState);
    b.Field("creatureNumber", creatureNumber);
    b.Field("unitPrefab", unitPrefab, "template");
    b.Field("playerSpawnPointsRoot", playerSpawnPointsRoot);
    b.Field("playerSpawnPoints", playerSpawnPoints);
    b.Field("playerUnits", playerUnits);
    b.Field("engineerTargetPointsRoot", engineerTargetPointsRoot);
    b.Field("engineerTargetPoints", engineerTargetPoints);
    b.Field("barrierSpawnTransform", barrierSpawnTransform);
    b.Field("barrier", barrier);
    b.Field("creatureSpawnCenterPoint", creatureSpawnCenterPoint);
    b.Field("creatureSpawnPoints", creatureSpawnPoints);
    b.Field("movementGrp_Slow", movementGrp_Slow);
    b.Field("movementGrp_Normal", movementGrp_Normal);
    b.Field("movementGrp_Fast", movementGrp_Fast);
    b.Field("movementGrp_VeryFast", movementGrp_VeryFast);
    b.Field("stoppedGrp", stoppedGrp);
    b.Field("creatureGrpRoot", creatureGrpRoot);
    b.Field("spawnWaitingGrp", spawnWaitingGrp);
    b.Field("creatureList", creatureList);
    b.Field("grenadeAudioClips", grenadeAudioClips);
    wall_.Bind(b);
    b.Field("previousState", previousState);
    b.Field("targetPointIndex", targetPointIndex);
    b.Field("levelOnePoolSize", levelOnePoolSize);
    b.Field("proceduralPoolSize", proceduralPoolSize);
}

void GameBattleManager::Awake() {
    m_Instance.Reset(this);
}

// Returns null when the template or the asset catalogue is missing; the screens and popups made
// through it are optional for that reason.
engine::GameObject* GameBattleManager::Make(const AssetPtr& asset, engine::GameObject* parent) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!asset || !catalogue) return nullptr;
    return engine::InstantiateTemplate(GetScene(), *asset, parent, *catalogue);
}

void GameBattleManager::Start() {
    dataManager = DataManager::Instance();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->waveStartEvent.Subscribe(this, &GameBattleManager::WaveStart);
        scenes->waveEndVictoryEvent.Subscribe(this, &GameBattleManager::Victory);
        scenes->waveEndDefeatedEvent.Subscribe(this, &GameBattleManager::Defeated);
        scenes->waveEndEvent.Subscribe(this, &GameBattleManager::WaveEnd);
        subscribed_ = true;
    }
    // Must come before the tutorial steps below, because TopBar only has something to return once
    // the screens are made.
    InitializeBattle();

    tutorial_ = GetScene().FindObjectOfType<BattleTutorial>(true);
    // The tutorial is held through an interface pointer, which cannot tell when its component is
    // gone. The owner reference beside it can, and Tutorial tests that before handing the pointer
    // out.
    tutorialOwner_.Reset(dynamic_cast<engine::Component*>(tutorial_));
    if (dataManager) {
        storedTutorial_ =
            static_cast<TutorialState>(dataManager->ReadUserDataInt(UserDataType::TutorialIndex)
                                           .value_or(static_cast<int32_t>(TutorialState::None)));
    }
    const TutorialPolicy tutorials = Tutorials();
    if (tutorials.LocksTopBarOnEntering()) {
        if (BattleTopBar* bar = TopBar()) bar->OnTutorialBattleEnter();
    }
    if (auto next = tutorials.StepOnEntering()) {
        if (BattleTutorial* tutorial = Tutorial()) tutorial->SetStateTransition(*next);
    } else if (tutorials.GreetsOnEntering()) {
        AddressableManager* assets = AddressableManager::Instance();
        auto dialogue =
            assets ? assets->GetSceneAsset(NameOf(DialogueType::Dialogue_DefenceWall_01)) : nullptr;
        if (dialogue) Make(dialogue, nullptr);
    }
}

// A live tutorial knows its own step; the stored step read from the user data stands in only when
// there is none.
TutorialState GameBattleManager::CurrentTutorialState() const {
    BattleTutorial* tutorial = Tutorial();
    return tutorial ? tutorial->CurrentTutorialState() : storedTutorial_;
}

BattleTutorial* GameBattleManager::Tutorial() const {
    return tutorialOwner_ ? tutorial_ : nullptr;
}

// Drops the plain pointer once the component behind it is gone, so callers get null instead of a
// dangling pointer. TopBar works the same way.
BattleSkillBar* GameBattleManager::SkillBar() {
    if (!skillBarOwner_) inBattleMenuCanvas = nullptr;
    return inBattleMenuCanvas;
}

BattleTopBar* GameBattleManager::TopBar() {
    if (!topBarOwner_) topBar_ = nullptr;
    return topBar_;
}

void GameBattleManager::OnEnable() {
    balanceForward_.Start();
}

void GameBattleManager::OnDisable() {
    balanceForward_.Stop();
    // Keeps a manager disabled before its Start, or disabled twice, from removing subscriptions it
    // does not have.
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveStartEvent.Unsubscribe(this, &GameBattleManager::WaveStart);
        scenes->waveEndVictoryEvent.Unsubscribe(this, &GameBattleManager::Victory);
        scenes->waveEndDefeatedEvent.Unsubscribe(this, &GameBattleManager::Defeated);
        scenes->waveEndEvent.Unsubscribe(this, &GameBattleManager::WaveEnd);
    }
}

void GameBattleManager::OnDestroy() {
    // The two bars and the hire screen are made without a parent, so they would outlive this
    // object if they were not destroyed here. The references skip any that are already gone.
    for (engine::Ref<engine::GameObject>* made :
         {&environmentRef_, &topUIRef_, &bottomUIRef_, &rewardHireRef_}) {
        if (engine::GameObject* o = made->Get()) GetScene().Destroy(o);
    }
    // Cleared only while it still points here, since another manager's Awake may have put itself
    // in place already.
    if (m_Instance.Get() == this) m_Instance.Reset(nullptr);
}

// The order matters: MakeUnit takes positions from the points CollectPoints gathers, and
// UpdateBarrier writes the wall's numbers into the skill bar MakeScreens finds.
void GameBattleManager::InitializeBattle() {
    MakeScreens();
    CollectPoints();
    SpawnUnits();
    UpdateBarrier();
}

void GameBattleManager::MakeScreens() {
    environment_current = Make(environment, &GetObject());
    environmentRef_.Reset(environment_current);
    topUI_current = Make(topUI, nullptr);
    topUIRef_.Reset(topUI_current);
    bottomUI_current = Make(bottomUI, nullptr);
    bottomUIRef_.Reset(bottomUI_current);
    rewardHire_current = Make(rewardHire, nullptr);
    rewardHireRef_.Reset(rewardHire_current);
    inBattleMenuCanvas =
        bottomUI_current ? bottomUI_current->GetComponentInChildren<BattleSkillBar>(true) : nullptr;
    topBar_ = topUI_current ? topUI_current->GetComponentInChildren<BattleTopBar>(true) : nullptr;
    // The casts reach the component behind each interface, whose life the owner references follow
    // for SkillBar and TopBar.
    skillBarOwner_.Reset(dynamic_cast<engine::Component*>(inBattleMenuCanvas));
    topBarOwner_.Reset(dynamic_cast<engine::Component*>(topBar_));
}

void GameBattleManager::CollectPoints() {
    CollectActive(playerSpawnPointsRoot, playerSpawnPoints);
    CollectActive(engineerTargetPointsRoot, engineerTargetPoints);
}

// The slot is both the soldier's UnitType and the index of its spawn point, so it has to be in
// range for both. On any failure nothing is added to playerUnits and null is returned.
engine::GameObject* GameBattleManager::MakeUnit(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(engine::EnumCount<UnitType>())) {
        engine::Log::Error("there is no soldier slot " + std::to_string(slot));
        return nullptr;
    }
    if (static_cast<size_t>(slot) >= playerSpawnPoints.size()) {
        engine::Log::Error("no soldier spawn point for slot " + std::to_string(slot) + " (" +
                           std::to_string(playerSpawnPoints.size()) + " points)");
        return nullptr;
    }
    engine::GameObject* unit = Make(unitPrefab, nullptr);
    if (!unit) {
        engine::Log::Error("the soldier unit template cannot be made");
        return nullptr;
    }
    unit->GetTransform().SetPositionAndRotation(
        playerSpawnPoints[static_cast<size_t>(slot)]->GetTransform().Position(),
        glm::quat(1, 0, 0, 0));
    if (auto* controller = unit->GetComponent<PlayerUnitController>()) {
        // Set before Initialize, so that the controller already has its battle manager while it
        // sets itself up.
        controller->gameBattleManager = this;
        controller->Initialize(static_cast<UnitType>(slot));
    }
    playerUnits.push_back(unit);
    return unit;
}

void GameBattleManager::SpawnUnits() {
    playerUnits.clear();
    auto n = dataManager ? dataManager->ReadUserDataInt(UserDataType::UnitUnlocked) : std::nullopt;
    // An unlock count that is missing or not a number gives a battle without soldiers.
    if (!n) return;
    // A stored count above the number of unit types is cut down to it; 0 or a negative count makes
    // no soldier.
    int32_t count = std::min<int32_t>(*n, static_cast<int32_t>(engine::EnumCount<UnitType>()));
    for (int32_t i = 0; i < count; ++i)
        MakeUnit(i);
}

void GameBattleManager::SpawnNextUnit(int32_t spawnIndex) {
    MakeUnit(spawnIndex);
}

// Replaces the wall with a full one of the stored barrier level. It runs when the battle is set up
// and each time the state falls back to Idle.
void GameBattleManager::UpdateBarrier() {
    if (engine::GameObject* old = barrierRef_.Get()) GetScene().Destroy(old);
    // Both pointers are cleared before the early returns below, so a failed rebuild never leaves
    // them on the destroyed wall.
    barrierRef_.Reset(nullptr);
    barrier = nullptr;
    if (!dataManager) return;
    std::string level = dataManager->ReadUserData(UserDataType::BarrierLevel);
    const BarrierData* row = dataManager->barrierDataMapping.Find(level);
    const BarrierRow* numbers = dataManager->barrierRows.Find(level);
    if (!row || !numbers) {
        engine::Log::Error("BarrierData has no level \"" + level + "\"");
        return;
    }
    // Done before the template is loaded, so the wall has its hit points even when its model
    // cannot be found.
    wall_.Rebuild(numbers->hp);
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    std::string path = std::string(ResourceFilePath::BarrierPrefabPath) + row->prefabName;
    auto wall = catalogue ? catalogue->LoadByPath(path, "template") : nullptr;
    if (wall) {
        barrier = Make(wall, barrierSpawnTransform);
        barrierRef_.Reset(barrier);
        // Puts the wall exactly on its spawn transform, whatever position the template holds.
        if (barrier) barrier->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    } else {
        engine::Log::Error("no wall template \"" + path + "\"");
    }
    if (BattleSkillBar* bar = SkillBar()) {
        // One text serves for both values, because a wall just rebuilt is at its full hit points.
        std::string hpText = std::to_string(numbers->hp);
        bar->UpdateDefensiveWall(level, hpText, hpText);
    }
}

void GameBattleManager::Update() {
    // The state may have been set by an event since the last frame. The change is acted on further
    // down, in the same call, so the first frame of a wave moves the groups before OnEnterCampaign
    // has run.
    if (currentState == GameModeState::Campaign) {
        const float dt = GetScene().GetTime().deltaTime;
        MoveMovementGroups(dt);
        // A wave that nobody can hurt any more (the horde out of every reach while the wall is
        // kept up) would never end: it is lost as stalled.
        secondsSinceCreatureHurt_ += dt;
        // The test of the previous state skips the frame in which the wave begins, when the level
        // is not initialized yet.
        if (WaveStalled(secondsSinceCreatureHurt_) && previousState == GameModeState::Campaign) {
            engine::Log::Warning("WaveStalled: no creature hurt for " +
                                 std::to_string(static_cast<int>(stalemateSeconds)) + " s");
            LoseWave(WaveLoss::Stalled);
        }
    }
    // Compared after the stall check, so a loss that has already set the state to Idle rebuilds
    // the wall in this frame.
    if (currentState != previousState) {
        if (currentState == GameModeState::Campaign) {
            OnEnterCampaign();
        } else if (currentState == GameModeState::Idle) {
            UpdateBarrier();
        }
    }
    previousState = currentState;
}

void GameBattleManager::OnEnterCampaign() {
    auto level = dataManager ? dataManager->ReadUserDataInt(UserDataType::NextLevel) : std::nullopt;
    if (!level) {
        engine::Log::Error("the wave cannot start: NextLevel is not a whole number");
        return;
    }
    // The level is set up before the spawn routine starts, as the routine spawns that level's
    // creatures.
    InitializeLevel(*level);
    engine::Log::Debug("CampaignStart");
    spawnRoutine_ = StartRoutine(SpawnCreatures());
}

void GameBattleManager::CreatureKilledUpdateEventInvoke() {
    // Counted down before the event, so that listeners reading creatureNumber see the creatures
    // left after this kill.
    --creatureNumber;
    creatureKilledEvent.Raise();
    if (LastKillWins(creatureNumber)) {
        if (GameSceneManager* scenes = GameSceneManager::Instance()) {
            scenes->SceneTransition(SceneState::BattleEnd_Victory);
        }
    }
}

void GameBattleManager::GiveDamageToBarrier(int32_t damage, std::optional<glm::vec3> at) {
    // Blows on a fallen wall are ignored, so the wave is lost through the wall only once and no
    // more hit events follow.
    if (wall_.Fallen()) return;
    // Strike returns true for the blow that brings the wall down. The tutorial decides whether the
    // wall takes damage, but the hit events below are raised either way.
    if (wall_.Strike(damage, Tutorials().WallTakesDamage())) LoseWave(WaveLoss::WallFallen);
    wallStruckEvent.Raise();
    // Raised only when the caller knows where the blow landed.
    if (at) wallHitAtEvent.Raise(*at);
}

void GameBattleManager::AwardKillGold(const glm::vec3& at, int32_t gold) {
    // The amount is settled once and used for both the display and the wave's gold, so the number
    // shown is the number earned.
    const int32_t paid = KillGold(gold, Tutorials().KillsPayGold());
    if (ShowsKillGold(paid)) killGoldPaidEvent.Raise(at, paid);
    EarnWaveGold(paid);
}

void GameBattleManager::LoseWave(WaveLoss why) {
    // Recorded before the transition, so that whatever the defeat sets off can already read the
    // reason.
    lastLoss_ = why;
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->SceneTransition(SceneState::BattleEnd_Defeat);
    }
}

void GameBattleManager::RepairBarrier(int32_t amount) {
    wall_.Repair(amount);
}

void GameBattleManager::SpawnEngineer() {
    if (engineerTargetPoints.empty()) {
        engine::Log::Error("the battle scene has no engineer target points");
        return;
    }
    // The counter only grows, and the remainder below makes the engineers take the points in turn.
    ++targetPointIndex;
    // At most the first six points are used: with eight points and a counter of 6 the remainder is
    // 0, and the seventh and eighth are never visited.
    size_t count = std::min<size_t>(engineerTargetPoints.size(), 6);
    engine::GameObject* point = engineerTargetPoints[static_cast<size_t>(targetPointIndex) % count];
    glm::vec3 target = point->GetTransform().Position();
    ObjectPooler* pooler = ObjectPooler::Instance();
    // Starts 5 units behind the point along z, because EngineerAI walks forward until its z
    // reaches the target's.
    engine::GameObject* engineer =
        pooler ? pooler->SpawnFromPool(ObjectTag::Engineer, target - glm::vec3(0.0f, 0.0f, 5.0f),
                                       glm::quat(1, 0, 0, 0), 1.0f)
               : nullptr;
    // Taking the engineer from the pool has already put it in its walking state, so the target has
    // to be set here, before its next update moves it.
    if (auto* ai = engineer ? engineer->GetComponent<EngineerAI>() : nullptr)
        ai->targetPos = target;
}

void GameBattleManager::ThrowGrenade() {
    // One voice is picked for the whole squad, not one per soldier.
    if (!grenadeAudioClips.empty()) {
        int i = GameRandom().Range(0, static_cast<int>(grenadeAudioClips.size()));
        if (ObjectPooler* pooler = ObjectPooler::Instance()) {
            pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio_Voice,
                                        grenadeAudioClips[static_cast<size_t>(i)], 1.0f, 0.0f, 0.1f,
                                        false);
        }
    }
    for (engine::GameObject* unit : playerUnits) {
        if (auto* ai = unit ? unit->GetComponent<CharacterAI>() : nullptr) {
            // Only switches each soldier to its grenade state; the throw itself is left to
            // CharacterAI.
            ai->SetNextState(AIState::Grenade);
        }
    }
}

void GameBattleManager::UpdateAllUnitsWeapons() {
    for (engine::GameObject* unit : playerUnits) {
        if (auto* controller = unit ? unit->GetComponent<PlayerUnitController>() : nullptr) {
            controller->ReInitialize(true);
        }
    }
}

void GameBattleManager::SpawnEquipmentWindow(UnitType unitType) {
    // Only one equipment window may be open. The reference is tested rather than the plain
    // pointer, as a window destroyed elsewhere leaves the pointer set.
    if (equipmentWindowRef_.Get()) return;
    equipmentWindow_current = Make(equipmentWindow, nullptr);
    equipmentWindowRef_.Reset(equipmentWindow_current);
    if (!equipmentWindow_current) return;
    if (auto* window = equipmentWindow_current->GetComponentInChildren<EquipmentWindow>(true)) {
        window->Initialize(unitType);
    }
}

void GameBattleManager::DestroyEquipmentWindow() {
    if (engine::GameObject* o = equipmentWindowRef_.Get()) GetScene().Destroy(o);
    equipmentWindowRef_.Reset(nullptr);
    equipmentWindow_current = nullptr;
}

void GameBattleManager::WaveStart() {
    // Only marks the wave as begun; the next Update sees the change and starts the spawning.
    currentState = GameModeState::Campaign;
    // Clears a stalled loss left by an earlier wave.
    lastLoss_ = WaveLoss::WallFallen;
    secondsSinceCreatureHurt_ = 0.0f;
    // A reward from an earlier wave must not be paid at the end of this one.
    owedReward_.reset();
    std::string error;
    auto gold = dataManager ? dataManager->purse.Balance(NameOf(UserDataType::GoldCoin), &error)
                            : std::nullopt;
    if (dataManager && !gold) {
        engine::Log::Error("the wave starts with no gold: the stored GoldCoin \"" + error +
                           "\" is not a whole number of 0 or more");
    }
    startGold = static_cast<int32_t>(gold.value_or(0));  // at most the 32-bit cap
    // Read again because the stored step may have moved on since Start; with a live tutorial the
    // stored value is not used.
    if (dataManager && !Tutorial()) {
        storedTutorial_ =
            static_cast<TutorialState>(dataManager->ReadUserDataInt(UserDataType::TutorialIndex)
                                           .value_or(static_cast<int32_t>(TutorialState::None)));
    }
}

void GameBattleManager::EarnWaveGold(int32_t gold) {
    goldGained = WaveGoldAfter(goldGained, gold);
    BattleLocalResourceUpdateEvent_Invoke();
}

// Returns false and changes nothing when the wave cannot afford the price. The price is taken from
// the wave's own gold rather than the purse, so it reaches the purse only through the sum banked
// in WaveEnd.
bool GameBattleManager::PayWaveGold(int32_t price) {
    if (!CanPayWaveGold(startGold, goldGained, price)) return false;
    // Widened to 64 bits before the sign is turned, since the lowest 32-bit number has no positive
    // counterpart.
    goldGained = WaveGoldAfter(goldGained, -static_cast<int64_t>(price));
    BattleLocalResourceUpdateEvent_Invoke();
    return true;
}

void GameBattleManager::Victory() {
    engine::Log::Debug("WaveEnded");
    // The reward is owed from here on and paid with the wave's gold when the wave ends, whether
    // or not the popup that shows it is still there.
    owedReward_.reset();
    if (dataManager) {
        std::string error;
        // Worked out now from the level just won, so a later change of NextLevel cannot alter what
        // is owed.
        owedReward_ =
            VictoryRewardFor(dataManager->ReadUserData(UserDataType::NextLevel),
                             dataManager->proceduralLevelDataMapping.goldGainMultiplier, error);
        if (!owedReward_) engine::Log::Error("the victory reward is withheld: " + error);
    }
    // The state stays Campaign here, unlike after a defeat; ResetWave or WaveEnd brings it back to
    // Idle.
    Make(battleEndVictoryPopup, nullptr);
}

void GameBattleManager::Defeated() {
    owedReward_.reset();  // a defeat gives no reward
    // Pooled objects are put away before the popup is made and the creature pool is cleared.
    if (ObjectPooler* pooler = ObjectPooler::Instance()) pooler->DeactivateAllObjectsInPool();
    Make(battleEndDefeatPopup, nullptr);
    ClearCreaturePool();
    // The next state comparison in Update sees this and rebuilds the wall. The wave's gold is left
    // alone, so what was earned before the defeat is still banked by WaveEnd.
    currentState = GameModeState::Idle;
}

// Clears the field as Defeated does, but without a popup and without touching the reward owed.
void GameBattleManager::ResetWave() {
    if (ObjectPooler* pooler = ObjectPooler::Instance()) pooler->DeactivateAllObjectsInPool();
    ClearCreaturePool();
    currentState = GameModeState::Idle;
}

void GameBattleManager::WaveEnd() {
    if (dataManager) {
        // The wave's gold and the victory's reward are banked in one commit; both are capped at
        // the 32-bit maximum, and a wave that overspent gold spent elsewhere meanwhile stops at 0.
        PurseQuote banked = dataManager->purse.Run(
            WaveBankCommand(goldGained, owedReward_.value_or(VictoryReward{})));
        // A refused commit is only logged; the amounts are cleared below in either case.
        if (!banked.Accepted()) {
            engine::Log::Error("the wave's gold cannot be banked: " + banked.Reason());
        } else if (owedReward_) {
            engine::Log::Debug("VictoryReward: +" + std::to_string(owedReward_->gold) + " gold, +" +
                               std::to_string(owedReward_->gem) + " gem");
        }
    }
    // Cleared after banking so that a second wave end cannot pay the same gold or reward again.
    goldGained = 0;
    owedReward_.reset();
    // A wave that ends with nobody having confirmed its victory (no popup on screen) is reset
    // here, so that the next wave starts from Idle.
    if (currentState == GameModeState::Campaign) ResetWave();
}

}  // namespace game
