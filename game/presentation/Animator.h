#pragma once
// Plays one animator controller on a character model: parameters, the current state and its
// clip time advance with game time, and the clips' events call the object's receivers by name
// (AnimationEventReceiver). The renderer samples the pose from CurrentClip() and
// CurrentClipTime().
//
// Settings: `controller` (a controller file), `clips` (the model's clip events file), `model`
// (the model the renderer draws), `speed` (overall playback speed).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/PoseSampler.h"
#include "engine/core/Component.h"

namespace engine {
class SkinnedMeshRenderer;
struct GltfModel;
}  // namespace engine

namespace game {

class AnimationEventReceiver;

// Puts its object where a node of the animated model is in the current pose (a weapon in the
// hand: the node "WeaponContainer" under the right hand).
class BoneAttachment : public engine::Component {
public:
    std::string node;
    void Bind(engine::Binder& b) override;
};

class Animator : public engine::Component {
public:
    std::string controller;
    std::string clips;
    std::string model;
    float speed = 1.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Update() override;
    // Poses the skinned mesh renderer on the object (if any) and the bone attachments below.
    void LateUpdate() override;

    // Plays another controller from its first state (the clips stay the model's).
    bool SetController(std::shared_ptr<const engine::AnimatorController> next);
    bool SetControllerFile(std::string_view contentPath);

    bool SetTrigger(std::string_view name) { return runtime_.SetTrigger(name); }
    bool ResetTrigger(std::string_view name) { return runtime_.ResetTrigger(name); }
    bool IsTriggerSet(std::string_view name) const { return runtime_.IsTriggerSet(name); }
    bool SetFloat(std::string_view name, float value) { return runtime_.SetFloat(name, value); }
    float GetFloat(std::string_view name) const { return runtime_.GetFloat(name); }
    void SetSpeed(float value);
    float Speed() const { return speed; }

    std::string_view CurrentStateName() const { return runtime_.CurrentStateName(); }
    const engine::AnimationClip* CurrentClip() const { return runtime_.CurrentClip(); }
    float CurrentClipTime() const { return runtime_.CurrentClipTime(); }
    const engine::AnimatorRuntime& Runtime() const { return runtime_; }
    bool Ready() const { return runtime_.IsInitialized(); }

private:
    void Dispatch(std::string_view functionName);
    void FindReceivers();
    void FindSkin();

    struct Attached {
        engine::Transform* transform = nullptr;
        int node = -1;
    };
    engine::AnimatorRuntime runtime_;
    std::shared_ptr<const engine::ClipLibrary> clipSet_;
    std::vector<AnimationEventReceiver*> receivers_;
    bool receiversFound_ = false;
    engine::SkinnedMeshRenderer* skin_ = nullptr;
    const engine::Skeleton* skeleton_ = nullptr;
    const engine::GltfModel* gltf_ = nullptr;
    std::vector<Attached> attached_;
    bool skinFound_ = false;
    engine::PoseSampler sampler_;
};

}  // namespace game
