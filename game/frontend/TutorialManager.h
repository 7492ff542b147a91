#pragma once
// Walks a new player once through a fixed sequence: the welcome on the main menu, the way to the
// wall, the first wave with two skills, the end of that battle and a closing explanation. Every
// move may show the dialogue named after the step, start the battle music and raise the step's
// notification; the screens involved listen and lock every button except the one the player is
// meant to press, which glows. Only the end of the sequence is saved.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class DataManager;

class TutorialManager : public Singleton<TutorialManager> {
public:
    TutorialState currentState = TutorialState::Tutorial_Welcome;
    DataManager* dataManager = nullptr;

    // Raised on entering the step of the same name, before the step is recorded, so that
    // subscribers still see the previous step in currentState.
    engine::Event<> tutorial_Welcome;
    engine::Event<> tutorial_Welcome_Show_DefensiveWall;
    engine::Event<> tutorial_DefensiveWall_Enter;
    engine::Event<> tutorial_DefensiveWall_Enter_2_2;
    engine::Event<> tutorial_DefensiveWall_InBattle_1;
    engine::Event<> tutorial_DefensiveWall_InBattle_2;
    engine::Event<> tutorial_DefensiveWall_BattleEnded;

    // Seconds between the start of the first wave and the skills' step.
    static constexpr float kSkillsDelay = 13.5f;

    void Bind(engine::Binder& b) override;
    // Reads the stored step once, so that a menu starting in the same frame already sees it.
    void Awake() override;

    // Performs the entry actions of `next`, raises its notification, then records it.
    void SetStateTransition(TutorialState next);
    // Waits `seconds` of game time, then SetStateTransition(next); replaces a pending one.
    void DelayStateTransition(TutorialState next, float seconds);
    bool DelayedTransitionPending() const;

    // Every button among the container's active descendants becomes usable or not.
    static void EnableDisableAllButtons(engine::GameObject* container, bool isOn);
    static void EnableDisableButton(engine::Button* button, bool isOn);
    static void ActivateDeActivateButtonGlow(engine::Button* button, bool isOn);

    // The stored step, parsed; the welcome (with an error naming the value) when it is not a
    // step number.
    static TutorialState ParseStoredState(const std::string& stored);

private:
    void ReadStoredState();
    void ShowDialogue(TutorialState state);
    void PlayBattleMusic();
    engine::Routine Delayed(TutorialState next, float seconds);

    engine::RoutineId delayedTransition_ = 0;
    bool stateRead_ = false;
};

}  // namespace game
