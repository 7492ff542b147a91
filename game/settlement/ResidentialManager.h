#pragma once
// The manager of the residential scene (tagged "ResidentialManager"). The residential menu makes
// the scene and then asks it for one of its two views: the houses (the top bar, the houses and
// the hiring panel that accepts new residents) or the gathering square (every free resident in
// one crowd, under the top bar). Each view opens with its dialogue. While it is on, every balance
// the purse changes raises resourceUpdateEvent, which the top bar listens to. It destroys what it
// made when it goes.
#include <memory>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "game/data/BalanceForward.h"

namespace game {

class ResidentialCommMeeting;
class ResidentialEnvironment;

class ResidentialManager : public engine::Component {
public:
    enum class ResidentialMode : int32_t { None, Environment, CommMeetingEnvironment };
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    ResidentialMode residentialMode = ResidentialMode::None;
    engine::Event<> resourceUpdateEvent;

    // Templates of what the manager makes.
    AssetPtr residentialEnvironmentPrefab;
    AssetPtr commMeetingPrefab;
    AssetPtr topCanvasPrefab;
    AssetPtr hireRewardCanvasPrefab;

    // Whichever view was made (children of the manager, so they live no longer than it).
    ResidentialEnvironment* residentialEnvironment = nullptr;
    ResidentialCommMeeting* residential_commMeeting = nullptr;

    void Bind(engine::Binder& b) override;
    void OnEnable() override { balanceForward_.Start(); }
    void OnDisable() override { balanceForward_.Stop(); }
    void OnDestroy() override;

    // Builds the view of `mode`: the houses or the gathering square; any other mode builds nothing.
    void Initialize(ResidentialMode mode);
    void ResourceUpdateEvent_Invoke() { resourceUpdateEvent.Raise(); }

    engine::GameObject* TopCanvas() const { return top_.Get(); }
    engine::GameObject* HirePanel() const { return hire_.Get(); }

    // The manager by its tag, when the residential scene is open.
    static ResidentialManager* Find(engine::Scene& scene);

private:
    engine::GameObject* Make(const AssetPtr& asset, engine::GameObject* parent);

    engine::Ref<engine::GameObject> top_;
    engine::Ref<engine::GameObject> environment_;
    engine::Ref<engine::GameObject> hire_;
    engine::Ref<engine::GameObject> commMeeting_;
    BalanceForward balanceForward_{resourceUpdateEvent};
};

}  // namespace game

template <>
struct engine::EnumNames<game::ResidentialManager::ResidentialMode> {
    static constexpr std::array<std::string_view, 3> names = {"None", "Environment",
                                                              "CommMeetingEnvironment"};
};
