/*
 * Turns an Escape or Back key event into a press on one marked button. BackKeyRules picks it from
 * the sorting order and interactable flag of each active candidate. Only when there is no
 * candidate at all can the quit question open, and then only in scenes whose state allows it.
 */
#include "game/core/BackKey.h"

#include <vector>

#include "engine/core/Binder.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/BackKeyRules.h"
#include "game/core/GameSceneManager.h"
#include "game/core/UIBase.h"

namespace game {

int BackKeyTarget::SortingOrder() const {
    // A target outside any canvas ranks as order 0.
    const engine::Canvas* canvas = GetObject().GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

void BackKey::Bind(engine::Binder& b) {
    b.Field("quitPopup", quitPopup, "template");
    b.Field("quitQuestions", quitQuestions);
}

void BackKey::Update() {
    for (const engine::InputEvent& e : engine::Input::Get().Events()) {
        if (e.kind == engine::InputEvent::Kind::Key && (e.text == "Escape" || e.text == "Back")) {
            Press();
        }
    }
}

engine::Button* BackKey::Press() {
    std::vector<BackKeyTarget*> marked;
    GetScene().FindObjectsOfType(marked);
    // The two lists grow in step, so the index chosen among the candidates also finds the button.
    std::vector<engine::Button*> buttons;
    std::vector<BackCandidate> candidates;
    for (BackKeyTarget* target : marked) {
        auto* button = target->GetComponent<engine::Button>();
        // Hidden or disabled buttons drop out here, while a locked one stays in the list and so
        // keeps the quit question from opening.
        if (!button || !button->IsActiveAndEnabled()) continue;
        buttons.push_back(button);
        candidates.push_back({target->SortingOrder(), button->IsInteractable()});
    }
    if (auto chosen = BackKeyRules::Choose(candidates)) {
        engine::Button* button = buttons[*chosen];
        engine::Log::Debug("back: " + button->GetObject().Path());
        button->Press();
        return button;
    }
    if (!candidates.empty()) return nullptr;  // the frontmost is locked: nothing happens

    GameSceneManager* scenes = GameSceneManager::m_Instance.Get();
    if (!scenes || !BackKeyRules::AsksToQuit(scenes->currentSceneState)) return nullptr;
    // Counts only the popups that were really made.
    if (MakePopupFrom(GetScene(), quitPopup, "the back key")) ++quitQuestions;
    return nullptr;
}

}  // namespace game
