/*
 * Binds the camp bar's widgets and keeps its balance texts current. FollowBalances subscribes
 * ShowBalances to the manager's event, and OnDisable undoes that subscription.
 */
#include "game/settlement/CampTopBar.h"

#include "engine/core/Binder.h"
#include "engine/ui/Text.h"
#include "game/data/TopBarFigures.h"

namespace game {

void CampTopBar::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("backButton", backButton);
    b.Field("cameraButton", cameraButton);
    b.Field("goldText", goldText);
    b.Field("gemText", gemText);
    b.Field("grainText", grainText);
    b.Field("populationText", populationText);
}

void CampTopBar::ShowBalances() {
    ShowTopBarFigures(goldText, gemText, grainText, populationText);
}

void CampTopBar::FollowBalances(engine::Component* manager, engine::Event<>* event) {
    // Shown before the subscription, so the texts are filled without waiting for the first raise.
    ShowBalances();
    if (!manager || !event) return;
    balancesManager_.Reset(manager);
    balancesEvent_ = event;
    event->Subscribe(this, &CampTopBar::ShowBalances);
}

void CampTopBar::OnDisable() {
    if (balancesEvent_ && balancesManager_)
        balancesEvent_->Unsubscribe(this, &CampTopBar::ShowBalances);
    // With both cleared, a second OnDisable finds nothing to unsubscribe.
    balancesEvent_ = nullptr;
    balancesManager_.Reset(nullptr);
}

}  // namespace game
