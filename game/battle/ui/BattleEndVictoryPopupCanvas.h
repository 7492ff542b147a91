#pragma once
// The end of a won wave: the reward (one gem and the level times the procedural gold
// multiplier) and a confirm button; the popup confirms itself after three seconds of game time.
// Confirming returns to the wall between waves, where the wave's end pays the reward once: the
// reward is the battle's (GameBattleManager::OwedVictoryReward), which the popup only shows.
#include <string>

#include "game/core/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class DataManager;

class BattleEndVictoryPopupCanvas : public UIBase {
public:
    engine::Button* confirmButton = nullptr;
    DataManager* dataManager = nullptr;
    std::string currentLevel;
    engine::Text* gemText = nullptr;
    engine::Text* goldText = nullptr;
    std::string gemAmount;
    std::string goldAmount;
    float autoConfirmDelay = 3.0f;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void ConfirmButton_Clicked();
    bool Confirmed() const { return confirmed_; }

private:
    engine::Routine ConfirmLater();
    bool confirmed_ = false;
};

}  // namespace game
