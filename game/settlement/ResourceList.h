#pragma once
// The resource list of a workplace: one row per loot of its table (the mine's 14 ores, the
// farm's 14 crops) with its icon, name and live amount (red once it reaches its capacity) and a
// sell button; in its upgrade view each row shows its storage level and an upgrade button,
// hidden at the last level. The list sells every row at once (0.5 s between sold rows), and its
// mode button switches every row between the two views. The mine's WorkplaceResourceCanvas and
// WorkplaceResourceElement and the farm's FarmResourceCanvas and FarmResourceElement are these
// classes with their workplace's tag.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"
#include "game/core/UIBase.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class ProductionManager;
class UIUpgrade;

class ResourceRow : public UIBase {
public:
    engine::Image* icon = nullptr;
    engine::Text* name_amount = nullptr;
    engine::Button* sellButton = nullptr;
    engine::Text* levelInfo = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::CanvasGroup* resourceModeCanvasGroup = nullptr;
    engine::CanvasGroup* storageModeCanvasGroup = nullptr;
    std::shared_ptr<const engine::Asset> upgradeDialogue;  // template of a UIUpgrade
    std::string displayName;
    std::string levelTextString;
    int32_t position = 0;  // the loot's row in its table
    bool red = false;      // the amount has reached its capacity

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void InitializeData(size_t lootPosition);
    void UpdateData_local(int32_t newValue);
    void UpdateData_Storage();
    void GlowButton();
    void SellButton_Clicked();
    bool IsNotEmpty() const;
    int64_t ConvertValue(int32_t value) const;
    void UpgradeButton_Clicked();
    void SwitchMode();

    ProductionManager* Manager() const;

protected:
    virtual std::string_view ManagerTag() const = 0;

private:
    void ShowView(engine::CanvasGroup* group, bool on);
    bool subscribed_ = false;
    bool storageShown_ = false;
};

class WorkplaceResourceElement : public ResourceRow {
public:
    int64_t ConvertToGold(int32_t value) const { return ConvertValue(value); }

protected:
    std::string_view ManagerTag() const override { return "WorkplaceManager"; }
};

class FarmResourceElement : public ResourceRow {
public:
    int64_t ConvertToGrain(int32_t value) const { return ConvertValue(value); }

protected:
    std::string_view ManagerTag() const override { return "FarmManager"; }
};

class ResourceListCanvas : public UIBase {
public:
    std::shared_ptr<const engine::Asset> rowTemplate;
    engine::GameObject* rowParent = nullptr;
    std::vector<ResourceRow*> resourceElementList;
    engine::Button* upgradeModeButton = nullptr;
    engine::Button* sellAllButton = nullptr;
    ResourceMode resourceMode = ResourceMode::Resource;
    int32_t columns = 1;              // rows are laid out in this many columns
    glm::vec2 rowStep{0.0f, 100.0f};  // from one column and one row to the next
    int32_t rowsSold = 0;             // rows the last sell-all has sold (read by scripts)

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateResource(size_t resourceIndex, int32_t newValue);
    void UpgradeModeButton_Clicked();
    void SellAllButton_Clicked();

protected:
    virtual std::string_view ManagerTag() const = 0;

private:
    engine::Routine SellAll();
    engine::RoutineId sellAll_ = 0;
    bool made_ = false;
};

class WorkplaceResourceCanvas : public ResourceListCanvas {
protected:
    std::string_view ManagerTag() const override { return "WorkplaceManager"; }
};

class FarmResourceCanvas : public ResourceListCanvas {
protected:
    std::string_view ManagerTag() const override { return "FarmManager"; }
};

}  // namespace game
