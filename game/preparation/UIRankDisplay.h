#pragma once
// The rank label over a soldier: its rank icon, "Lvl" and its level, and its name. It goes with
// the soldier's battle when the player leaves the front line.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/battle/BattleScreens.h"
#include "game/core/UIBase.h"

namespace engine {
class Asset;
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
    // The rank icon named `rankIcon` (under "RankIcon/"), null when there is none. Every icon of
    // the unit level table is looked up once, the first time one is asked for, so that a rank-up
    // in a wave only picks from this list instead of searching the content files again.
    std::shared_ptr<const engine::Asset> RankIcon(const std::string& rankIcon);
    bool subscribed_ = false;
    bool iconsResolved_ = false;
    std::vector<std::pair<std::string, std::shared_ptr<const engine::Asset>>> icons_;
};

}  // namespace game
