/*
 * Joins a controller's runtime to the model it animates: the runtime decides which clip plays and
 * at what time, and the sampler turns that into node and joint matrices. Update moves the runtime
 * on; LateUpdate then marks the skin's pose stale and places the attachments, while the costlier
 * full pose waits for PoseSkin. Skin, skeleton and attachments are looked up once, at the first
 * LateUpdate, and the event receivers at the first event.
 */
#include "game/presentation/Animator.h"

#include "engine/animation/GltfImport.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "game/presentation/AnimationAssets.h"
#include "game/presentation/AnimationEventReceiver.h"

namespace game {

void BoneAttachment::Bind(engine::Binder& b) {
    b.Field("node", node);
}

void Animator::Bind(engine::Binder& b) {
    b.Field("controller", controller);
    b.Field("clips", clips);
    b.Field("model", model);
    b.Field("speed", speed);
}

// The clip set is loaded before the controller because SetController hands both to the runtime
// together.
void Animator::Awake() {
    runtime_.SetSpeed(speed);
    runtime_.SetEventCallback([this](std::string_view name) { Dispatch(name); });
    if (!clips.empty()) clipSet_ = LoadClipsFile(clips);
    if (!controller.empty()) SetControllerFile(controller);
}

bool Animator::SetControllerFile(std::string_view contentPath) {
    auto loaded = LoadControllerFile(contentPath);
    if (!loaded) return false;
    // The path is copied into a new string before the assignment, since Awake passes a view of
    // `controller` itself.
    controller = std::string(contentPath);
    return SetController(std::move(loaded));
}

bool Animator::SetController(std::shared_ptr<const engine::AnimatorController> next) {
    if (!next) return false;
    // Covers a controller set before Awake has loaded the clips.
    if (!clipSet_ && !clips.empty()) clipSet_ = LoadClipsFile(clips);
    // Static, so a reference to the empty library stays valid after this call returns.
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

// The flag is set before the early returns, so a failed search is not repeated each frame. The
// renderer gets its poser only once a skeleton is known.
void Animator::FindSkin() {
    skinFound_ = true;
    skin_ = GetComponent<engine::SkinnedMeshRenderer>();
    if (!skin_ || !skin_->model) return;
    const engine::ModelAsset* asset =
        skin_->model->kind == "model" ? skin_->model->As<engine::ModelAsset>() : nullptr;
    if (!asset || !asset->model) return;
    gltf_ = asset->model.get();
    // The first mesh node that draws the renderer's mesh with a valid skin index decides the
    // skeleton; a negative index is passed over.
    for (const engine::MeshNode& n : gltf_->meshNodes) {
        if (n.mesh == skin_->meshIndex && n.skin >= 0 &&
            static_cast<size_t>(n.skin) < gltf_->skeletons.size()) {
            skeleton_ = &gltf_->skeletons[static_cast<size_t>(n.skin)];
            break;
        }
    }
    if (!skeleton_) return;
    skin_->poser = this;
    std::vector<BoneAttachment*> found;
    GetObject().GetComponentsInChildren(found, true);
    std::vector<int> nodes;
    for (BoneAttachment* a : found) {
        int node = skeleton_->FindNode(a->node);
        // An attachment naming an unknown node is logged and left out, so its transform is never
        // moved from here.
        if (node < 0) {
            engine::Log::Error(a->GetObject().Path() + ": the model has no node \"" + a->node +
                               "\"");
            continue;
        }
        attached_.push_back({&a->GetTransform(), node});
        nodes.push_back(node);
    }
    // A node's place depends on its parents' transforms, so the ancestors are sampled too.
    attachedNodes_ = engine::NodeSet::WithAncestors(*skeleton_, nodes);
}

// Matches the runtime's clip to the model's by name. It reads gltf_ unchecked, so callers must
// first test skeleton_, which is set only after gltf_.
const engine::SkinnedClip* Animator::PlayingClip() const {
    const engine::AnimationClip* playing = runtime_.CurrentClip();
    return playing ? gltf_->FindClip(playing->name) : nullptr;
}

void Animator::LateUpdate() {
    if (!skinFound_) FindSkin();
    if (!skin_ || !skeleton_ || !runtime_.IsInitialized()) return;
    poseStale_ = true;
    if (!attached_.empty()) PlaceAttachments();
}

void Animator::PlaceAttachments() {
    sampler_.SampleNodes(*skeleton_, PlayingClip(), runtime_.CurrentClipTime(), attachedNodes_);
    const std::vector<glm::mat4>& nodes = sampler_.NodeTransforms();
    for (const Attached& a : attached_) {
        if (static_cast<size_t>(a.node) >= nodes.size()) continue;
        const glm::mat4& m = nodes[static_cast<size_t>(a.node)];
        // The matrix's fourth column is the position. The other three are brought to unit length,
        // since quat_cast needs a rotation free of scale: a column (0, 2, 0) becomes (0, 1, 0).
        // The attachment's own scale is left alone.
        a.transform->SetLocalPosition(glm::vec3(m[3]));
        a.transform->SetLocalRotation(glm::quat_cast(glm::mat3(glm::normalize(glm::vec3(m[0])),
                                                               glm::normalize(glm::vec3(m[1])),
                                                               glm::normalize(glm::vec3(m[2])))));
    }
}

// Clearing the flag makes several requests between two LateUpdates cost one sampling.
void Animator::PoseSkin() {
    if (!poseStale_ || !skin_ || !skeleton_ || !runtime_.IsInitialized()) return;
    poseStale_ = false;
    sampler_.Sample(*skeleton_, PlayingClip(), runtime_.CurrentClipTime(), skin_->jointMatrices);
}

void Animator::OnDestroy() {
    // The renderer may outlive this animator (destroyed on its own): it must not ask it again.
    // Compared by address, so a renderer already gone is never touched.
    if (skin_ && GetComponent<engine::SkinnedMeshRenderer>() == skin_ && skin_->poser == this)
        skin_->poser = nullptr;
}

// The receiver interface is not a component type, hence the cast on each component. The pointers
// are kept, so receivers belong on the object before its first event.
void Animator::FindReceivers() {
    receivers_.clear();
    for (const auto& c : GetObject().Components()) {
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) receivers_.push_back(r);
    }
    receiversFound_ = true;
}

// Receivers are called in the order of the object's components.
void Animator::Dispatch(std::string_view functionName) {
    if (!receiversFound_) FindReceivers();
    for (AnimationEventReceiver* r : receivers_)
        r->OnAnimationEvent(functionName);
}

}  // namespace game
