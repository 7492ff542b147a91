/*
 * Shows a pile that matches a stored balance. When the environment starts, the view reads the
 * balance under its subclass's key, activates one group by threshold, sets the camera, then makes
 * the top bar and, if one is named, the dialogue. The bar is a separate object, which the view
 * destroys along with itself.
 */
#include "game/settlement/StorageView.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/data/TableValues.h"
#include "game/settlement/WorkplaceLedger.h"
#include "game/settlement/WorkplaceScreens.h"

namespace game {

int32_t ShownStorageGroup(const std::vector<int32_t>& thresholds, int64_t balance) {
    int32_t shown = -1;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        // The loop does not stop at a match, so a later one wins: {0, 100, 500} with 250 gives 1.
        if (balance >= thresholds[i]) shown = static_cast<int32_t>(i);
    }
    return shown;
}

void StorageView::Bind(engine::Binder& b) {
    EnvironmentBase::Bind(b);
    b.Field("levelGroup", levelGroup);
    b.Field("levelGroupActivation", levelGroupActivation);
    b.Field("topCanvas", topCanvas, "template");
    b.Field("dialogueName", dialogueName);
    b.Field("shownGroup", shownGroup);
}

void StorageView::OnEnvironmentStart() {
    auto text = CampLedger().Read(BalanceKey());
    // A missing or unreadable balance counts as 0.
    int64_t balance = text ? ParseTableInt64(*text).value_or(0) : 0;
    shownGroup = ShownStorageGroup(levelGroupActivation, balance);
    for (size_t i = 0; i < levelGroup.size(); ++i) {
        // With more thresholds than groups, an index past the last group hides them all.
        if (levelGroup[i]) levelGroup[i]->SetActive(static_cast<int32_t>(i) == shownGroup);
    }
    SetNextCameraTransform();
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (topCanvas && catalogue) {
        top_.Reset(engine::InstantiateTemplate(GetScene(), *topCanvas, nullptr, *catalogue));
        if (engine::GameObject* top = top_.Get()) {
            if (auto* bar = top->GetComponentInChildren<StorageTopBar>(true)) bar->Initialize(this);
        }
    }
    if (!dialogueName.empty()) MakeSceneDialogue(GetScene(), dialogueName);
}

void StorageView::OnDestroy() {
    if (engine::GameObject* top = top_.Get()) GetScene().Destroy(top);
}

}  // namespace game
