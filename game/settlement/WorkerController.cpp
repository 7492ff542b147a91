/*
 * Gives a worker figure its own place in the digging loop and plays a clink as its loops pass.
 * Start picks the offset and start time and hands both to the material; Update works from the same
 * two values on the processor side, so sound and picture share one clock. previousLoopNumber keeps
 * a loop from clinking twice.
 */
#include "game/settlement/WorkerController.h"

#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/core/ObjectPooler.h"

namespace game {

void WorkerController::Bind(engine::Binder& b) {
    b.Field("eventActivcationTime", eventActivcationTime);
    b.Field("animationLength", animationLength);
    b.Field("startTime", startTime);
    b.Field("timeOffset", timeOffset);
    b.Field("previousLoopNumber", previousLoopNumber);
    b.Field("hitSoundClips", hitSoundClips);
    b.Field("hitEffect", hitEffect, "template");
    b.Field("hitEffectTransform", hitEffectTransform);
    b.Field("clinks", clinks);
}

void WorkerController::Start() {
    // A random delay of up to two seconds keeps figures that start together from moving in step.
    timeOffset = engine::Random::Global().Range(0.0f, 2.0f);
    startTime = static_cast<float>(GetScene().GetTime().timeSinceLevelLoad);
    if (auto* renderer = GetObject().GetComponentInChildren<engine::MeshRenderer>(true)) {
        engine::PropertyBlock& block = renderer->GetPropertyBlock();
        block.SetFloat("_TimeOffset", timeOffset);
        block.SetFloat("_AnimationLength", animationLength);
        block.SetFloat("_StartTime", startTime);
        // Workers never reach the wall: their loop is the only one they play.
        block.SetFloat("_AttackPos", -1.0e6f);
    }
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (hitEffect && hitEffectTransform && catalogue) {
        engine::GameObject* effect =
            engine::InstantiateTemplate(GetScene(), *hitEffect, hitEffectTransform, *catalogue);
        if (effect) {
            effect->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            if (auto* r = effect->GetComponentInChildren<engine::MeshRenderer>(true)) {
                // The effect gets the figure's own offset and start time, so it is timed with this
                // figure and not with its neighbours.
                r->GetPropertyBlock().SetFloat("_TimeOffset", timeOffset);
                r->GetPropertyBlock().SetFloat("_ActivationTime", startTime);
            }
        }
    }
}

void WorkerController::Update() {
    // Also guards the division below against a length of 0.
    if (animationLength <= 0.0f) return;
    double now = GetScene().GetTime().timeSinceLevelLoad;
    // Counts loops since the delayed start. With startTime 10, timeOffset 1 and a length of 2, the
    // time 16 gives (16 - 10 - 1) / 2 = 2.5, which is loop 2.
    double phase = (now - startTime - timeOffset) / animationLength;
    // floor matters before the offset has passed: -0.3 becomes -1, the initial previousLoopNumber,
    // where a bare cast would give 0.
    int32_t loop = static_cast<int32_t>(std::floor(phase));
    if (loop == previousLoopNumber || std::fmod(phase, animationLength) < eventActivcationTime)
        return;
    previousLoopNumber = loop;
    if (hitSoundClips.empty()) return;
    int pick = engine::Random::Global().Range(0, static_cast<int>(hitSoundClips.size()));
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, hitSoundClips[pick], 0.08f, 0.0f,
                                    0.05f, false);
    }
    ++clinks;
}

}  // namespace game
