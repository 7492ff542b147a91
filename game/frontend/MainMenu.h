#pragma once
// The main menu, the hub of the camp: the stored gold, gems, grain and residents, the player's
// name and id code, and eight buttons to the areas (and back to the title). It starts the
// tutorial's welcome for a registered newcomer and its closing explanation after the first
// battle, and follows the tutorial's locks: during the welcome nothing can be pressed, then only
// the front line, glowing. A gear opens the settings.
#include "engine/core/Component.h"
#include "game/core/Enums.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class TutorialManager;

class MainMenu : public UIBase {
public:
    engine::Button* communicationButton = nullptr;
    engine::Button* frontlineButton = nullptr;
    engine::Button* mineButton = nullptr;
    engine::Button* farmButton = nullptr;
    engine::Button* residentialButton = nullptr;
    engine::Button* barrackButton = nullptr;
    engine::Button* worldmapButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* settingsButton = nullptr;
    std::shared_ptr<const engine::Asset> settingsPopup;  // template
    engine::Text* goldAmount = nullptr;
    engine::Text* gemAmount = nullptr;
    engine::Text* grainAmount = nullptr;
    engine::Text* populationAmount = nullptr;
    engine::Text* userName = nullptr;
    engine::Text* idCode = nullptr;
    TutorialManager* tutorialManager = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void CommunicationButton_Clicked();
    void FrontlineButton_Clicked();
    void MineButton_Clicked();
    void FarmButton_Clicked();
    void ResidentialButton_Clicked();
    void BarrackButton_Clicked();
    void WorldmapButton_Clicked();
    void BackButton_Clicked();
    // Opens the settings popup over the menu.
    void SettingsButton_Clicked();

    // Registration succeeded while the menu is shown: show the new name and id code.
    void UpdateUserName();
    // Tutorial hooks.
    void Tutorial_Welcome();
    void ShowDefensiveWall();

    // Re-reads the stored resources into the four texts.
    void ShowResources();

private:
    void Go(SceneState state);
    engine::Routine NameDisplay();
    engine::RoutineId nameRoutine_ = 0;
    engine::Ref<engine::Component> accounts_;
    engine::Ref<engine::Component> tutorial_;
};

}  // namespace game
