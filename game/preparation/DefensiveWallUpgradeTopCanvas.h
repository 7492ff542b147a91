#pragma once
// The upgrade screen's resource bar: gold, gems, grain and population as stored, refreshed on the
// screen's resourceUpdateEvent, and the back button to the front-line menu.
#include "engine/core/Component.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class DataManager;
class DefensiveWallUpgradeManager;

class DefensiveWallUpgradeTopCanvas : public UIBase {
public:
    engine::Button* backButton = nullptr;
    engine::Text* grainText = nullptr;
    engine::Text* gemText = nullptr;
    engine::Text* goldText = nullptr;
    engine::Text* populationText = nullptr;
    DefensiveWallUpgradeManager* upgradeManager = nullptr;
    DataManager* dataManager = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDisable() override;

    void UpdateResources();
    void BackButton_Clicked();

private:
    engine::Ref<engine::Component> managerRef_;
    bool subscribed_ = false;
};

}  // namespace game
