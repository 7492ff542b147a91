#pragma once
// The storage view of a workplace: a 3D scene of the treasure (the mine's gold) or the harvest
// (the farm's grain) piled up. Of its groups the last one whose threshold the balance reaches is
// shown, the others hidden (all hidden below every threshold). It sets its fog, moves its camera
// to the first viewpoint, makes its top bar and shows its dialogue.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "game/settlement/EnvironmentBase.h"

namespace game {

// The group shown for a balance: the last index whose threshold it reaches, or -1.
int32_t ShownStorageGroup(const std::vector<int32_t>& thresholds, int64_t balance);

class StorageView : public EnvironmentBase {
public:
    std::vector<engine::GameObject*> levelGroup;
    std::vector<int32_t> levelGroupActivation;
    std::shared_ptr<const engine::Asset> topCanvas;  // template
    std::string dialogueName;
    int32_t shownGroup = -1;

    void Bind(engine::Binder& b) override;
    void OnDestroy() override;

protected:
    virtual std::string_view BalanceKey() const = 0;
    void OnEnvironmentStart() override;

private:
    engine::Ref<engine::GameObject> top_;
};

class Mine3DStorage : public StorageView {
protected:
    std::string_view BalanceKey() const override { return "GoldCoin"; }
};

class FarmEnvironment_Storage : public StorageView {
protected:
    std::string_view BalanceKey() const override { return "Grain"; }
};

}  // namespace game
