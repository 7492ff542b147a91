#pragma once
// What every top bar of the camp's 3D scenes holds: the way back, the camera's next viewpoint and
// the four balances (gold, gems, grain, "Population/MaxPopulation"), shown as every top bar
// shows them. The mine's and the farm's bars, their storage views' bars, the barracks' bar and
// the residences' bar are this with their own buttons' ends.
#include "engine/core/Event.h"
#include "game/core/UIBase.h"

namespace engine {
class Text;
}

namespace game {

class CampTopBar : public UIBase {
public:
    engine::Button* backButton = nullptr;
    engine::Button* cameraButton = nullptr;
    engine::Text* goldText = nullptr;
    engine::Text* gemText = nullptr;
    engine::Text* grainText = nullptr;
    engine::Text* populationText = nullptr;

    void Bind(engine::Binder& b) override;

    // Re-reads the balances from the save into the texts the bar has.
    void ShowBalances();

    // Stops following the balances.
    void OnDisable() override;

protected:
    // Shows the balances now and again whenever `event` (the scene manager's
    // resourceUpdateEvent) is raised, until the bar is disabled. `manager` owns the event; once
    // it is gone the bar lets go without touching it. Without a manager the balances are shown
    // once.
    void FollowBalances(engine::Component* manager, engine::Event<>* event);

private:
    engine::Ref<engine::Component> balancesManager_;
    engine::Event<>* balancesEvent_ = nullptr;
};

}  // namespace game
