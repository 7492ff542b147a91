#pragma once
// The manager of the barracks scene (tagged "BarrackManager"). When it first becomes active it
// makes, in this order, the top bar, the 3D barracks (`barrackEnvironment`) and the hiring panel
// (mode Barrack) from its templates; it destroys whichever of them exist when it goes. While it
// is on, every balance the purse changes raises its resourceUpdateEvent, which the top bar hears.
#include <memory>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/BalanceForward.h"

namespace game {

class BarrackEnvironment;

class BarrackManager : public engine::Component {
public:
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    AssetPtr topCanvas;
    AssetPtr environment;
    AssetPtr hireRewardCanvas;
    engine::GameObject* topCanvasObject = nullptr;
    engine::GameObject* barrackEnvironment = nullptr;
    engine::GameObject* hireRewardCanvasObject = nullptr;

    engine::Event<> resourceUpdateEvent;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnEnable() override { balanceForward_.Start(); }
    void OnDisable() override { balanceForward_.Stop(); }
    void OnDestroy() override;

    void ResourceUpdateEvent_Invoke() { resourceUpdateEvent.Raise(); }

    BarrackEnvironment* Environment() const;

    // The manager of the barracks scene, when it is open.
    static BarrackManager* Find(engine::Scene& scene);

private:
    engine::GameObject* Make(const AssetPtr& asset, engine::GameObject* parent);

    engine::Ref<engine::GameObject> top_;
    engine::Ref<engine::GameObject> environment_;
    engine::Ref<engine::GameObject> hire_;
    BalanceForward balanceForward_{resourceUpdateEvent};
};

}  // namespace game
