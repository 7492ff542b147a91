#pragma once
// The battle's skill bar at the bottom of the screen: the wall's level and hit points, and five
// skill buttons (grenade, repair, mortar, airstrike, electric fence), each with its price in
// gold, a lock while the skill is not bought and a cooldown overlay that empties as the skill
// becomes ready again, with the whole seconds still to wait written over it. A press buys the skill
// with in-battle gold and starts it; the automatic entries press a button only when it can be
// pressed. Purchases are possible only while a wave runs.
#include <limits>
#include <string>

#include "game/battle/BattleScreens.h"
#include "game/battle/ui/SkillBarRules.h"
#include "game/core/LanguageFollow.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class AirstrikeSkillManager;
class DataManager;
class ElectricFenceSkillManager;
class GameBattleManager;
class GameSceneManager;
class MortarSkillManager;

class InBattleMenuCanvas : public UIBase, public BattleSkillBar {
public:
    static constexpr float kReady = std::numeric_limits<float>::infinity();

    DataManager* dataManager = nullptr;
    GameSceneManager* gameSceneManager = nullptr;
    engine::Component* tutorialManager = nullptr;
    GameBattleManager* gameBattleManager = nullptr;

    engine::GameObject* repairLock = nullptr;
    engine::GameObject* grenadeLock = nullptr;
    engine::GameObject* mortarLock = nullptr;
    engine::GameObject* airstrikeLock = nullptr;
    engine::GameObject* electricFenceLock = nullptr;
    bool buttonsActive = false;

    engine::Button* repairButton = nullptr;
    engine::Image* repairCooltimeImage = nullptr;
    engine::Text* repairCooltimeText = nullptr;
    float repairButtonCoolTime = 0.0f;
    float repairButtonCoolTimeCounter = kReady;
    bool repairButton_Active = true;
    engine::Text* repairSkillCost = nullptr;

    engine::Button* grenadeButton = nullptr;
    engine::Image* grenadeCooltimeImage = nullptr;
    engine::Text* grenadeCooltimeText = nullptr;
    float grenadeButtonCoolTime = 0.0f;
    float grenadeButtonCoolTimeCounter = kReady;
    bool grenadeButton_Active = true;
    engine::Text* grenadeSkillCost = nullptr;

    engine::Button* mortarButton = nullptr;
    engine::Image* mortarCooltimeImage = nullptr;
    engine::Text* mortarCooltimeText = nullptr;
    float mortarButtonCooltime = 0.0f;
    float mortarButtonCooltimeCounter = kReady;
    bool mortarButton_Active = true;
    engine::Text* mortarSkillCost = nullptr;

    engine::Button* airstrikeButton = nullptr;
    engine::Image* airstrikeCooltimeImage = nullptr;
    engine::Text* airstrikeCooltimeText = nullptr;
    float airstrikeButtonCooltime = 0.0f;
    float airstrikeButtonCooltimeCounter = kReady;
    bool airstrikeButton_Active = true;
    engine::Text* airstrikeSkillCost = nullptr;

    engine::Button* electricFenceButton = nullptr;
    engine::Image* electricFenceCooltimeImage = nullptr;
    engine::Text* electricFenceCooltimeText = nullptr;
    float electricFenceButtonCooltime = 0.0f;
    float electricFenceButtonCooltimeCounter = kReady;
    bool electricFenceButton_Active = true;
    engine::Text* electricFenceSkillCost = nullptr;

    MortarSkillManager* mortarSkillManager = nullptr;
    AirstrikeSkillManager* airstrikeSkillManager = nullptr;
    ElectricFenceSkillManager* electricFenceSkillManager = nullptr;

    engine::Text* defensiveWallLevel_text = nullptr;
    engine::Text* defensiveWallHealth_current_text = nullptr;
    engine::Image* defensiveWallProgressBar = nullptr;
    std::string defensiveWallHealth_max;
    std::string levelStringText;
    std::string defensiveWallStringText;

    int32_t grenadeSkillCost_Amount = 0;
    int32_t repairSkillCost_Amount = 0;
    int32_t mortarSkillCost_Amount = 0;
    int32_t airstrikeSkillCost_Amount = 0;
    int32_t electricFenceSkillCost_Amount = 0;

    InBattleMenuCanvas();

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The wall display (the battle calls these).
    void UpdateDefensiveWall(std::string_view level, std::string_view max,
                             std::string_view current) override;
    void UpdateDefensiveWall(std::string_view current) override;

    // Automatic use: a press only when the button can be pressed.
    void Grenade_Auto() override;
    void Repair_Auto() override;
    void Mortar_Auto() override;
    void Airstrike_Auto() override;
    void ElectricFence_Auto() override;

    void GrenadeButton_Clicked();
    void RepairButton_Clicked();
    void MortarButton_Clicked();
    void AirstrikeButton_Clicked();
    void ElectricFenceButton_Clicked();

    // Handlers.
    void ActivateButtons() { buttonsActive = true; }
    void DeActivateButtons() { buttonsActive = false; }
    void InitializeSkills();
    void SkillCostUpdate();
    // The battle's wall events: its hit points changed; a blow struck it.
    void WallChanged();
    void WallStruck();
    void Tutorial_DefensiveWall_Enter_2_2();
    void Tutorial_DefensiveWall_InBattle_2();
    void Tutorial_DefensiveWall_BattleEnded();

    bool SkillReady(BattleSkill skill) const;
    // Whether the tutorial's battle lends the skill (used for nothing at its tutorial row).
    bool SkillLent(BattleSkill skill) const { return TutorialLendsSkill(skill, stateAtStart_); }

private:
    // One skill's widgets and state, pointing into the fields above.
    struct Slot {
        BattleSkill skill;
        engine::Button** button;
        engine::Image** cooltimeImage;
        engine::Text** cooltimeText;
        float* cooldown;
        float* counter;
        bool* active;
        engine::Text** costText;
        int32_t* costAmount;
        engine::GameObject** lock;
    };
    Slot& SlotOf(BattleSkill skill);
    const Slot& SlotOf(BattleSkill skill) const;
    void SetUpCooldown(BattleSkill skill, const std::string& level);
    void Clicked(BattleSkill skill);
    void RunAction(BattleSkill skill);
    void Auto(BattleSkill skill);
    void Unsubscribe();
    GameBattleManager* Battle() const;

    // The wall's words and the "Free" of lent skills again, in the language just chosen.
    void Retranslate();

    Slot slots_[battleSkillCount];
    std::string wallLevel_;  // the level the wall display was last set up with
    LanguageFollow language_;
    engine::Ref<engine::Component> battleRef_;
    bool subscribed_ = false;
    bool tutorialSubscribed_ = false;
    // The tutorial's step when the bar started: it decides which skills the battle lends.
    TutorialState stateAtStart_ = TutorialState::Tutorial_Finished;
};

}  // namespace game
