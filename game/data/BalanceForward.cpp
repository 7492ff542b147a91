/*
 * Relays balance changes from the purse to a target event; data_ remembers the subscribed manager,
 * so a repeated Start does not subscribe twice.
 */
#include "game/data/BalanceForward.h"

#include "game/data/DataManager.h"

namespace game {

void BalanceForward::Start() {
    if (data_) return;
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->purse.balancesChangedEvent.Subscribe(this, &BalanceForward::Forward);
    data_.Reset(data);
}

void BalanceForward::Stop() {
    if (DataManager* data = data_.Get())
        data->purse.balancesChangedEvent.Unsubscribe(this, &BalanceForward::Forward);
    data_.Reset(nullptr);
}

}  // namespace game
