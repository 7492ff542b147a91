// The wave set-up and spawning of the battle manager: the creature list of a level, the pools of
// its kinds, the spawn routine and the movement groups.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureAI.h"
#include "game/battle/CreatureController.h"
#include "game/battle/GameBattleManager.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/data/TableValues.h"
#include "game/presentation/SceneLookup.h"

namespace game {
namespace {

// Movement per second of game time of the four groups: 1.25 × 0.5, 1, 1.5 and 3.
constexpr float kGroupSpeed = 1.25f;
// Indexed in step with the groups array in MoveMovementGroups, slow to very fast, so both must
// keep the same order. The resulting speeds run from 0.625 to 3.75.
constexpr float kGroupFactors[4] = {0.5f, 1.0f, 1.5f, 3.0f};

// Gives null without an asset catalogue; callers take a null template to mean that the kind cannot
// be pooled.
std::shared_ptr<const engine::Asset> CreatureTemplate(const std::string& kind) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!catalogue) return nullptr;
    return catalogue->LoadByPath(std::string(ResourceFilePath::CreaturePrefabPath) + kind,
                                 "template");
}

}  // namespace

// Touches only the tags in pooledKinds_, so pools made elsewhere stay. The creatures are destroyed
// before ClearPool because the loop reaches them through the pool's own entry.
void GameBattleManager::DropWavePools() {
    ObjectPooler* pooler = ObjectPooler::Instance();
    for (ObjectTag tag : pooledKinds_) {
        if (!pooler) break;
        // The pool's creatures go with it, wherever they stand now.
        if (auto it = pooler->poolDictionary.find(tag); it != pooler->poolDictionary.end()) {
            for (engine::GameObject* o : it->second)
                GetScene().Destroy(o);
        }
        pooler->ClearPool(tag);
    }
    pooledKinds_.clear();
}

// Must run before AddCreaturePool, which hands the new group to the pooler. The old wave's pools
// go first, then their waiting group, and the new group is remembered in waitingGroupRef_ so that
// the next call can find and destroy it.
void GameBattleManager::MakeWaitingGroup() {
    DropWavePools();
    if (engine::GameObject* old = waitingGroupRef_.Get()) GetScene().Destroy(old);
    spawnWaitingGrp = GetScene().CreateObject("SpawnWaitingGrp", creatureGrpRoot);
    waitingGroupRef_.Reset(spawnWaitingGrp);
}

// Adds nothing for a kind without a tag or template, or whose pool exists already. A kind without
// a table row still gets its pool, with an attack range of 0. Each tag added is recorded so that
// DropWavePools can remove it.
void GameBattleManager::AddCreaturePool(const std::string& kind, int32_t size) {
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler || !dataManager) return;
    auto tag = ParseEnum<ObjectTag>(kind);
    auto prefab = CreatureTemplate(kind);
    const CreatureRow* row = dataManager->creatureRows.Find(kind);
    float attackRange = row ? row->attackRange : 0.0f;
    if (!tag || !prefab || pooler->HasPool(*tag)) return;
    pooler->AddPool_Creature(*tag, *prefab, size, spawnWaitingGrp, attackRange);
    pooledKinds_.push_back(*tag);
    // Any group may come to hold every pooled creature; room for them all is made now, so that
    // creatures running, stopping and falling in the wave never grow a group's list.
    const size_t pooled = spawnWaitingGrp ? spawnWaitingGrp->Children().size() : 0;
    for (engine::GameObject* group : {movementGrp_Slow, movementGrp_Normal, movementGrp_Fast,
                                      movementGrp_VeryFast, stoppedGrp}) {
        if (group) group->ReserveChildren(pooled);
    }
}

void GameBattleManager::UpdateTopBarCreatureNumber() {
    if (BattleTopBar* bar = TopBar()) bar->UpdateCreatureNumber();
}

// Level 1 takes its creatures from a fixed list in the data, other levels are built by rule.
// Either way creatureList, creatureNumber and the pools must be ready before SpawnCreatures
// starts, which reads all three.
void GameBattleManager::InitializeLevel(int32_t level) {
    if (level != 1) {
        InitializeLevel_procedural(level);
        return;
    }
    creatureList =
        dataManager ? dataManager->GetLevelCreatureAsList(1) : std::vector<std::string>{};
    // A kind that is not a pool tag with a creature template cannot be spawned: it leaves the
    // list, with an error, so that the wave can still be won.
    std::vector<std::string> usable;
    // Kinds already reported, so that a faulty kind listed ten times is logged once.
    std::vector<std::string> checked;
    // dataManager needs no test inside the loop: without it the list is empty and the body does
    // not run.
    for (const std::string& kind : creatureList) {
        bool ok = ParseEnum<ObjectTag>(kind) && CreatureTemplate(kind) &&
                  dataManager->creaturenDataMapping.Contains(kind);
        if (!ok && std::find(checked.begin(), checked.end(), kind) == checked.end()) {
            engine::Log::Error("level 1: the creature kind \"" + kind +
                               "\" has no pool tag, creature template or creature table row");
            checked.push_back(kind);
        }
        if (ok) usable.push_back(kind);
    }
    creatureList = std::move(usable);
    // Counted after the filter, so the number matches the creatures that the spawn routine will go
    // through.
    creatureNumber = static_cast<int32_t>(creatureList.size());
    MakeWaitingGroup();
    // One pool serves all entries of a kind, wherever they stand in the list. It may be smaller
    // than their number, because the spawn routine uses dead creatures again.
    std::vector<std::string> pooled;
    for (const std::string& kind : creatureList) {
        if (std::find(pooled.begin(), pooled.end(), kind) != pooled.end()) continue;
        pooled.push_back(kind);
        engine::Log::Debug("ObjectTagName: " + kind);
        AddCreaturePool(kind, levelOnePoolSize);
    }
    UpdateTopBarCreatureNumber();
}

