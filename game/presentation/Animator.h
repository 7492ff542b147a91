#pragma once
// Plays one animator controller on a character model: parameters, the current state and its
// clip time advance with game time, and the clips' events call the object's receivers by name
// (AnimationEventReceiver), whether or not anything draws the model. The pose is sampled from
// CurrentClip() and CurrentClipTime() only for what reads it: the skinned renderer on the object
// when it is drawn (it asks through RefreshPose), and the bone attachments below, placed every
// frame from the nodes they hang from.
//
// Settings: `controller` (a controller file), `clips` (the model's clip events file), `model`
// (the model the renderer draws), `speed` (overall playback speed).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/PoseSampler.h"
#include "engine/core/Component.h"
#include "engine/render/scene/MeshRenderer.h"

namespace engine {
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

class Animator : public engine::Component, private engine::SkinPoser {
public:
    std::string controller;
    std::string clips;
    std::string model;
    float speed = 1.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Update() override;
    // Places the bone attachments below; the skinned mesh renderer on the object (if any) is
    // posed when it is next drawn or read.
    void LateUpdate() override;
    void OnDestroy() override;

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
    const engine::SkinnedClip* PlayingClip() const;
    void PlaceAttachments();
    // Samples the whole pose into the renderer when the animator has moved since it last did.
    void PoseSkin() override;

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
    engine::NodeSet attachedNodes_;  // the attachments' nodes and their ancestors
    bool skinFound_ = false;
    bool poseStale_ = false;  // the state or time has moved since the renderer was posed
    engine::PoseSampler sampler_;
};

}  // namespace game
