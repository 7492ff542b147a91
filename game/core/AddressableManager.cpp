/*
 * Loads sets of assets by label and keeps them in maps by name. Awake starts a chain in which each
 * callback starts the next step: sprites, then audio, then the move to the login scene. Scene
 * groups load later, on request, with one held handle per scene state that must be cleared before
 * the same group loads again. The getters only search what has been delivered and return null for
 * an unknown name.
 */
#include "game/core/AddressableManager.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/core/Fatal.h"
#include "game/core/GameSceneManager.h"

namespace game {
namespace {

// Needs the asset service to be present. OnDestroy reads the pointer itself instead, so that it
// can leave when there is none.
engine::AssetCatalogue& Catalogue() {
    return *engine::Services::Get().assets;
}

// Adds a delivered set under the asset names; a name twice in one label is an error.
void Fill(std::map<std::string, AddressableManager::AssetPtr, std::less<>>& into,
          const engine::AssetCatalogue::LoadResult& result, std::string_view label) {
    for (const auto& asset : result.assets) {
        // emplace does not overwrite, so the first asset of a name stays and the later one is only
        // logged.
        if (!into.emplace(asset->name, asset).second) {
            engine::Log::Error("asset name \"" + asset->name + "\" appears twice in the label \"" +
                               std::string(label) + "\"");
        }
    }
}

// A set the game cannot run without did not load: the game stops with what failed (the broken
// asset and its file) instead of waiting for ever for a screen that cannot come.
void ReportBrokenSet(std::string_view what, std::string_view label,
                     const engine::AssetCatalogue::LoadResult& result) {
    ReportFatal(std::string(what) + " (label \"" + std::string(label) +
                "\") cannot be loaded: " + result.error);
}

}  // namespace

void AddressableManager::Bind(engine::Binder& b) {
    b.Field("label_commonUI", label_commonUI);
    b.Field("label_commonAudio", label_commonAudio);
}

void AddressableManager::Awake() {
    LoadCommonUI();
}

void AddressableManager::LoadCommonUI() {
    commonUISprites.clear();
    commonUI_handler = Catalogue().LoadByLabel(
        label_commonUI, [this](const engine::AssetCatalogue::LoadResult& result) {
            if (!result.succeeded) {
                ReportBrokenSet("the interface pictures", label_commonUI, result);
                return;  // the start-up chain ends here
            }
            Fill(commonUISprites, result, label_commonUI);
            // Started from inside the callback, so the sprites are already in their map when the
            // audio load begins.
            LoadCommonAudio();
        });
}

void AddressableManager::LoadCommonAudio() {
    commonAudioClips.clear();
    commonAudioClip_handler = Catalogue().LoadByLabel(
        label_commonAudio, [this](const engine::AssetCatalogue::LoadResult& result) {
            if (!result.succeeded) {
                ReportBrokenSet("the game's sounds", label_commonAudio, result);
                return;
            }
            Fill(commonAudioClips, result, label_commonAudio);
            // Set before the transition, so whatever the login scene runs at once already sees
            // both common sets as loaded.
            commonLoaded_ = true;
            if (GameSceneManager* gsm = GameSceneManager::Instance()) {
                gsm->SceneTransition(SceneState::Login);
            }
        });
}

void AddressableManager::OnDestroy() {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!catalogue) return;
    // The callbacks capture this object, so each load is detached before its handle is released.
    catalogue->Detach(commonUI_handler);
    catalogue->Detach(commonAudioClip_handler);
    catalogue->Release(commonUI_handler);
    catalogue->Release(commonAudioClip_handler);
    for (const auto& [state, handle] : sceneObjectHandlers) {
        catalogue->Detach(handle);
        catalogue->Release(handle);
    }
    sceneObjectHandlers.clear();
}

AddressableManager::AssetPtr AddressableManager::GetAudioClip(std::string_view searchKey) const {
    auto it = commonAudioClips.find(searchKey);
    return it == commonAudioClips.end() ? nullptr : it->second;
}

AddressableManager::AssetPtr AddressableManager::GetUISprite(std::string_view searchKey) const {
    // The map's std::less<> lets find take the string_view directly, without building a string.
    auto it = commonUISprites.find(searchKey);
    return it == commonUISprites.end() ? nullptr : it->second;
}

bool AddressableManager::LoadScene(SceneState scene) {
    nextSceneState = scene;
    // The previous scene's assets leave the map here, so GetSceneAsset finds none of them while
    // the new group loads.
    sceneObjects.clear();
    // A second load would overwrite the stored handle, and the first could then no longer be
    // released. ClearScene erases the entry and so allows the group to load again.
    if (sceneObjectHandlers.count(scene)) {
        engine::Log::Error("the asset group \"" + std::string(NameOf(scene)) +
                           "\" is still loaded; it must be released before it loads again");
        return false;
    }
    std::string label(NameOf(scene));
    // The label is captured by copy because the callback may run after this function has returned.
    LoadHandle handle = Catalogue().LoadByLabel(
        label, [this, label](const engine::AssetCatalogue::LoadResult& result) {
            if (result.succeeded) {
                Fill(sceneObjects, result, label);
            } else {
                ReportBrokenSet("the assets of the screen", label, result);
            }
            if (GameSceneManager* gsm = GameSceneManager::Instance()) {
                gsm->SceneTransition_AssetLoaded(nextSceneState);
            }
        });
    sceneObjectHandlers[scene] = handle;
    return true;
}

void AddressableManager::ClearScene(SceneState scene) {
    // Drops this map's references to the assets before their load is released. It happens for
    // whatever scene is named, even one with no held handle.
    sceneObjects.clear();
    auto it = sceneObjectHandlers.find(scene);
    if (it == sceneObjectHandlers.end()) return;
    Catalogue().Detach(it->second);
    Catalogue().Release(it->second);
    // Erasing the entry also keeps OnDestroy from releasing the same handle again.
    sceneObjectHandlers.erase(it);
    engine::Log::Debug(std::string(NameOf(scene)) + " Unloaded");
}

AddressableManager::AssetPtr AddressableManager::GetSceneAsset(std::string_view searchKey) const {
    // Both the search and a miss are logged only at debug level, so the caller has to check for
    // null.
    engine::Log::Debug(searchKey);
    auto it = sceneObjects.find(searchKey);
    if (it != sceneObjects.end()) return it->second;
    engine::Log::Debug(std::string(searchKey) + "is NuLL");
    return nullptr;
}

}  // namespace game
