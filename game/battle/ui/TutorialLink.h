#pragma once
// The tutorial as the battle screens and the front line follow it: its current step, moving it
// on, and its step notifications. While the tutorial manager is gone (the game shutting down) the
// step is the stored TutorialIndex and there is nothing to subscribe to.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/battle/BattleScreens.h"
#include "game/core/Enums.h"

namespace game {

class TutorialLink {
public:
    static TutorialState Current();
    // The tutorial manager (for the screens' reference to it).
    static engine::Component* Manager();
    static void MoveTo(TutorialState next);
    // The notification raised on entering `step`; null when there is none. `live` only looks at
    // a tutorial manager that is there already (for unsubscribing while the game shuts down).
    static engine::Event<>* EventOf(TutorialState step, bool live = false);

    template <class T>
    static bool Subscribe(TutorialState step, T* owner, void (T::*handler)()) {
        engine::Event<>* e = EventOf(step);
        if (e) e->Subscribe(owner, handler);
        return e != nullptr;
    }
    template <class T>
    static void Unsubscribe(TutorialState step, T* owner, void (T::*handler)()) {
        if (engine::Event<>* e = EventOf(step, true)) e->Unsubscribe(owner, handler);
    }
};

// Placed on the top bar: the battle reads and moves the tutorial through it.
class BattleTutorialLink : public engine::Component, public BattleTutorial {
public:
    TutorialState CurrentTutorialState() const override { return TutorialLink::Current(); }
    void SetStateTransition(TutorialState next) override { TutorialLink::MoveTo(next); }
};

}  // namespace game
