#pragma once
// The battle at the wall. Lives with the battle scene (made when the scene state Frontline shows
// it, destroyed when the player leaves for the front-line menu). It builds the wall scene
// environment and the battle's screens, the soldiers and the wall; runs the battle's own state
// (Idle while the player prepares, Campaign while a wave runs); sets up each wave and spawns its
// creatures over 20 seconds while four group objects carry the running ones toward the wall;
// counts kills to victory and the wall's hit points to defeat; and keeps the gold won and spent
// during the wave until it is banked at the wave's end.
//
// Directions: +z points from the wall toward the creatures' side; the face of the wall is at
// z = 0; soldiers and engineers stand at negative z.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Event.h"
#include "game/battle/BarrierHealth.h"
#include "game/battle/BattleRules.h"
#include "game/battle/TutorialPolicy.h"
#include "game/battle/WaveGoldRules.h"
#include "game/battle/WaveRules.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"
#include "game/data/BalanceForward.h"

namespace game {

class BattleSkillBar;
class BattleTopBar;
class BattleTutorial;
class DataManager;
class DetectionManager;

class GameBattleManager : public Singleton<GameBattleManager> {
public:
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    AutoMode autoMode = AutoMode::Manual;
    bool isSkillAuto = false;
    bool wonPreviousBattle = false;
    AssetPtr battleEndVictoryPopup;
    AssetPtr battleEndDefeatPopup;
    AssetPtr environment;
    AssetPtr topUI;
    AssetPtr bottomUI;
    BattleSkillBar* inBattleMenuCanvas = nullptr;
    AssetPtr rewardHire;
    AssetPtr equipmentWindow;
    DetectionManager* detectionManager = nullptr;
    bool electricFenceActive = false;
    engine::Event<> electricFenceToggleEvent;
    int32_t electricFenceDamage = 0;
    int32_t quickWeaponIndex = 1;
    engine::Event<> creatureKilledEvent;
    engine::Event<> equipDisplayModeToggleEvent;
    engine::Event<> resourceUpdateEvent;
    engine::Event<> battleLocalResourceUpdateEvent;
    int32_t startGold = 0;
    int32_t goldGained = 0;
    AssetPtr unitPrefab;
    engine::GameObject* playerSpawnPointsRoot = nullptr;
    std::vector<engine::GameObject*> playerSpawnPoints;
    std::vector<engine::GameObject*> playerUnits;
    engine::GameObject* engineerTargetPointsRoot = nullptr;
    std::vector<engine::GameObject*> engineerTargetPoints;
    engine::GameObject* barrierSpawnTransform = nullptr;
    engine::GameObject* creatureSpawnCenterPoint = nullptr;
    std::vector<engine::GameObject*> creatureSpawnPoints;
    engine::GameObject* movementGrp_Slow = nullptr;
    engine::GameObject* movementGrp_Normal = nullptr;
    engine::GameObject* movementGrp_Fast = nullptr;
    engine::GameObject* movementGrp_VeryFast = nullptr;
    engine::GameObject* stoppedGrp = nullptr;
    engine::GameObject* creatureGrpRoot = nullptr;
    std::vector<std::string> grenadeAudioClips;
    DataManager* dataManager = nullptr;
    // Pool size per kind: level 1 and generated levels.
    int32_t levelOnePoolSize = 50;
    int32_t proceduralPoolSize = 400;

    // The live battle manager, if the battle scene is up (never makes one).
    static GameBattleManager* Current();

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    // While on, every balance the purse changes raises resourceUpdateEvent.
    void OnEnable() override;
    void OnDisable() override;
    // Replaces the base handler: the manager goes with its scene and is found anew with the next.
    void OnDestroy() override;

    // In-battle gold is startGold + goldGained: the wave's own purse (WaveGoldRules.h).
    int32_t GetStartGold() const { return startGold; }
    int32_t GetGoldGained() const { return goldGained; }
    void UpdateGoldGained(int32_t value) { goldGained = value; }
    int64_t InBattleGold() const { return InBattleGoldOf(startGold, goldGained); }
    // A kill's gold into the wave's purse; then battleLocalResourceUpdateEvent.
    void EarnWaveGold(int32_t gold);
    // Pays a skill's price from the in-battle gold; false (nothing paid) when it does not cover
    // it. Then battleLocalResourceUpdateEvent.
    bool PayWaveGold(int32_t price);
    // The reward the won wave pays when it ends, by the battle's own rule; nothing after a
    // defeat or before the wave is won.
    const std::optional<VictoryReward>& OwedVictoryReward() const { return owedReward_; }
    int32_t GetCreatureNumber() const { return creatureNumber; }
    GameModeState CurrentState() const { return currentState; }
    const std::vector<std::string>& CreatureList() const { return creatureList; }
    // The current wall object and the wall scene environment, while they stand.
    engine::GameObject* Barrier() const { return barrier; }
    engine::GameObject* Environment() const { return environment_current; }

    void ElectricFenceToggleEventInvoke() { electricFenceToggleEvent.Raise(); }
    void CreatureKilledUpdateEventInvoke();
    void EquipDisplayModeToggleEventInvoke() { equipDisplayModeToggleEvent.Raise(); }
    void ResourceUpdateEvent_Invoke() { resourceUpdateEvent.Raise(); }
    void BattleLocalResourceUpdateEvent_Invoke() { battleLocalResourceUpdateEvent.Raise(); }

