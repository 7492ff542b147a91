#pragma once
// The ranking window: five categories, each with its button and selection frame; the rows of the
// top players go under `elementRoot` and the player's own rank into `myScoreElement`. Opens on
// the population ranking.
#include <string>

#include "game/core/UIBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class FirebaseManager;
class ScoreElement;

class RankCanvas : public UIBase {
public:
    engine::Button* closeButton = nullptr;
    engine::Button* populationButton = nullptr;
    engine::Button* goldCoinButton = nullptr;
    engine::Button* foodButton = nullptr;
    engine::Button* gemButton = nullptr;
    engine::Button* waveLevelButton = nullptr;
    engine::GameObject* populationSelectionFrame = nullptr;
    engine::GameObject* goldCoinSelectionFrame = nullptr;
    engine::GameObject* foodSelectionFrame = nullptr;
    engine::GameObject* gemSelectionFrame = nullptr;
    engine::GameObject* waveLevelSelectionFrame = nullptr;
    engine::GameObject* elementRoot = nullptr;  // container of the rows
    ScoreElement* myScoreElement = nullptr;     // the player's own rank
    FirebaseManager* firebaseManager = nullptr;
    std::string currentCategory;  // the member the list shows

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void DeActivateAllGlowSelectionFrame();
    // Shows `frame`, loads the ranking by `member`.
    void SelectCategory(engine::GameObject* frame, const std::string& member);

    void PopulationButtonClicked();
    void GoldCoinButtonClicked();
    void FoodButtonClicked();
    void GemButtonClicked();
    void WaveLevelButtonClicked();
    void CloseButtonClicked();

private:
    void Connect(bool on);
};

}  // namespace game
