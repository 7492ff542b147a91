#pragma once
// The upgrade screen at the wall (scene state DefensiveWallUpgrade): it makes the resource bar,
// the upgrade list and the hire-and-reward panel from their templates, then the screen's
// dialogue, and destroys the three screens with itself. While the screen is open every balance
// the purse changes, whoever asked for it, raises its resourceUpdateEvent once, and the resource
// bar reads the save store again. Found by the scene tag "DefensiveWallUpgradeManager".
#include <memory>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/BalanceForward.h"

namespace game {

class DefensiveWallUpgradeManager : public engine::Component {
public:
    static constexpr const char* kTag = "DefensiveWallUpgradeManager";
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    engine::Event<> resourceUpdateEvent;
    AssetPtr top_canvas;
    AssetPtr upgrade_canvas;
    AssetPtr reward_canvas;
    engine::GameObject* top_canvas_current = nullptr;
    engine::GameObject* upgrade_canvas_current = nullptr;
    engine::GameObject* reward_canvas_current = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnEnable() override { balanceForward_.Start(); }
    void OnDisable() override { balanceForward_.Stop(); }
    void OnDestroy() override;

    // The manager of the open upgrade screen, found by its tag; null when none is open.
    static DefensiveWallUpgradeManager* Find(const engine::Scene& scene);

private:
    engine::GameObject* Make(const AssetPtr& asset);
    engine::Ref<engine::GameObject> made_[3];
    BalanceForward balanceForward_{resourceUpdateEvent};
};

}  // namespace game
