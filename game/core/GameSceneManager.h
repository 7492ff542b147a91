#pragma once
// The scene state machine. The game is always in one SceneState; every change of screen is one
// SceneTransition call, which destroys the screens of the state left, releases and loads asset
// groups, shows the next screen, sets the game speed, starts the music and raises the wave
// notifications the battle listens to.
#include <array>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace game {

class AddressableManager;
class ObjectPooler;

class GameSceneManager : public Singleton<GameSceneManager> {
public:
    // The nineteen screen slots: a configured scene-asset name and the live object.
    enum class Slot {
        login_canvas,
        intro_canvas,
        tutorial_canvas,
        mainMenu,
        worldMap,
        communication,
        mine_canvas,
        mine3D,
        mine3D_storage,
        farm,
        farm3D,
        farm3D_storage,
        residential,
        residentialManager,
        barrack,
        barrackManager,
        frontline_menu,
        frontline,
        defensiveWallUpgrade,
        Count
    };
    static constexpr size_t kSlotCount = static_cast<size_t>(Slot::Count);
    static std::string_view SlotName(Slot slot);

    engine::Event<> waveStartEvent;
    engine::Event<> waveEndVictoryEvent;
    engine::Event<> waveEndDefeatedEvent;
    engine::Event<> waveEndEvent;
    engine::Event<> frontLineExitEvent;
    engine::Event<bool> returnFromEquipmentEvent;
    // Raised once the battle scene is gone and the front-line menu shows in its place (the ad
    // manager shows its interstitial then).
    engine::Event<> battleLeftEvent;

    ObjectPooler* objectPooler = nullptr;
    AddressableManager* assetManager = nullptr;
    SceneState currentSceneState = SceneState::None;
    std::array<std::string, kSlotCount> slotNames;
    std::array<engine::Ref<engine::GameObject>, kSlotCount> slotObjects;
    std::shared_ptr<const engine::Asset> register_prefab;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void SceneTransition(SceneState nextSceneState);
    void SceneTransition_AssetLoaded(SceneState nextSceneState);
    void FrontLineExitEventTrigger() { frontLineExitEvent.Raise(); }
    void ReturnedFromEquipmentEventTrigger() { returnFromEquipmentEvent.Raise(true); }

    engine::GameObject* Current(Slot slot) const {
        return slotObjects[static_cast<size_t>(slot)].Get();
    }

private:
    // Each step gives false when the transition must stop there.
    void Destroy(Slot slot);
    void Release(SceneState group);
    bool Load(SceneState group);
    bool Show(Slot slot);
    void Music(AudioClipName clip, float volume);
    bool RunTransition(SceneState next, SceneState current);
};

}  // namespace game