// The list is cleared and the old pools dropped before the new wave is built, so a failed build
// leaves no creatures of the last level behind.
void GameBattleManager::InitializeLevel_procedural(int32_t levelValue) {
    creatureList.clear();
    MakeWaitingGroup();
    std::string error;
    auto wave = dataManager ? BuildProceduralWave(*dataManager, levelValue, error) : std::nullopt;
    if (!wave) {
        engine::Log::Error("level " + std::to_string(levelValue) + ": " + error);
        creatureNumber = 0;
        UpdateTopBarCreatureNumber();
        return;
    }
    std::vector<std::string> missing;
    // Pools follow the eligible kinds, not the creature list, so a kind whose share was truncated
    // to 0 gets one as well.
    for (const std::string& kind : wave->eligibleKinds) {
        if (!ParseEnum<ObjectTag>(kind) || !CreatureTemplate(kind)) {
            engine::Log::Error("level " + std::to_string(levelValue) + ": the creature kind \"" +
                               kind + "\" has no pool tag or creature template");
            missing.push_back(kind);
            continue;
        }
        AddCreaturePool(kind, proceduralPoolSize);
    }
    // Entries of the kinds reported above are left out, keeping the order of the rest; the count
    // can therefore be lower than the wave's target.
    for (const std::string& kind : wave->creatureList) {
        if (std::find(missing.begin(), missing.end(), kind) == missing.end()) {
            creatureList.push_back(kind);
        }
    }
    creatureNumber = static_cast<int32_t>(creatureList.size());
    UpdateTopBarCreatureNumber();
}

// A handle of 0 means no routine was started or it was stopped. A routine that ended by itself
// does not clear the handle here, hence the second question.
bool GameBattleManager::SpawnRoutineRunning() const {
    return spawnRoutine_ != 0 && IsRoutineRunning(spawnRoutine_);
}

