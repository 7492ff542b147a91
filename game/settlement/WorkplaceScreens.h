#pragma once
// The screens around a workplace: its menu (enter, storage view, return; the mine's also leads
// to the farm), the top bar of its 3D scene (the counter and the camp's balances, back and camera
// buttons) and the top bar of its storage view. The mine's and the farm's screens are these
// classes with their own states, keys and tags.
#include <string>

#include "game/core/Enums.h"
#include "game/core/UIBase.h"
#include "game/settlement/CampTopBar.h"

namespace engine {
class Text;
}

namespace game {

class ProductionManager;
class StorageView;

class WorkplaceMenuBase : public UIBase {
public:
    engine::Button* enterButton = nullptr;
    engine::Button* storageButton = nullptr;
    engine::Button* farmButton = nullptr;
    engine::Button* returnButton = nullptr;
    engine::Button* residenceButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void EnterButton_Clicked();
    void StorageButton_Clicked();
    void FarmButton_Clicked();
    void ReturnButton_Clicked();
    void ResidenceButton_Clicked();

protected:
    virtual SceneState EnterState() const = 0;
    virtual SceneState StorageState() const = 0;
    void Go(SceneState state);
};

class WorkplaceMenuCanvas : public WorkplaceMenuBase {
protected:
    SceneState EnterState() const override { return SceneState::Mine3D; }
    SceneState StorageState() const override { return SceneState::Mine3D_Storage; }
};

// The farm menu has no way to the mine nor to the residences.
class FarmMenuCanvas : public WorkplaceMenuBase {
protected:
    SceneState EnterState() const override { return SceneState::Farm3D; }
    SceneState StorageState() const override { return SceneState::Farm3D_Storage; }
};

class ProductionTopBar : public CampTopBar {
public:
    engine::Text* counterText = nullptr;  // the mine's depth, the farm's exp
    std::string counterTextString;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void UpdateCounter();
    void BackButton_Clicked();
    void CameraButton_Clicked();

protected:
    virtual std::string_view ManagerTag() const = 0;
    virtual std::string_view CounterLabelKey() const = 0;
    virtual std::string_view SmallUnit() const = 0;
    virtual std::string_view LargeUnit() const = 0;
    virtual SceneState BackState() const = 0;

private:
    ProductionManager* manager_ = nullptr;
    engine::Ref<engine::Component> managerRef_;
    bool subscribed_ = false;
};

class WorkplaceTopCanvas : public ProductionTopBar {
public:
    engine::Text*& depth = counterText;
    std::string& depthTextString = counterTextString;
    void Bind(engine::Binder& b) override;

protected:
    std::string_view ManagerTag() const override { return "WorkplaceManager"; }
    std::string_view CounterLabelKey() const override { return "Depth"; }
    std::string_view SmallUnit() const override { return " mm"; }
    std::string_view LargeUnit() const override { return " m"; }
    SceneState BackState() const override { return SceneState::Mine; }
};

class FarmTopCanvas : public ProductionTopBar {
public:
    engine::Text*& exp = counterText;
    std::string& farmExpTextString = counterTextString;
    void Bind(engine::Binder& b) override;

protected:
    std::string_view ManagerTag() const override { return "FarmManager"; }
    std::string_view CounterLabelKey() const override { return "Exp"; }
    std::string_view SmallUnit() const override { return ""; }
    std::string_view LargeUnit() const override { return " k"; }
    SceneState BackState() const override { return SceneState::Farm; }
};

class StorageTopBar : public CampTopBar {
public:
    void Awake() override;
    void Start() override;

    void Initialize(StorageView* view);
    void BackButton_Clicked();
    void CameraButton_Clicked();

protected:
    virtual SceneState BackState() const = 0;

private:
    StorageView* view_ = nullptr;
    engine::Ref<engine::Component> viewRef_;
};

class Mine3DStorageTop : public StorageTopBar {
protected:
    SceneState BackState() const override { return SceneState::Mine; }
};

class FarmTopStorageCanvas : public StorageTopBar {
protected:
    SceneState BackState() const override { return SceneState::Farm; }
};

}  // namespace game
