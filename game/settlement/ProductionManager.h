#pragma once
// The manager of a workplace scene: the mine's WorkplaceManager (tagged "WorkplaceManager") and
// the farm's FarmManager (tagged "FarmManager") are this one class with their own kind, tables
// and names. On entry it credits the time away, loads the live amounts, makes the top bar, the
// resource list, the 3D environment and the hiring panel from its templates, places the workers
// and starts its two routines: a production tick every 5 seconds and a counter step (depth or
// experience) every second, each running its first step at once. On leaving it writes the live
// amounts and destroys what it made.
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/data/BalanceForward.h"
#include "game/settlement/Production.h"

namespace game {

class ProductionEnvironment;
class ResourceListCanvas;

class ProductionManager : public engine::Component {
public:
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    // Templates of what the manager makes.
    AssetPtr topCanvas;
    AssetPtr resourceCanvas;
    AssetPtr environment;
    AssetPtr hireRewardCanvas;
    std::string dialogueName;  // the scene dialogue shown on entry

    engine::Event<>
        counterUpdateEvent;  // the mine's distanceUpdateEvent, the farm's expUpdateEvent
    engine::Event<> resourceUpdateEvent;
    engine::Event<> spawnUnitsEvent;
    engine::Event<> upgradeModeEvent;

    Production production;
    // Whether taps on the rock or the field are taken (off while an upgrade dialogue is open).
    bool interaction = true;
    bool opened = false;  // whether production runs (the save's essentials were readable)

    void Bind(engine::Binder& b) override;
    void Start() override;
    // While on, every balance the purse changes raises resourceUpdateEvent.
    void OnEnable() override { balanceForward_.Start(); }
    void OnDisable() override { balanceForward_.Stop(); }
    void OnDestroy() override;

    void ResourceUpdateEvent_Invoke() { resourceUpdateEvent.Raise(); }
    void UpgradeMode() { upgradeModeEvent.Raise(); }
    void TransferLocalToPersistentData();
    int32_t GetStorageMax(std::string_view lootName);

    // One counter step (DistanceUpdate) and one production tick (ResourceUpdate).
    void DistanceUpdate();
    void ResourceUpdate();

    ProductionEnvironment* Environment() const;
    ResourceListCanvas* ResourceScreen() const;
    engine::GameObject* HirePanel() const { return hire_.Get(); }

    // The manager of a workplace scene by its tag, when that scene is open.
    static ProductionManager* Find(engine::Scene& scene, std::string_view tag);

protected:
    virtual const WorkplaceKind& Kind() const = 0;
    virtual std::optional<WorkplaceTables> ReadTables(std::string& error) const = 0;

private:
    engine::GameObject* Make(const AssetPtr& asset, engine::GameObject* parent);
    engine::Routine ProductionRoutine();
    engine::Routine CounterRoutine();

    engine::Ref<engine::GameObject> top_;
    engine::Ref<engine::GameObject> resources_;
    engine::Ref<engine::GameObject> environment_;
    engine::Ref<engine::GameObject> hire_;
    bool transferred_ = false;
    BalanceForward balanceForward_{resourceUpdateEvent};
};

// The mine: depth in millimetres, ores sold for gold.
class WorkplaceManager : public ProductionManager {
public:
    engine::Event<>& distanceUpdateEvent = counterUpdateEvent;
    bool& rockInteraction = interaction;
    int32_t& workerNumber = production.workerNumber;

    void Bind(engine::Binder& b) override;
    static WorkplaceManager* Current(engine::Scene& scene);

protected:
    const WorkplaceKind& Kind() const override { return MineKind(); }
    std::optional<WorkplaceTables> ReadTables(std::string& error) const override;
};

// The farm: experience points, crops sold for grain.
class FarmManager : public ProductionManager {
public:
    engine::Event<>& expUpdateEvent = counterUpdateEvent;
    bool& cropInteraction = interaction;
    int32_t& workerNumber = production.workerNumber;

    void Bind(engine::Binder& b) override;
    static FarmManager* Current(engine::Scene& scene);

protected:
    const WorkplaceKind& Kind() const override { return FarmKind(); }
    std::optional<WorkplaceTables> ReadTables(std::string& error) const override;
};

}  // namespace game
