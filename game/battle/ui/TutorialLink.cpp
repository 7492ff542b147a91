/*
 * Answers for the tutorial from its manager when there is one. Without a manager, only the current
 * step has a substitute, the stored index; moving on does nothing and no event is found.
 */
#include "game/battle/ui/TutorialLink.h"

#include "game/data/DataManager.h"
#include "game/frontend/TutorialManager.h"

namespace game {

TutorialState TutorialLink::Current() {
    if (TutorialManager* tutorial = TutorialManager::Instance()) return tutorial->currentState;
    DataManager* data = DataManager::Instance();
    if (!data) return TutorialState::None;
    auto stored = data->ReadUserDataInt(UserDataType::TutorialIndex);
    // Checked before the cast, so a missing, negative or too large index becomes None instead of
    // an enum value that names no step.
    if (!stored || *stored < 0 ||
        static_cast<size_t>(*stored) >= engine::EnumCount<TutorialState>()) {
        return TutorialState::None;
    }
    return static_cast<TutorialState>(*stored);
}

engine::Component* TutorialLink::Manager() {
    return TutorialManager::Instance();
}

void TutorialLink::MoveTo(TutorialState next) {
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->SetStateTransition(next);
}

engine::Event<>* TutorialLink::EventOf(TutorialState step, bool live) {
    TutorialManager* t = nullptr;
    if (live) {
        t = TutorialManager::m_Instance.Get();
        // A manager counts as gone when either it or its object is destroyed, so no pointer into
        // its events is handed out.
        if (t && (t->IsDestroyed() || t->GetObject().IsDestroyed())) t = nullptr;
    } else {
        t = TutorialManager::Instance();
    }
    if (!t) return nullptr;
    // The returned pointer leads into the manager itself and must not be kept beyond its life.
    switch (step) {
        case TutorialState::Tutorial_Welcome:
            return &t->tutorial_Welcome;
        case TutorialState::Tutorial_Welcome_Show_DefensiveWall:
            return &t->tutorial_Welcome_Show_DefensiveWall;
        case TutorialState::Tutorial_DefensiveWall_Enter:
            return &t->tutorial_DefensiveWall_Enter;
        case TutorialState::Tutorial_DefensiveWall_Enter_2_2:
            return &t->tutorial_DefensiveWall_Enter_2_2;
        case TutorialState::Tutorial_DefensiveWall_InBattle_1:
            return &t->tutorial_DefensiveWall_InBattle_1;
        case TutorialState::Tutorial_DefensiveWall_InBattle_2:
            return &t->tutorial_DefensiveWall_InBattle_2;
        case TutorialState::Tutorial_DefensiveWall_BattleEnded:
            return &t->tutorial_DefensiveWall_BattleEnded;
        // Steps without an event give null, which Subscribe reports as false.
        default:
            return nullptr;
    }
}

}  // namespace game
