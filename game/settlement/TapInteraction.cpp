/*
 * Turns presses on a 3D object into resources. Update plays the shake and casts a ray for pointer
 * presses; Hit then makes the effect, has ResourceUpdate draw a yield, plays a sound and starts
 * the shake. The yield goes to a floating display and, for loot, to the resource list. Two manager
 * flags gate this: interaction stops Update altogether, while opened holds back only the yield.
 */
#include "game/settlement/TapInteraction.h"

#include "engine/core/Binder.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/PhysicsScene.h"
#include "game/core/AddressableManager.h"
#include "game/core/ObjectPooler.h"
#include "game/settlement/ProductionManager.h"
#include "game/settlement/ResourceList.h"
#include "game/settlement/UIDisplay_Resource.h"

namespace game {

void TapInteraction::Bind(engine::Binder& b) {
    b.Field("shakeDuration", shakeDuration);
    b.Field("shakeIntensity", shakeIntensity);
    b.Field("shakeTimer", shakeTimer);
    b.Field("hitPoint", hitPoint);
    b.Field("currentCamera", currentCamera);
    b.Field("hitEffect", hitEffect, "template");
    b.Field("resourceDisplay", resourceDisplay, "template");
    b.Field("hitSoundClips", hitSoundClips);
    b.Field("taps", taps);
}

void TapInteraction::Awake() {
    // The shake is measured from this position and ends on it, so it is taken before any shake
    // moves the object.
    rest_ = GetObject().GetTransform().LocalPosition();
}

ProductionManager* TapInteraction::Manager() const {
    // The manager is kept after the first find; while there is none, or once the kept one is gone,
    // the next call searches again.
    if (ProductionManager* kept = manager_.Get()) return kept;
    ProductionManager* found = ProductionManager::Find(GetScene(), ManagerTag());
    manager_.Reset(found);
    return found;
}

void TapInteraction::Update() {
    ProductionManager* manager = Manager();
    if (!manager || !manager->interaction) return;
    engine::Transform& transform = GetObject().GetTransform();
    if (shakeTimer > 0.0f) {
        engine::Random& random = engine::Random::Global();
        glm::vec3 jitter;
        // Points outside the unit sphere are drawn again, so no direction is favoured and the
        // offset is never longer than shakeIntensity. For example, (0.9, 0.9, 0) has a squared
        // length of 1.62 and is rejected.
        do {
            jitter = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                      random.Range(-1.0f, 1.0f)};
        } while (glm::dot(jitter, jitter) > 1.0f);
        // The offset is added to the rest position, not the current one, so the object cannot
        // drift from frame to frame.
        transform.SetLocalPosition(rest_ + jitter * shakeIntensity);
        shakeTimer -= GetScene().GetTime().deltaTime;
    } else if (transform.LocalPosition() != rest_) {
        transform.SetLocalPosition(rest_);
    }
    engine::Camera* camera = currentCamera ? currentCamera : engine::Camera::Main();
    if (!camera) return;
    engine::UiSystem* ui = engine::UiSystem::Current();
    for (const engine::InputEvent& e : engine::Input::Get().Events()) {
        if (e.kind != engine::InputEvent::Kind::PointerDown) continue;
        // A press on a screen button over the rock is the button's alone.
        if (ui && ui->IsPointerOverUi(e.pointerId)) continue;
        glm::vec2 screen = engine::Input::Get().screenSize;
        // The event's y runs from the opposite edge to the one the camera expects, so it is
        // flipped: on a screen 1080 high, 200 becomes 880.
        engine::Ray ray = camera->ScreenPointToRay({e.position.x, screen.y - e.position.y});
        PhysicsScene* physics = PhysicsScene::Find(GetScene());
        engine::RaycastHit hit;
        if (!physics || !physics->Raycast(ray.origin, ray.direction, 1.0e9f,
                                          engine::LayerMask::Of(kInteractLayer), hit)) {
            continue;
        }
        // A press that misses moves on to the next event, but the first hit ends the loop, so one
        // frame gives at most one tap.
        Hit(hit.point, ray.direction);
        break;
    }
}

void TapInteraction::Hit(const glm::vec3& point, const glm::vec3& direction) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (hitEffect && catalogue) {
        if (engine::GameObject* effect =
                engine::InstantiateTemplate(GetScene(), *hitEffect, nullptr, *catalogue)) {
            // The effect is moved back along the ray, towards the viewer, so that it does not
            // start inside the surface.
            effect->GetTransform().SetPosition(point - 0.5f * direction);
            StartRoutine(Expire(effect));
        }
    }
    // This must be set before ResourceUpdate, because ShowDisplay places the new display at
    // hitPoint.
    hitPoint = point;
    ++taps;
    ResourceUpdate();
    if (!hitSoundClips.empty()) {
        int pick = engine::Random::Global().Range(0, static_cast<int>(hitSoundClips.size()));
        if (ObjectPooler* pooler = ObjectPooler::Instance()) {
            pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, hitSoundClips[pick], 0.4f, 0.0f,
                                        0.0f, true);
        }
    }
    Shake();
}

engine::Routine TapInteraction::Expire(engine::GameObject* effect) {
    // The effect may be destroyed by something else during the wait, so a Ref is held across it
    // and checked before the destroy.
    engine::Ref<engine::GameObject> held(effect);
    co_await engine::WaitForSeconds{1.5f};
    if (engine::GameObject* o = held.Get()) GetScene().Destroy(o);
}

void TapInteraction::ResourceUpdate() {
    ProductionManager* manager = Manager();
    // While the workplace is not open a tap still has its effect, count, sound and shake, but
    // yields nothing.
    if (!manager || !manager->opened) return;
    engine::Random& random = engine::Random::Global();
    Production::TapResult found =
        manager->production.Tap(CampLedger(), [&random] { return random.Value(); });
    if (found.kind == Production::TapResult::Kind::Nothing) return;
    ShowDisplay(found.key);
    // Other finds show only their display; loot also has an amount that its row in the list must
    // show.
    if (found.kind != Production::TapResult::Kind::Loot) return;
    if (ResourceListCanvas* screen = manager->ResourceScreen()) {
        screen->UpdateResource(found.index, found.amount);
    }
}

void TapInteraction::ShowDisplay(std::string_view spriteName) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!resourceDisplay || !catalogue) return;
    engine::GameObject* o =
        engine::InstantiateTemplate(GetScene(), *resourceDisplay, nullptr, *catalogue);
    if (!o) return;
    o->GetTransform().SetPosition(hitPoint);
    auto* display = o->GetComponentInChildren<UIDisplay_Resource>(true);
    if (!display) return;
    display->restOffset = display->GetObject().GetTransform().LocalPosition();
    display->destroyAfter = true;
    AddressableManager* assets = AddressableManager::Instance();
    // A missing asset manager leaves the display without a sprite, but the "+ 1" still appears.
    display->Initialize(assets ? assets->GetUISprite(spriteName) : nullptr, "+ 1");
}

}  // namespace game
