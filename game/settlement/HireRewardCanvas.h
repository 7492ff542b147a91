#pragma once
// The hiring and reward panel: it hires one more of what its screen employs for a price and
// offers a reward for watching a rewarded advertisement. Its mode, set in each panel template,
// decides what is hired, what it costs and what the reward is. At the wall (mode DefensiveWall)
// it hires soldiers, up to fifteen, and it is hidden while a wave runs; on the upgrade screen
// (mode DefensiveWallUpgrade) it only offers the reward. In the mine and on the farm (modes Mine
// and Farm) it hires workers, up to a hundred, through the workplace's production; in the
// barracks (mode Barrack) it recruits reserve soldiers for gold and grain, up to six thousand;
// in the residential area (mode Residential) it accepts new residents for grain and gems, up to
// a thousand, without taking anyone free.
#include <string>

#include "game/core/LanguageFollow.h"
#include "game/core/UIBase.h"
#include "game/data/Purse.h"
#include "game/settlement/HireRewardRules.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class HireRewardCanvas : public UIBase {
public:
    using Mode = HireMode;
    enum class VisibilityMode : int32_t { Hide, Show };

    Mode mode = Mode::Mine;
    VisibilityMode visibilityMode = VisibilityMode::Show;
    engine::CanvasGroup* hideButtonCanvasGrp = nullptr;
    engine::CanvasGroup* showButtonCanvasGrp = nullptr;
    engine::CanvasGroup* hireCanvasGrp = nullptr;
    engine::CanvasGroup* rewardCanvasGrp = nullptr;
    engine::Button* hideButton = nullptr;
    engine::Button* showButton = nullptr;
    engine::Button* rewardButton = nullptr;
    engine::Button* hireButton = nullptr;
    engine::Text* reward_gem = nullptr;
    engine::Text* reward_gold = nullptr;
    engine::Text* buttonText = nullptr;
    engine::Text* hire_gem = nullptr;
    engine::Text* hire_gold = nullptr;
    engine::Text* currentWorkerNumber = nullptr;
    engine::Text* hireButtonText = nullptr;
    int32_t reward_gold_amount = 0;
    int32_t reward_gem_amount = 0;
    int32_t reward_grain_amount = 0;
    // The settlement's managers, found by their tags when their screen is open.
    engine::GameObject* workplaceManager = nullptr;
    engine::GameObject* farmManager = nullptr;
    engine::GameObject* residentialManager = nullptr;
    engine::GameObject* barrackManager = nullptr;
    std::string waitingTextString;
    std::string rewardTextString;
    std::string hireTextString;
    std::string currentNumberTextString;
    std::string maxReachedTextString;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateRewardAmount();
    void UpdateWorkerAmount();
    void HideButton_Clicked();
    void ShowButton_Clicked();
    void RewardButton_Clicked();
    void HireButton_Clicked();
    // The wall during a wave: the whole panel invisible and letting touches through, and back.
    void HideAll();
    void UnHideAll();

private:
    // The panel's words in the current language.
    void FetchTexts();
    LanguageFollow language_;
    void SetGroup(engine::CanvasGroup* group, bool on);
    void Refuse(std::string_view dialogue);
    // Whether the purse took the price. Otherwise the refusal its answer calls for: the click,
    // "ICant" and the dialogue named for a short balance or for nobody free (empty: the sounds
    // alone), logged as "`refusedLog`: <the purse's reason>" when `refusedLog` is given; an
    // unreadable balance or a refused save is logged by the purse and refused quietly.
    bool Paid(const PurseQuote& quote, std::string_view shortDialogue,
              std::string_view noRoomDialogue, std::string_view refusedLog = {});
    void HireWallSoldier();
    // A miner or a farmer for the workplace whose scene is open.
    void HireWorker();
    // A reserve soldier for the barracks.
    void HireBarrackSoldier();
    // A new resident of the camp, while the houses are open.
    void AcceptResident();
    bool subscribedWaves_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::HireRewardCanvas::VisibilityMode> {
    static constexpr std::array<std::string_view, 2> names = {"Hide", "Show"};
};
