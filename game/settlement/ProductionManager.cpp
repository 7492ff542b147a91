/*
 * Runs a workplace scene around one Production. Start reads the tables, opens the production,
 * builds the screens and the environment from templates, and then starts two routines: one
 * produces and saves every five seconds, the other advances the counter every second. Production
 * does the arithmetic and the saving, and this code passes the results on to the screens and event
 * listeners. The mine and farm managers differ here in their tables, tags and bound fields.
 */
#include "game/settlement/ProductionManager.h"

#include "engine/core/Binder.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/data/DataManager.h"
#include "game/settlement/ProductionEnvironment.h"
#include "game/settlement/ResourceList.h"

namespace game {
namespace {

double Now() {
    engine::LocalClock* clock = engine::Services::Get().clock;
    return clock ? clock->Now() : 0.0;
}

}  // namespace

void ProductionManager::Bind(engine::Binder& b) {
    b.Field("topCanvas", topCanvas, "template");
    b.Field("resourceCanvas", resourceCanvas, "template");
    b.Field("environment", environment, "template");
    b.Field("hireRewardCanvas", hireRewardCanvas, "template");
    b.Field("dialogueName", dialogueName);
    b.Field("opened", opened);
    // The field is bound as a signed number, so the unsigned one is viewed through its signed
    // counterpart, which C++ aliasing rules allow. Both types have 64 bits, so nothing is cut off.
    b.Field("timePassed", reinterpret_cast<int64_t&>(production.timePassed));
    b.Field("dataSaveIndex", production.dataSaveIndex);
}

ProductionManager* ProductionManager::Find(engine::Scene& scene, std::string_view tag) {
    engine::GameObject* root = scene.FindWithTag(tag);
    return root ? root->GetComponent<ProductionManager>() : nullptr;
}

// A missing template or catalogue gives null and not a failure, so Start carries on without that
// screen.
engine::GameObject* ProductionManager::Make(const AssetPtr& asset, engine::GameObject* parent) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!asset || !catalogue) return nullptr;
    return engine::InstantiateTemplate(GetScene(), *asset, parent, *catalogue);
}

void ProductionManager::Start() {
    DataManager* data = DataManager::Instance();
    std::string error;
    // The test for the data manager has to come first, because both ReadTables overrides
    // dereference DataManager::Instance() without checking it.
    auto tables = data ? ReadTables(error) : std::nullopt;
    if (!tables) {
        engine::Log::Error(std::string(Kind().name) + " does not open: " + error);
        return;
    }
    production = Production(Kind(), std::move(*tables));
    WorkplaceLedger& ledger = CampLedger();
    if (!production.Open(ledger, Now())) return;
    // Set only after a successful Open, since it is what allows the save on leaving. A Production
    // that was built but not opened holds zeros, and writing those would wipe the stored amounts.
    opened = true;

    top_.Reset(Make(topCanvas, nullptr));
    resources_.Reset(Make(resourceCanvas, nullptr));
    environment_.Reset(Make(environment, &GetObject()));
    hire_.Reset(Make(hireRewardCanvas, nullptr));
    // Raised after the environment is made, because the environment is what subscribes to it and
    // places the figures.
    spawnUnitsEvent.Raise();
    // Some kinds take this step in addition to the one CounterRoutine makes on its first pass, so
    // their first production tick already sees the advanced counter.
    if (Kind().counterStepBeforeRoutines) DistanceUpdate();
    StartRoutine(ProductionRoutine());
    StartRoutine(CounterRoutine());
    if (!dialogueName.empty()) MakeSceneDialogue(GetScene(), dialogueName);
}

void ProductionManager::OnDestroy() {
    // Three of these were made without a parent, so they are destroyed here by hand. An empty
    // reference, for a template that was not made, is skipped.
    for (engine::Ref<engine::GameObject>* made : {&top_, &resources_, &environment_, &hire_}) {
        if (engine::GameObject* o = made->Get()) GetScene().Destroy(o);
    }
    TransferLocalToPersistentData();
}

void ProductionManager::TransferLocalToPersistentData() {
    if (!opened) return;
    production.TransferLocalToPersistentData(CampLedger());
}

// Works the capacity out from the level in the ledger, not from the value production keeps. An
// unknown loot name gives 0.
int32_t ProductionManager::GetStorageMax(std::string_view lootName) {
    for (size_t i = 0; i < production.LootCount(); ++i) {
        if (production.KeyAt(i) != lootName) continue;
        return StorageAt(production.Tables().storage, production.StorageLevel(CampLedger(), i))
            .capacity;
    }
    return 0;
}

ProductionEnvironment* ProductionManager::Environment() const {
    engine::GameObject* o = environment_.Get();
    return o ? o->GetComponent<ProductionEnvironment>() : nullptr;
}

ResourceListCanvas* ProductionManager::ResourceScreen() const {
    engine::GameObject* o = resources_.Get();
    return o ? o->GetComponentInChildren<ResourceListCanvas>(true) : nullptr;
}

// The counter is advanced and written before the event, so listeners that read it find the new
// value.
void ProductionManager::DistanceUpdate() {
    production.CounterStep(CampLedger());
    counterUpdateEvent.Raise();
}

void ProductionManager::ResourceUpdate() {
    // Looked up again at each tick and allowed to be null: without a screen the loots are still
    // produced and saved. The row passed on is the index in the eligible list, not the loot's
    // position in the table.
    ResourceListCanvas* screen = ResourceScreen();
    production.Tick(CampLedger(), Now(), [screen](size_t row, int32_t amount) {
        if (screen) screen->UpdateResource(row, amount);
    });
}

engine::Routine ProductionManager::ProductionRoutine() {
    while (true) {
        // Works first and waits afterwards, so the first tick, with its save, comes on the
        // routine's first pass and not five seconds later.
        ResourceUpdate();
        co_await engine::WaitForSeconds{5.0f};
    }
}

engine::Routine ProductionManager::CounterRoutine() {
    while (true) {
        // Steps come five times as often as production ticks, so a tick usually sees the depth
        // gained over several steps.
        DistanceUpdate();
        co_await engine::WaitForSeconds{1.0f};
    }
}

void WorkplaceManager::Bind(engine::Binder& b) {
    ProductionManager::Bind(b);
    b.Field("workerNumber", workerNumber);
    b.Field("rockInteraction", rockInteraction);
}

// Finds the manager under the same tag that WorkplaceEnvironment searches for; the two strings
// have to change together.
WorkplaceManager* WorkplaceManager::Current(engine::Scene& scene) {
    engine::GameObject* root = scene.FindWithTag("WorkplaceManager");
    return root ? root->GetComponent<WorkplaceManager>() : nullptr;
}

std::optional<WorkplaceTables> WorkplaceManager::ReadTables(std::string& error) const {
    return ReadMineTables(*DataManager::Instance(), error);
}

void FarmManager::Bind(engine::Binder& b) {
    ProductionManager::Bind(b);
    b.Field("workerNumber", workerNumber);
    b.Field("cropInteraction", cropInteraction);
}

// The farm's counterpart, tied in the same way to the tag in FarmEnvironment.
FarmManager* FarmManager::Current(engine::Scene& scene) {
    engine::GameObject* root = scene.FindWithTag("FarmManager");
    return root ? root->GetComponent<FarmManager>() : nullptr;
}

// Relies on an existing DataManager, which Start checks before calling. An empty result makes
// Start log the error text and leave the farm unopened.
std::optional<WorkplaceTables> FarmManager::ReadTables(std::string& error) const {
    return ReadFarmTables(*DataManager::Instance(), error);
}

}  // namespace game
