#pragma once
// Loads the game's assets from the catalogue: the common interface sprites and common audio
// clips once at start-up, and the scene assets of the current scene state's group (labelled with
// the state's name) while that state is shown.
#include <map>
#include <memory>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace game {

// Fixed path prefixes of built-in resources loaded by path.
struct ResourceFilePath {
    static constexpr const char* CreaturePrefabPath = "Creature/";
    static constexpr const char* RankIconPath = "RankIcon/";
    static constexpr const char* UIRankDisplayPrefabPath = "UIDisplay/Prefab_UIRankDisplay";
    static constexpr const char* UIEquipDisplayPrefabPath = "UIDisplay/Prefab_UIEquipDisplay";
    static constexpr const char* ShadowPrefabPath = "Shadow/Prefab_Shadow";
    static constexpr const char* BarrierPrefabPath = "Barrier/";
    static constexpr const char* BarrierIconPath = "BarrierIcon/";
};

class AddressableManager : public Singleton<AddressableManager> {
public:
    using LoadHandle = engine::AssetCatalogue::LoadId;
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    std::string label_commonUI = "Common_UI";
    std::string label_commonAudio = "Common_Audio";

    LoadHandle commonAudioClip_handler = 0;
    std::map<std::string, AssetPtr, std::less<>> commonAudioClips;
    LoadHandle commonUI_handler = 0;
    std::map<std::string, AssetPtr, std::less<>> commonUISprites;
    std::map<SceneState, LoadHandle> sceneObjectHandlers;
    std::map<std::string, AssetPtr, std::less<>> sceneObjects;
    SceneState nextSceneState = SceneState::None;

    void Bind(engine::Binder& b) override;
    // Starts the start-up chain: common sprites, then common audio, then the title screen.
    void Awake() override;
    // Replaces the base handler: destroying the loader does not shut the type down.
    void OnDestroy() override;

    AssetPtr GetAudioClip(std::string_view searchKey) const;
    AssetPtr GetUISprite(std::string_view searchKey) const;
    // Starts loading group `scene`; false when that group's load is still held.
    bool LoadScene(SceneState scene);
    void ClearScene(SceneState scene);
    AssetPtr GetSceneAsset(std::string_view searchKey) const;

    // True once both common sets have loaded (the first screen can be shown).
    bool CommonSetsLoaded() const { return commonLoaded_; }

private:
    void LoadCommonUI();
    void LoadCommonAudio();
    bool commonLoaded_ = false;
};

}  // namespace game
