#pragma once
// The battle fixture with the front line's screens in reach: the upgrade screen, the battle's
// bars and popups, the wall's hire panel and the equipment window, found in the scene as a
// player would see them.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "tests/battle/BattleFixture.h"

namespace game::testing {

class FrontlineFixture : public BattleFixture {
protected:
    template <class T>
    T* Find() const {
        return scene->FindObjectOfType<T>();
    }
    // Boot, then the front-line menu and the upgrade screen.
    void ToUpgradeScreen() {
        Boot();
        for (SceneState next :
             {SceneState::MainMenu, SceneState::Frontline_Menu, SceneState::DefensiveWallUpgrade}) {
            GameSceneManager::Instance()->SceneTransition(next);
            Frames(3);
        }
    }
    // A press of a button as a touch would make it (nothing happens when it is not usable).
    static void Press(engine::Button* button) {
        ASSERT_TRUE(button);
        button->Press();
    }
    static std::string TextOf(const engine::Text* text) { return text ? text->text : "(none)"; }
    static bool Shown(const engine::Component* c) {
        return c && c->GetObject().ActiveInHierarchy();
    }
    bool LoggedSince(uint64_t since, std::string_view part) const {
        return engine::Log::Contains(part, since);
    }
};

}  // namespace game::testing
