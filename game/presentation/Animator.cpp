#include "game/presentation/Animator.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/presentation/AnimationAssets.h"
#include "game/presentation/AnimationEventReceiver.h"

namespace game {

void Animator::Bind(engine::Binder& b) {
    b.Field("controller", controller);
    b.Field("clips", clips);
    b.Field("model", model);
    b.Field("speed", speed);
}

void Animator::Awake() {
    runtime_.SetSpeed(speed);
    runtime_.SetEventCallback([this](std::string_view name) { Dispatch(name); });
    if (!clips.empty()) clipSet_ = LoadClipsFile(clips);
    if (!controller.empty()) SetControllerFile(controller);
}

bool Animator::SetControllerFile(std::string_view contentPath) {
    auto loaded = LoadControllerFile(contentPath);
    if (!loaded) return false;
    controller = std::string(contentPath);
    return SetController(std::move(loaded));
}

bool Animator::SetController(std::shared_ptr<const engine::AnimatorController> next) {
    if (!next) return false;
    if (!clipSet_ && !clips.empty()) clipSet_ = LoadClipsFile(clips);
    static const engine::ClipLibrary kNoClips;
    std::string error;
    if (!runtime_.Initialize(std::move(next), clipSet_ ? *clipSet_ : kNoClips, error)) {
        engine::Log::Error(GetObject().Path() + ": " + error);
        return false;
    }
    runtime_.SetSpeed(speed);
    return true;
}

void Animator::SetSpeed(float value) {
    speed = value;
    runtime_.SetSpeed(value);
}

void Animator::Update() {
    if (!runtime_.IsInitialized()) return;
    runtime_.Update(GetScene().GetTime().deltaTime);
}

void Animator::FindReceivers() {
    receivers_.clear();
    for (const auto& c : GetObject().Components()) {
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) receivers_.push_back(r);
    }
    receiversFound_ = true;
}

void Animator::Dispatch(std::string_view functionName) {
    if (!receiversFound_) FindReceivers();
    for (AnimationEventReceiver* r : receivers_)
        r->OnAnimationEvent(functionName);
}

}  // namespace game
