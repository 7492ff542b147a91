#pragma once
// Forwards the purse's balancesChangedEvent to a scene manager's own resource event while the
// manager is on: whoever changes a balance (a purchase on this screen, a hire on another panel, a
// wave banked), the open screen's top bar hears it once through the manager it listens to.
// The manager calls Start in OnEnable and Stop in OnDisable; Stop is safe to call twice and after
// the data manager is gone.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class DataManager;

class BalanceForward {
public:
    explicit BalanceForward(engine::Event<>& target) : target_(target) {}
    ~BalanceForward() { Stop(); }
    BalanceForward(const BalanceForward&) = delete;
    BalanceForward& operator=(const BalanceForward&) = delete;

    void Start();
    void Stop();
    bool Forwarding() const { return data_.Get() != nullptr; }

private:
    void Forward() { target_.Raise(); }

    engine::Event<>& target_;
    engine::Ref<DataManager> data_;
};

}  // namespace game
