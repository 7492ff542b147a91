/*
 * Makes the barracks scene's three objects from templates in Awake and destroys them in OnDestroy.
 * Each is kept both as a plain pointer, which is a bound field, and in a Ref; later lookups go
 * through the Refs and accept null from them.
 */
#include "game/settlement/BarrackManager.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/settlement/BarrackEnvironment.h"

namespace game {

void BarrackManager::Bind(engine::Binder& b) {
    b.Field("topCanvas", topCanvas, "template");
    b.Field("environment", environment, "template");
    b.Field("hireRewardCanvas", hireRewardCanvas, "template");
    b.Field("topCanvasObject", topCanvasObject);
    b.Field("barrackEnvironment", barrackEnvironment);
    b.Field("hireRewardCanvasObject", hireRewardCanvasObject);
}

BarrackManager* BarrackManager::Find(engine::Scene& scene) {
    // Null when no object has the tag, or when the tagged one lacks this component.
    engine::GameObject* root = scene.FindWithTag("BarrackManager");
    return root ? root->GetComponent<BarrackManager>() : nullptr;
}

engine::GameObject* BarrackManager::Make(const AssetPtr& asset, engine::GameObject* parent) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    // An unset template gives null without a log entry, while a failed one is logged by name.
    // Awake carries on with the next object in both cases.
    if (!asset || !catalogue) return nullptr;
    std::string error;
    engine::GameObject* made =
        engine::InstantiateTemplate(GetScene(), *asset, parent, *catalogue, &error);
    if (!made) engine::Log::Error("the barracks cannot make " + asset->name + ": " + error);
    return made;
}

void BarrackManager::Awake() {
    top_.Reset(topCanvasObject = Make(topCanvas, nullptr));
    // Only the 3D barracks become a child of this object; the two canvases are made without a
    // parent.
    environment_.Reset(barrackEnvironment = Make(environment, &GetObject()));
    hire_.Reset(hireRewardCanvasObject = Make(hireRewardCanvas, nullptr));
}

void BarrackManager::OnDestroy() {
    // The canvases are not children of this object, so they have to be destroyed explicitly.
    for (engine::Ref<engine::GameObject>* made : {&top_, &environment_, &hire_}) {
        if (engine::GameObject* o = made->Get()) GetScene().Destroy(o);
    }
    topCanvasObject = barrackEnvironment = hireRewardCanvasObject = nullptr;
}

BarrackEnvironment* BarrackManager::Environment() const {
    engine::GameObject* o = environment_.Get();
    return o ? o->GetComponent<BarrackEnvironment>() : nullptr;
}

}  // namespace game
