#pragma once
// The world map's top bar: grain, gems and gold as stored, the soldiers fit for duty, and two
// panels shown in turn every 5 seconds: the survivors rescued and the share of land held. The
// back button leads to the main menu; the dispatch button sounds the call to battle. It re-reads
// the save on the map's resourceUpdateEvent.
#include <string>

#include "engine/core/Routine.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class DataManager;
class WorldmapManager;

class WorldmapTopCanvas : public UIBase {
public:
    engine::Button* backButton = nullptr;
    engine::Button* dispatchButton = nullptr;
    engine::GameObject* savedPopulationUI = nullptr;
    engine::GameObject* landCapturedUI = nullptr;
    engine::Text* savedPopulation = nullptr;
    engine::Text* landCapturedPercent = nullptr;
    engine::Text* grainText = nullptr;
    engine::Text* gemText = nullptr;
    engine::Text* goldText = nullptr;
    engine::Text* soldierNumberText = nullptr;
    WorldmapManager* worldmapManager = nullptr;
    DataManager* dataManager = nullptr;
    std::string survivedPopulationWord;
    std::string areaCapturedWord;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void UpdateResources();
    void BackButton_Clicked();
    void DispatchButton_Clicked();

private:
    engine::Routine SwitchPanels();

    engine::RoutineId switching_ = 0;
    engine::Ref<engine::Component> managerRef_;
    bool subscribed_ = false;
};

}  // namespace game
