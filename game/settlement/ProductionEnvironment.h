#pragma once
// The 3D scene of a workplace: the mine's WorkplaceEnvironment (a rock face with a hundred
// places for miners) and the farm's FarmEnvironment (fields with a hundred places for farmers).
// It places one figure per hired worker at the spawn points, in order (the n-th worker at point
// n - 1), sets the fog and moves the camera between its viewpoints. A worker beyond the spawn
// points is not placed.
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "game/settlement/EnvironmentBase.h"

namespace game {

class ProductionManager;
class WorkerController;

class ProductionEnvironment : public EnvironmentBase {
public:
    engine::GameObject* spawnPointRoot = nullptr;
    std::vector<engine::GameObject*> spawnPoints;  // every descendant of the root, in order
    std::vector<WorkerController*> workers;
    int32_t numberOfWorkers = 0;
    std::string workerPrefab;  // the worker's built-in resource path

    void Bind(engine::Binder& b) override;
    void OnDestroy() override;

    void SpawnUnits();
    // Places the figure of a worker just hired (the hire has already been written).
    void SpawnNextUnit();

protected:
    virtual std::string_view ManagerTag() const = 0;
    void OnEnvironmentStart() override;

private:
    bool Place(size_t index);
    ProductionManager* manager_ = nullptr;
    engine::Ref<engine::Component> managerRef_;
};

class WorkplaceEnvironment : public ProductionEnvironment {
protected:
    std::string_view ManagerTag() const override { return "WorkplaceManager"; }
};

class FarmEnvironment : public ProductionEnvironment {
protected:
    std::string_view ManagerTag() const override { return "FarmManager"; }
};

}  // namespace game
