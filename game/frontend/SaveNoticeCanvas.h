#pragma once
// The save notice: a band at the top of every screen that tells the player, in their language,
// that progress cannot be saved and why, that saving works again, that a damaged save was
// recovered, or that a stored value cannot be read. It lives with the managers for the whole
// run, shows one notice at a time (SaveNoticeRules) and only reads SaveHealth; its close button
// puts the notice away.
#include <cstdint>

#include "game/core/UIBase.h"
#include "game/data/SaveNoticeRules.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SaveNoticeCanvas : public UIBase {
public:
    engine::GameObject* panel = nullptr;    // shown while there is a notice
    engine::Text* message = nullptr;        // the notice's words
    engine::Button* closeButton = nullptr;  // puts the notice away
    engine::Text* closeLabel = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void CloseButton_Clicked();

    SaveNoticeKind Showing() const { return showing_; }

private:
    void Show(const SaveNotice& notice);

    SaveNoticesSeen seen_;
    SaveNoticeKind showing_ = SaveNoticeKind::None;
    std::vector<std::string_view> shownKeys_;
    std::string shownDetail_;
    double hideAt_ = 0;               // unscaled time a timed notice goes; 0: it stays
    uint64_t chosenAt_ = UINT64_MAX;  // the health's version the notice was chosen for
    bool rechoose_ = true;            // a notice was put away: choose the next one
};

}  // namespace game
