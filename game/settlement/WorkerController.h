#pragma once
// One worker figure: its digging (or hoeing) is baked into its material and played on the
// graphics processor from "_StartTime", "_TimeOffset" and "_AnimationLength", so a hundred
// figures are one instanced draw. Its pick clinks once per loop, when the loop passes
// `eventActivcationTime`.
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"

namespace game {

class WorkerController : public engine::Component {
public:
    float eventActivcationTime = 0.5f;
    float animationLength = 1.0f;
    float startTime = 0.0f;
    float timeOffset = 0.0f;
    int32_t previousLoopNumber = -1;
    std::vector<std::string> hitSoundClips;
    std::shared_ptr<const engine::Asset> hitEffect;  // template
    engine::GameObject* hitEffectTransform = nullptr;
    int32_t clinks = 0;  // clinks played so far (read by scripts)

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;
};

}  // namespace game
