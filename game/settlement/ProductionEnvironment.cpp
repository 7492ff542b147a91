/*
 * Fills a workplace's 3D scene with worker figures. At its start it finds the manager by tag,
 * subscribes to its spawn event and gathers the spawn points; the event then places one figure for
 * each worker, and each later hire adds one more. Subscription and spawn points must both be ready
 * before the manager raises the event.
 */
#include "game/settlement/ProductionEnvironment.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/core/ObjectPooler.h"
#include "game/settlement/ProductionManager.h"
#include "game/settlement/WorkerController.h"

namespace game {
namespace {

// Depth first, with a parent ahead of its own children and the root left out. This order decides
// which worker stands where, so rearranging the hierarchy moves the figures.
void Collect(engine::GameObject& root, std::vector<engine::GameObject*>& out) {
    for (engine::GameObject* child : root.Children()) {
        out.push_back(child);
        Collect(*child, out);
    }
}

}  // namespace

void ProductionEnvironment::Bind(engine::Binder& b) {
    EnvironmentBase::Bind(b);
    b.Field("spawnPointRoot", spawnPointRoot);
    b.Field("numberOfWorkers", numberOfWorkers);
    b.Field("workerPrefab", workerPrefab);
}

void ProductionEnvironment::OnEnvironmentStart() {
    manager_ = ProductionManager::Find(GetScene(), ManagerTag());
    managerRef_.Reset(manager_);
    if (manager_) {
        manager_->spawnUnitsEvent.Subscribe(this, &ProductionEnvironment::SpawnUnits);
        numberOfWorkers = manager_->production.workerNumber;
    }
    spawnPoints.clear();
    if (spawnPointRoot) Collect(*spawnPointRoot, spawnPoints);
    SetNextCameraTransform();
}

void ProductionEnvironment::OnDestroy() {
    // The raw pointer is used only while managerRef_ still holds, so teardown does not depend on
    // which of the two goes first.
    if (manager_ && managerRef_) {
        manager_->spawnUnitsEvent.Unsubscribe(this, &ProductionEnvironment::SpawnUnits);
    }
}

bool ProductionEnvironment::Place(size_t index) {
    if (index >= spawnPoints.size()) {
        engine::Log::Warning(GetObject().name + ": worker " + std::to_string(index + 1) +
                             " has no place among " + std::to_string(spawnPoints.size()));
        return false;
    }
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    auto asset = catalogue ? catalogue->LoadByPath(workerPrefab, "template") : nullptr;
    if (!asset) {
        engine::Log::Error(GetObject().name + ": no worker template \"" + workerPrefab + "\"");
        return false;
    }
    engine::GameObject* figure =
        engine::InstantiateTemplate(GetScene(), *asset, &GetObject(), *catalogue);
    if (!figure) return false;
    const engine::Transform& point = spawnPoints[index]->GetTransform();
    figure->GetTransform().SetPositionAndRotation(point.Position(), point.Rotation());
    // A figure without a WorkerController still counts as placed; it is just not listed in
    // workers.
    if (auto* worker = figure->GetComponent<WorkerController>()) workers.push_back(worker);
    return true;
}

void ProductionEnvironment::SpawnUnits() {
    int32_t count = manager_ ? manager_->production.workerNumber : numberOfWorkers;
    for (int32_t i = 0; i < count; ++i) {
        // Stops at the first failure, so 130 workers on 100 points log one warning and not thirty.
        if (!Place(static_cast<size_t>(i))) break;
    }
}

void ProductionEnvironment::SpawnNextUnit() {
    if (!manager_ || !managerRef_) return;
    int32_t n = manager_->production.workerNumber;
    numberOfWorkers = n;
    // The count already includes the new worker, so the eighth goes to point 7. A count of 0 would
    // wrap to a huge index, which Place turns away.
    Place(static_cast<size_t>(n - 1));
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Voice_Yes", 1.0f, 0.0f, 0.0f, true);
    }
}

}  // namespace game