// Makes one spawn attempt per gap: 40 creatures give 20 ÷ 40 = 0.5 s between attempts. The index
// moves on when a creature is placed or cannot be had at all. When the pool hands back one that is
// still alive, the same entry is tried again after the next gap, so a wave can take longer than
// campaignDuration.
engine::Routine GameBattleManager::SpawnCreatures() {
    const float radius = SpawnRadius(creatureNumber);
    const glm::vec3 centre = creatureSpawnCenterPoint
                                 ? creatureSpawnCenterPoint->GetTransform().Position()
                                 : glm::vec3(0);
    // Only points within the radius take part, so small waves appear near the centre and larger
    // ones spread out. If none is near enough, the centre point itself is used.
    std::vector<engine::GameObject*> activeSpawnPoints;
    for (engine::GameObject* p : creatureSpawnPoints) {
        if (p && glm::distance(p->GetTransform().Position(), centre) <= radius) {
            activeSpawnPoints.push_back(p);
        }
    }
    if (activeSpawnPoints.empty() && creatureSpawnCenterPoint) {
        activeSpawnPoints.push_back(creatureSpawnCenterPoint);
    }
    const float spawnGap = SpawnGap(creatureList.size());
    engine::Log::Warning("campaignDuration20");
    engine::Log::Warning("CreatureNumberToBeSpawned: " + std::to_string(creatureList.size()));
    if (creatureList.empty()) {
        // Nothing to fight: the wave is won as soon as it is set up.
        engine::Log::Warning("All Spawned");
        if (GameSceneManager* scenes = GameSceneManager::Instance()) {
            scenes->SceneTransition(SceneState::BattleEnd_Victory);
        }
        co_return;
    }
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::Random& random = GameRandom();
    size_t creatureIndex = 0;
    while (true) {
        if (creatureIndex >= creatureList.size()) {
            engine::Log::Warning("All Spawned");
            co_await engine::NextFrame{};
            co_return;
        }
        const std::string& kind = creatureList[creatureIndex];
        auto tag = ParseEnum<ObjectTag>(kind);
        engine::GameObject* o = (pooler && tag) ? pooler->SpawnFromPool_Creature(*tag) : nullptr;
        auto* creature = o ? o->GetComponent<CreatureController>() : nullptr;
        if (!creature) {
            // The kind's pool is gone: this creature cannot come.
            ++creatureIndex;
        } else if (!(creature->GetSpawnedOnce() && !creature->isDead)) {
            // Read before isDead is cleared below, because the restart of the creature's AI
            // further down depends on it.
            const bool wasDead = creature->isDead;
            if (!o->ActiveSelf()) o->SetActive(true);
            creature->isDead = false;
            // Without any spawn point the creature keeps the position it had.
            if (!activeSpawnPoints.empty()) {
                engine::GameObject* at = activeSpawnPoints[static_cast<size_t>(
                    random.Range(0, static_cast<int>(activeSpawnPoints.size())))];
                o->GetTransform().SetPositionAndRotation(at->GetTransform().Position(),
                                                         at->GetTransform().Rotation());
            }
            const CreatureData* row =
                dataManager ? dataManager->creaturenDataMapping.Find(kind) : nullptr;
            const CreatureRow* numbers =
                dataManager ? dataManager->creatureRows.Find(kind) : nullptr;
            // Both rows are needed; if either is missing, the creature keeps the values it already
            // has.
            if (row && numbers) {
                // Hit points are refilled at each spawn, since a reused creature comes back with
                // what its last life left.
                creature->SetMaxHp(numbers->hp);
                creature->SetHp(numbers->hp);
                // The remaining values are set on the first spawn only. The size factor multiplies
                // the present scale, so applying it at each reuse would add up: 1.1 twice makes
                // 1.21.
                if (!creature->GetSpawnedOnce()) {
                    float factor = random.Range(0.95f, 1.1f);
                    o->GetTransform().SetLocalScale(o->GetTransform().LocalScale() * factor);
                    creature->SetSpeed(numbers->speed);
                    creature->SetDamage(numbers->damage);
                    creature->SetExp(numbers->exp);
                    creature->SetGold(numbers->gold);
                    creature->SetGem(numbers->gem);
                    creature->SetDisplayName(row->displayName);
                    creature->SetDifficulty(row->difficulty);
                    creature->SetAttackRange(row->attackRange);
                    creature->SetAIStype(row->aiType);
                }
            }
            // Set after the block above, which tests it to recognise a first spawn.
            creature->SetSpawnedOnce(true);
            // A creature that was dead is put back to running by hand: both states are set, then
            // the transition out of DeathIdle is called so that the AI's handling of that change
            // runs.
            if (wasDead) {
                if (auto* ai = o->GetComponent<CreatureAI>()) {
                    ai->currentState = AIState::Run;
                    ai->previousState = AIState::Run;
                    ai->OnStateTransition(AIState::DeathIdle, AIState::Run);
                }
            }
            // Comes after the position and scale are set, so that the collider takes up the new
            // ones at once.
            if (auto* collider = o->GetComponent<Collider>()) collider->SyncNow();
            ++creatureIndex;
        }
        co_await engine::WaitForSeconds{spawnGap};
    }
}

// Moves the groups toward negative z, and the creatures under them go along as children. In a
// frame of 0.02 s the fast group moves 1.25 × 1.5 × 0.02 = 0.0375. A missing group is skipped
// without shifting the factors of the others.
void GameBattleManager::MoveMovementGroups(float deltaTime) {
    engine::GameObject* groups[4] = {movementGrp_Slow, movementGrp_Normal, movementGrp_Fast,
                                     movementGrp_VeryFast};
    for (int i = 0; i < 4; ++i) {
        if (!groups[i]) continue;
        engine::Transform& t = groups[i]->GetTransform();
        t.SetLocalPosition(t.LocalPosition() +
                           glm::vec3(0.0f, 0.0f, -kGroupSpeed * kGroupFactors[i] * deltaTime));
    }
}

// Clearing the handle makes a second call harmless and lets SpawnRoutineRunning answer false.
void GameBattleManager::StopSpawning() {
    if (spawnRoutine_) StopRoutine(spawnRoutine_);
    spawnRoutine_ = 0;
}

// Spawning stops first, so that the routine does not ask for creatures from pools being dropped.
// creatureList itself is left as it is.
void GameBattleManager::ClearCreaturePool() {
    StopSpawning();
    const std::string* previous = nullptr;
    for (const std::string& kind : creatureList) {
        // Entries come in blocks of one kind, so comparing with the previous entry is enough to
        // log each block once.
        if (previous && *previous == kind) continue;
        previous = &kind;
        engine::Log::Debug(kind + "_removed from pool");
    }
    // Every pool this wave made goes, kinds that brought no creature included.
    DropWavePools();
}

}  // namespace game
