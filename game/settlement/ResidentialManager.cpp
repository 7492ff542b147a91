/*
 * Builds one of the two residential views and takes it down again. Initialize records the mode,
 * makes the view's objects through Make, keeps them in Ref members and opens the dialogue;
 * OnDestroy walks those same members. The mode doubles as the mark that a view has been built, so
 * one manager builds at most one.
 */
#include "game/settlement/ResidentialManager.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/core/Enums.h"
#include "game/settlement/ResidentialCommMeeting.h"
#include "game/settlement/ResidentialEnvironment.h"

namespace game {

void ResidentialManager::Bind(engine::Binder& b) {
    b.Field("residentialMode", residentialMode);
    b.Field("residentialEnvironmentPrefab", residentialEnvironmentPrefab, "template");
    b.Field("commMeetingPrefab", commMeetingPrefab, "template");
    b.Field("topCanvasPrefab", topCanvasPrefab, "template");
    b.Field("hireRewardCanvasPrefab", hireRewardCanvasPrefab, "template");
}

ResidentialManager* ResidentialManager::Find(engine::Scene& scene) {
    engine::GameObject* root = scene.FindWithTag("ResidentialManager");
    return root ? root->GetComponent<ResidentialManager>() : nullptr;
}

// Gives null after logging when the template or the catalogue is missing; the callers then leave
// the matching view pointer null and carry on with the rest.
engine::GameObject* ResidentialManager::Make(const AssetPtr& asset, engine::GameObject* parent) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!asset || !catalogue) {
        engine::Log::Error("ResidentialManager: a template of the " +
                           std::string(NameOf(residentialMode)) + " view is missing");
        return nullptr;
    }
    return engine::InstantiateTemplate(GetScene(), *asset, parent, *catalogue);
}

void ResidentialManager::Initialize(ResidentialMode mode) {
    // The mode is a bound field as well, so a template that sets it to anything but None makes
    // this refuse the first call too.
    if (residentialMode != ResidentialMode::None) {
        engine::Log::Warning("ResidentialManager: the " + std::string(NameOf(residentialMode)) +
                             " view is open already; " + std::string(NameOf(mode)) +
                             " is not built");
        return;
    }
    // Set before anything is made because Make names this mode in its error. It is not reset when
    // a template is missing, so a second call does not try again.
    residentialMode = mode;
    switch (mode) {
        case ResidentialMode::CommMeetingEnvironment: {
            commMeeting_.Reset(Make(commMeetingPrefab, &GetObject()));
            if (engine::GameObject* o = commMeeting_.Get())
                residential_commMeeting = o->GetComponent<ResidentialCommMeeting>();
            top_.Reset(Make(topCanvasPrefab, nullptr));
            MakeSceneDialogue(GetScene(), NameOf(DialogueType::Dialogue_ResidentialGather_01));
            return;
        }
        case ResidentialMode::Environment: {
            // The top bar and the hiring panel get no parent, while the houses become a child of
            // the manager.
            top_.Reset(Make(topCanvasPrefab, nullptr));
            environment_.Reset(Make(residentialEnvironmentPrefab, &GetObject()));
            if (engine::GameObject* o = environment_.Get())
                residentialEnvironment = o->GetComponent<ResidentialEnvironment>();
            hire_.Reset(Make(hireRewardCanvasPrefab, nullptr));
            MakeSceneDialogue(GetScene(), NameOf(DialogueType::Dialogue_ResidentialEnvironment_01));
            return;
        }
        // The mode is still None after this, so a later call can build a view.
        case ResidentialMode::None:
            return;
    }
}

void ResidentialManager::OnDestroy() {
    // The objects made without a parent would not go with the manager, so each one held is
    // destroyed here; members the chosen view did not use are empty and skipped.
    for (engine::Ref<engine::GameObject>* made : {&top_, &environment_, &hire_, &commMeeting_}) {
        if (engine::GameObject* o = made->Get()) GetScene().Destroy(o);
    }
    // These point to components on the objects just destroyed, so they must not outlast them.
    residentialEnvironment = nullptr;
    residential_commMeeting = nullptr;
}

}  // namespace game
