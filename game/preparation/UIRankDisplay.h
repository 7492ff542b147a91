#pragma once
// The rank label over a soldier: its rank icon, "Lvl" and its level, and its name. It goes with
// the soldier's battle when the player leaves the front line.
#include <string_view>

#include "game/battle/BattleScreens.h"
#include "game/core/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIRankDisplay : public UIBase, public UnitRankDisplay {
public:
    engine::Text* levelText = nullptr;
    engine::Image* rankImage = nullptr;
    engine::Text* nameText = nullptr;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnDestroy() override;

    void Initialize(std::string_view level, std::string_view name) override;
    void FrontLineExit();

private:
    void Unsubscribe();
    bool subscribed_ = false;
};

}  // namespace game
