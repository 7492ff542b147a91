#pragma once
// The battle's top bar. It always shows the next wave's number and the resources. Between waves
// it shows its preparation layout (the start-wave and return buttons, the quick weapon slots,
// the camera buttons and the equip-display toggle); during a wave its in-battle layout (the
// creatures left, pause and force end). It sets the game speed, the automatic modes (the next
// wave after a victory, and skills used by themselves), the weapon slot all soldiers carry, and
// steps the camera between the wall scene's viewpoints.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "game/battle/BattleScreens.h"
#include "game/core/LanguageFollow.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameBattleManager;
class GameSceneManager;

class InBattleTopCanvas : public UIBase, public BattleTopBar {
public:
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    engine::Button* startWaveButton = nullptr;
    engine::Text* nextWaveText = nullptr;
    engine::Text* goldAmountText = nullptr;
    engine::Text* gemAmountText = nullptr;
    engine::Text* grainAmountText = nullptr;
    engine::Text* populationAmountText = nullptr;
    engine::GameObject* creatureNumber = nullptr;
    engine::Text* creatureNumberText = nullptr;
    engine::Button* endWaveButton = nullptr;
    engine::Button* pauseButton = nullptr;
    engine::Button* returnToMainButton = nullptr;
    engine::Button* gameSpeedButton = nullptr;
    int32_t gameSpeedIndex = 0;
    std::vector<float> gameSpeedList;
    engine::Text* speedText = nullptr;
    engine::Button* autoButton = nullptr;
    engine::Image* autoButtonGlow = nullptr;
    engine::Button* skillAutoButton = nullptr;
    engine::Image* skillAutoButtonGlow = nullptr;
    engine::Button* cameraButton = nullptr;
    engine::Button* cameraButton_inBattle = nullptr;
    engine::Button* cameraButton_2 = nullptr;
    engine::Button* equipDisplayModeButton = nullptr;
    engine::Button* equipDisplayModeButton_inBattle = nullptr;
    AssetPtr battleStartPopup;
    engine::GameObject* battleStartPopup_current = nullptr;
    AssetPtr forceEndPopup;
    engine::GameObject* forceEndPopup_current = nullptr;
    AssetPtr pausePopup;
    engine::GameObject* pausePopup_current = nullptr;
    GameBattleManager* gameBattleManager = nullptr;
    GameSceneManager* gameSceneManager = nullptr;
    engine::Component* tutorialManager = nullptr;
    engine::Button* quickChnageButton_1 = nullptr;
    engine::Button* quickChnageButton_2 = nullptr;
    engine::Button* quickChnageButton_3 = nullptr;
    engine::Button* quickChnageButton_4 = nullptr;
    engine::Image* numberImage_1 = nullptr;
    engine::Image* numberImage_2 = nullptr;
    engine::Image* numberImage_3 = nullptr;
    engine::Image* numberImage_4 = nullptr;
    engine::GameObject* prebattleButtonGrp = nullptr;
    engine::GameObject* inBattleButtonGrp = nullptr;
    bool forceEnded = false;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    float GetCurrentGameSpeed() const;
    void UpdateCreatureNumber() override;
    void OnTutorialBattleEnter() override;
    void UpdateData();

    // Buttons.
    void StartNextWave();
    void ForceEnd();
    void Pause();
    void ReturnToMainButton_Clicked();
    void EquipDisplayModeButton_Clicked();
    void SetQuickWeaponIndex(int32_t n);
    void GameSpeedChange();
    void AutoButtonClicked();
    void SkillAutoButtonClicked();
    void CameraButton_Clicked();
    void CameraButton_2_Clicked();

    // Handlers.
    void WaveBegin();
    void WaveEnd();
    void ResourceUpdate();
    void ResourceInBattleUpdate();
    void Tutorial_DefensiveWall_InBattle_1();
    void Tutorial_DefensiveWall_BattleEnded();

private:
    // "Wave N" follows the language.
    LanguageFollow language_;
    GameBattleManager* Battle() const;
    engine::GameObject* Make(const AssetPtr& asset);
    void ShowAutoState();
    void ShowQuickSlot(int32_t n);
    engine::Routine AutomaticStartLater();
    void AutomaticStart();
    engine::Routine CameraTour();
    void Unsubscribe();

    engine::Ref<engine::Component> battleRef_;
    bool subscribed_ = false;
    engine::RoutineId autoStart_ = 0;
};

}  // namespace game
