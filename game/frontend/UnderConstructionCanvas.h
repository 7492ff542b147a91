#pragma once
// The screen of an area of the camp whose buildings are not up yet (mine, farm, residences,
// barracks, world map): the area's name, a line saying it is being built, and a back button to
// the main menu. The main menu's buttons keep their transitions; this screen stands in the
// area's slot until the area's own screens arrive, so the player is never stuck there.
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UnderConstructionCanvas : public UIBase {
public:
    engine::Button* backButton = nullptr;
    engine::Text* areaName = nullptr;  // the area's name, from the language table
    engine::Text* notice = nullptr;    // "Under construction", from the language table

    void Bind(engine::Binder& b) override;
    void Start() override;

    // Click sound, then back to the main menu (the area's group is released on the way).
    void BackButton_Clicked();
};

}  // namespace game
