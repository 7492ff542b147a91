#pragma once
// The part of a workplace the player taps: the mine's rock (MineRockInteraction) and the farm's
// field (CropInteraction). A press on it (not on a screen button over it) casts a ray from the
// tap camera against the layer "Interact"; a hit shakes it, shows the hit effect half a unit
// towards the camera, and finds a gem by chance (written at once) or one unit of an unlocked
// loot (live only), shown by a floating "+ 1" with the icon.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
}

namespace game {

class ProductionManager;

// The physics layer of what the player taps in the camp.
inline constexpr int kInteractLayer = 10;

class TapInteraction : public engine::Component {
public:
    float shakeDuration = 0.5f;
    float shakeIntensity = 0.1f;
    float shakeTimer = 0.0f;
    glm::vec3 hitPoint{0.0f};
    engine::Camera* currentCamera = nullptr;
    std::shared_ptr<const engine::Asset> hitEffect;        // template
    std::shared_ptr<const engine::Asset> resourceDisplay;  // template of a UIDisplay_Resource
    std::vector<std::string> hitSoundClips;
    int32_t taps = 0;  // taps taken so far (read by scripts)

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Update() override;

    void Shake() { shakeTimer = shakeDuration; }
    // A tap's find at the hit point: a gem or, failing it, a loot (Production::Tap).
    void ResourceUpdate();

protected:
    virtual std::string_view ManagerTag() const = 0;

private:
    void Hit(const glm::vec3& point, const glm::vec3& direction);
    void ShowDisplay(std::string_view spriteName);
    engine::Routine Expire(engine::GameObject* effect);
    // The scene's manager, found by its tag once and then kept (it lives as long as the scene).
    ProductionManager* Manager() const;
    mutable engine::Ref<ProductionManager> manager_;
    glm::vec3 rest_{0.0f};
};

class MineRockInteraction : public TapInteraction {
protected:
    std::string_view ManagerTag() const override { return "WorkplaceManager"; }
};

class CropInteraction : public TapInteraction {
protected:
    std::string_view ManagerTag() const override { return "FarmManager"; }
};

}  // namespace game