    // A blow on the wall (a creature's attack, an explosion): the wall's part takes it, unless
    // the tutorial's step spares the wall; a fall loses the wave; wallStruckEvent tells the
    // skill bar (automatic repair and fence) and the impact sound. A blow that lands at a known
    // point of the wall (a creature's) also raises wallHitAtEvent there, for the splinters.
    void GiveDamageToBarrier(int32_t damage, std::optional<glm::vec3> at = std::nullopt);
    // A creature took its killing blow where it stands: creatureFellEvent shows it.
    void CreatureFell(const glm::vec3& at) { creatureFellEvent.Raise(at); }
    // Ends the running wave as lost, for the reason given (the defeat popup tells it).
    void LoseWave(WaveLoss why);
    // Why the last wave was lost (the wall fell, unless it was given up or stalled).
    WaveLoss LastWaveLoss() const { return lastLoss_; }
    // A death's gold: paid into the wave where the tutorial's step lets kills pay, then shown
    // through killGoldPaidEvent (nothing shown when nothing was paid).
    void AwardKillGold(const glm::vec3& at, int32_t gold);
    // A living creature was hurt: the wave is not at a standstill.
    void NoteCreatureHurt() { secondsSinceCreatureHurt_ = 0.0f; }
    void RepairBarrier(int32_t amount);
    void SpawnEngineer();
    void ThrowGrenade();
    void SpawnNextUnit(int32_t spawnIndex);
    void UpdateAllUnitsWeapons();
    void SpawnEquipmentWindow(UnitType unitType);
    void DestroyEquipmentWindow();
    void ResetWave();
    void BackToIdleState() { currentState = GameModeState::Idle; }
    void InitializeBattle();

    // Wave set-up and spawning.
    void InitializeLevel(int32_t level);
    void InitializeLevel_procedural(int32_t levelValue);
    engine::Routine SpawnCreatures();
    void ClearCreaturePool();
    // Stops the spawn routine and leaves the pools as they are.
    void StopSpawning();
    void MoveMovementGroups(float deltaTime);
    bool SpawnRoutineRunning() const;

    // Handlers of the scene state machine's wave notifications.
    void WaveStart();
    void Victory();
    void Defeated();
    void WaveEnd();

    // The tutorial's current step (the stored one while no tutorial manager runs), and what it
    // allows in the battle.
    TutorialState CurrentTutorialState() const;
    TutorialPolicy Tutorials() const { return TutorialPolicy(CurrentTutorialState()); }

    // The wall's hit points (scripts read them as defensiveWallHealth_current and _max).
    BarrierHealth& Wall() { return wall_; }
    const BarrierHealth& Wall() const { return wall_; }
    int32_t DefensiveWallHealthCurrent() const { return wall_.Current(); }
    int32_t DefensiveWallHealthMax() const { return wall_.Max(); }

    // A blow struck the standing wall; where it landed, when that is known.
    engine::Event<> wallStruckEvent;
    engine::Event<glm::vec3> wallHitAtEvent;
    // A creature fell to a killing blow, where it stood.
    engine::Event<glm::vec3> creatureFellEvent;
    // A death paid gold into the wave: where it fell and how much.
    engine::Event<glm::vec3, int32_t> killGoldPaidEvent;
    // The screens it talks to, while they live (a screen may be taken away before the battle).
    BattleSkillBar* SkillBar();
    BattleTopBar* TopBar();
    BattleTutorial* Tutorial() const;

private:
    // Written by the battle alone (read through the accessors above; the driver reads them by
    // name).
    engine::GameObject* environment_current = nullptr;
    engine::GameObject* topUI_current = nullptr;
    engine::GameObject* bottomUI_current = nullptr;
    engine::GameObject* rewardHire_current = nullptr;
    engine::GameObject* equipmentWindow_current = nullptr;
    GameModeState currentState = GameModeState::Idle;
    int32_t creatureNumber = 0;
    engine::GameObject* barrier = nullptr;
    engine::GameObject* spawnWaitingGrp = nullptr;
    std::vector<std::string> creatureList;
    GameModeState previousState = GameModeState::Idle;
    int32_t targetPointIndex = 0;

    void MakeScreens();
    void CollectPoints();
    void SpawnUnits();
    engine::GameObject* MakeUnit(int32_t slot);
    void UpdateBarrier();
    void OnEnterCampaign();
    void MakeWaitingGroup();
    void DropWavePools();
    void AddCreaturePool(const std::string& kind, int32_t size);
    void UpdateTopBarCreatureNumber();
    engine::GameObject* Make(const AssetPtr& asset, engine::GameObject* parent);

    BattleTopBar* topBar_ = nullptr;
    BattleTutorial* tutorial_ = nullptr;
    engine::Ref<engine::Component> skillBarOwner_;
    engine::Ref<engine::Component> topBarOwner_;
    engine::Ref<engine::Component> tutorialOwner_;
    TutorialState storedTutorial_ = TutorialState::None;
    engine::Ref<engine::GameObject> environmentRef_;
    engine::Ref<engine::GameObject> topUIRef_;
    engine::Ref<engine::GameObject> bottomUIRef_;
    engine::Ref<engine::GameObject> rewardHireRef_;
    engine::Ref<engine::GameObject> equipmentWindowRef_;
    engine::Ref<engine::GameObject> barrierRef_;
    engine::Ref<engine::GameObject> waitingGroupRef_;
    std::vector<ObjectTag> pooledKinds_;
    engine::RoutineId spawnRoutine_ = 0;
    bool subscribed_ = false;
    BarrierHealth wall_;
    WaveLoss lastLoss_ = WaveLoss::WallFallen;
    float secondsSinceCreatureHurt_ = 0.0f;
    std::optional<VictoryReward> owedReward_;
    BalanceForward balanceForward_{resourceUpdateEvent};
};

}  // namespace game
