#pragma once
// The storage-upgrade dialogue of a resource row: the next level's capacity and its price in
// gold and gems. Confirm charges the price and raises the level in one commit, refreshes the
// row (and so the capacity production uses) and closes; a player who cannot pay hears the click
// and the dialogue stays. Cancel closes it. Either way taps on the rock or the field resume.
#include <string>
#include <string_view>

#include "game/core/UIBase.h"

namespace engine {
class Text;
}

namespace game {

class ResourceRow;
class WorkplaceResourceElement;
class FarmResourceElement;

class UIUpgrade : public UIBase {
public:
    engine::Text* title = nullptr;
    engine::Text* nextlevelInfo = nullptr;
    engine::Text* nextPriceInfo_gold = nullptr;
    engine::Text* nextPriceInfo_gem = nullptr;
    engine::Button* confirmButton = nullptr;
    engine::Button* cancelButton = nullptr;
    std::string upgradeDataName;
    WorkplaceResourceElement* parentResourceElement = nullptr;
    FarmResourceElement* parentResourceElement_farm = nullptr;
    int32_t nextUpgradePrice_gold = 0;
    int32_t nextUpgradePrice_gem = 0;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void InitializeData(ResourceRow* row, std::string_view titleText,
                        std::string_view nextLevelInfo, std::string_view goldCost,
                        std::string_view gemCost, std::string_view dataName);
    void ConfirmButton_Clicked();
    void CancelButton_Clicked();

private:
    void Close();
    ResourceRow* row_ = nullptr;
    engine::Ref<engine::Component> rowRef_;
};

}  // namespace game
