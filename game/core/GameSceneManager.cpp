/*
 * Moves the game from screen to screen. SceneTransition is the way in: RunTransition clears away
 * what the old state showed, then shows another template from a group still loaded or asks the
 * asset manager for a new group, and success alone changes currentSceneState. The screen of a
 * newly loaded group is put up by SceneTransition_AssetLoaded, which is given the group's label.
 * Each screen's live object is kept in a slot, so a later transition can destroy it. Battle states
 * mostly raise events over a screen that stays.
 */
#include "game/core/GameSceneManager.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/core/AddressableManager.h"
#include "game/core/DataAccess.h"
#include "game/core/LevelRules.h"
#include "game/core/ObjectPooler.h"

namespace game {
namespace {

// Indexed by the slot's number, so the order must be that of the Slot enum. The strings are also
// the stems of the bound field names, and renaming one cuts it off from its stored field.
constexpr std::array<std::string_view, GameSceneManager::kSlotCount> kSlotNames = {
    "login_canvas",
    "intro_canvas",
    "tutorial_canvas",
    "mainMenu",
    "worldMap",
    "communication",
    "mine_canvas",
    "mine3D",
    "mine3D_storage",
    "farm",
    "farm3D",
    "farm3D_storage",
    "residential",
    "residentialManager",
    "barrack",
    "barrackManager",
    "frontline_menu",
    "frontline",
    "defensiveWallUpgrade"};

using S = SceneState;
using Slot = GameSceneManager::Slot;

// Gives nothing both when no data manager can be had and when the stored number is absent or
// malformed, so callers have one case to handle.
std::optional<int32_t> ReadInt(UserDataType key) {
    DataAccess* data = DataAccess::Get();
    if (!data) return std::nullopt;
    return data->ReadUserDataInt(key);
}

}  // namespace

std::string_view GameSceneManager::SlotName(Slot slot) {
    return kSlotNames[static_cast<size_t>(slot)];
}

void GameSceneManager::Bind(engine::Binder& b) {
    for (size_t i = 0; i < kSlotCount; ++i) {
        // Slot login_canvas gives the fields "login_canvas_name", the asset to show, and
        // "login_canvas_current", the live object.
        b.Field(std::string(kSlotNames[i]) + "_name", slotNames[i]);
        engine::GameObject* current = slotObjects[i].Get();
        b.Field(std::string(kSlotNames[i]) + "_current", current);
    }
    b.Field("register_prefab", register_prefab, "template");
    b.Field("currentSceneState", currentSceneState);
}

void GameSceneManager::Start() {
    objectPooler = ObjectPooler::Instance();
    assetManager = AddressableManager::Instance();
    currentSceneState = SceneState::None;
}

// An empty slot is left alone, so transitions may name each slot that could be filled. The
// reference is cleared at once, so the slot reads as empty from here on.
void GameSceneManager::Destroy(Slot slot) {
    auto& ref = slotObjects[static_cast<size_t>(slot)];
    if (engine::GameObject* o = ref.Get()) GetScene().Destroy(o);
    ref.Reset(nullptr);
}

void GameSceneManager::Release(SceneState group) {
    if (assetManager) assetManager->ClearScene(group);
}

bool GameSceneManager::Load(SceneState group) {
    // False without an asset manager or when the load is refused; SceneTransition then keeps the
    // old state.
    return assetManager && assetManager->LoadScene(group);
}

bool GameSceneManager::Show(Slot slot) {
    size_t i = static_cast<size_t>(slot);
    // The asset is looked up by the bound slotNames entry, not by the slot's own name, which
    // serves the messages below.
    auto asset = assetManager ? assetManager->GetSceneAsset(slotNames[i]) : nullptr;
    if (!asset) {
        engine::Log::Error("cannot show " + std::string(kSlotNames[i]) + ": the scene asset \"" +
                           slotNames[i] + "\" is not loaded");
        return false;
    }
    std::string error;
    engine::GameObject* o = engine::InstantiateTemplate(GetScene(), *asset, nullptr,
                                                        *engine::Services::Get().assets, &error);
    if (!o) {
        engine::Log::Error("cannot show " + std::string(kSlotNames[i]) + ": " + error);
        return false;
    }
    // This replaces the reference only; an object still held in the slot is not destroyed here.
    slotObjects[i].Reset(o);
    return true;
}

void GameSceneManager::Music(AudioClipName clip, float volume) {
    // Looked up again in case the pooler was not there at Start. Without one the music is skipped
    // and the transition goes on.
    if (!objectPooler) objectPooler = ObjectPooler::Instance();
    if (objectPooler) {
        objectPooler->SpawnFromPool_Audio(ObjectTag::BG_Audio, NameOf(clip), volume, 0.0f, 0.1f,
                                          true);
    }
}

namespace {
// A wave ends once: a creature that dies after the last one (a grenade's splash, a burning
// creature) or the wall falling after the victory does not end it again, so the level is raised
// once and one popup shows.
bool WaveHasEnded(SceneState next, SceneState current) {
    const bool waveEnd =
        next == SceneState::BattleEnd_Victory || next == SceneState::BattleEnd_Defeat;
    return waveEnd &&
           (current == SceneState::BattleEnd_Victory || current == SceneState::BattleEnd_Defeat);
}
}  // namespace

void GameSceneManager::SceneTransition(SceneState next) {
    engine::Log::Debug(NameOf(currentSceneState));
    // From BattleEnd_Victory, a later BattleEnd_Defeat stops here with no event raised and the
    // state unchanged. Passing through Frontline makes the next wave's end count again.
    if (WaveHasEnded(next, currentSceneState)) {
        engine::Log::Debug("the wave has already ended (" + std::string(NameOf(currentSceneState)) +
                           "): " + std::string(NameOf(next)) + " is ignored");
        return;
    }
    if (!assetManager) assetManager = AddressableManager::Instance();
    // The state is written after RunTransition returns, so handlers of the events raised inside
    // still see the old one. A transition such a handler starts would have its state overwritten
    // here.
    if (RunTransition(next, currentSceneState)) {
        currentSceneState = next;
    } else {
        engine::Log::Error("scene transition to " + std::string(NameOf(next)) +
                           " stopped; the state stays " + std::string(NameOf(currentSceneState)));
    }
}

bool GameSceneManager::RunTransition(SceneState next, SceneState current) {
    engine::Time& time = GetScene().GetTime();
    switch (next) {
        case S::Login:
            if (current == S::MainMenu) {
                Release(S::MainMenu);
                Destroy(Slot::mainMenu);
            } else if (current == S::Tutorial) {
                Release(S::Tutorial);
                Destroy(Slot::tutorial_canvas);
            } else if (current == S::Intro) {
                Release(S::Intro);
                Destroy(Slot::intro_canvas);
            }
            return Load(S::Login);
        case S::MainMenu: {
            struct Row {
                S from;
                Slot slot;
                S group;
            };
            // One row for each state that leads back to the main menu: the slot to destroy and the
            // group to release. Frontline_Menu releases Frontline, the group it was loaded from.
            static constexpr Row rows[] = {
                {S::Login, Slot::login_canvas, S::Login},
                {S::WorldMap, Slot::worldMap, S::WorldMap},
                {S::Communication, Slot::communication, S::Communication},
                {S::Mine, Slot::mine_canvas, S::Mine},
                {S::Farm, Slot::farm, S::Farm},
                {S::Residential, Slot::residential, S::Residential},
                {S::Frontline_Menu, Slot::frontline_menu, S::Frontline},
                {S::Barrack, Slot::barrack, S::Barrack},
            };
            for (const Row& row : rows) {
                if (current != row.from) continue;
                if (row.from == S::Residential) {
                    // The name is logged first, since Destroy empties the slot.
                    if (engine::GameObject* o = Current(row.slot)) {
                        engine::Log::Debug("destroyed " + o->name);
                    }
                }
                Destroy(row.slot);
                Release(row.group);
                return Load(S::MainMenu);
            }
            // From a state without a row nothing is destroyed or loaded, yet the transition counts
            // as done.
            return true;
        }
        case S::WorldMap:
        case S::Communication:
            Destroy(Slot::mainMenu);
            Release(S::MainMenu);
            return Load(next);
        case S::Mine:
            // Either screen may be the one left, so both are cleared; the empty slot costs
            // nothing.
            if (current == S::Login || current == S::MainMenu) {
                Destroy(Slot::login_canvas);
                Destroy(Slot::mainMenu);
                Release(S::Login);
                Release(S::MainMenu);
                return Load(S::Mine);
            }
            // Back from a 3D view the Mine group is still loaded, so the canvas is shown directly.
            if (current == S::Mine3D || current == S::Mine3D_Storage) {
                Destroy(Slot::mine3D);
                Destroy(Slot::mine3D_storage);
                return Show(Slot::mine_canvas);
            }
            return true;
        case S::Mine3D:
            Destroy(Slot::mine_canvas);
            return Show(Slot::mine3D);
        case S::Mine3D_Storage:
            Destroy(Slot::mine_canvas);
            return Show(Slot::mine3D_storage);
        case S::Farm:
            // The mine menu's way to the farm: the mine's group goes, so a later visit loads it.
            if (current == S::Mine) {
                Destroy(Slot::mine_canvas);
                Release(S::Mine);
                return Load(S::Farm);
            }
            if (current == S::Farm3D || current == S::Farm3D_Storage) {
                Destroy(Slot::farm3D);
                Destroy(Slot::farm3D_storage);
                return Show(Slot::farm);
            }
            if (current == S::MainMenu) {
                Destroy(Slot::mainMenu);
                Release(S::Login);
                Release(S::MainMenu);
                return Load(S::Farm);
            }
            return true;
        case S::Farm3D:
            Destroy(Slot::farm);
            return Show(Slot::farm3D);
        case S::Farm3D_Storage:
            Destroy(Slot::farm);
            return Show(Slot::farm3D_storage);
        case S::Residential:
            if (current == S::ResidentialManager) {
                Destroy(Slot::residentialManager);
                return Show(Slot::residential);
            }
            if (current == S::MainMenu) {
                Destroy(Slot::mainMenu);
                Release(S::MainMenu);
                return Load(S::Residential);
            }
            return true;
        case S::ResidentialManager:
            Destroy(Slot::residential);
            return Show(Slot::residentialManager);
        case S::Barrack:
            if (current == S::BarrackManager) {
                Destroy(Slot::barrackManager);
                return Show(Slot::barrack);
            }
            if (current == S::MainMenu) {
                Destroy(Slot::mainMenu);
                Release(S::MainMenu);
                return Load(S::Barrack);
            }
            return true;
        case S::BarrackManager:
            Destroy(Slot::barrack);
            return Show(Slot::barrackManager);
        case S::Frontline_Menu:
            if (current == S::DefensiveWallUpgrade) {
                Destroy(Slot::defensiveWallUpgrade);
                return Show(Slot::frontline_menu);
            }
            if (current == S::Frontline) {
                // The order matters: listeners hear of the exit while the battle still exists, the
                // menu is shown before the battle is destroyed, and battleLeftEvent follows the
                // destruction. If the menu cannot be shown, the battle's object and the Frontline
                // state stay.
                frontLineExitEvent.Raise();
                if (!Show(Slot::frontline_menu)) return false;
                Destroy(Slot::frontline);
                battleLeftEvent.Raise();
                return true;
            }
            if (current == S::MainMenu) {
                Destroy(Slot::mainMenu);
                Release(S::MainMenu);
                return Load(S::Frontline);
            }
            return true;
        case S::Frontline:
            // Puts game time back to normal speed, whatever scale the battle left behind.
            time.timeScale = 1.0f;
            if (current == S::BattleEnd_Defeat || current == S::BattleEnd_Victory) {
                // After a finished wave the battle screen stays up; the event and the change of
                // music are all that happens.
                if (waveEndEvent.HasSubscribers()) {
                    waveEndEvent.Raise();
                    Music(AudioClipName::BG_Audio, 0.5f);
                }
                return true;
            }
            if (current == S::Frontline_Menu) {
                Destroy(Slot::frontline_menu);
                return Show(Slot::frontline);
            }
            return true;
        case S::StartWave:
            // The wave starts from Frontline alone; from elsewhere no event is raised, though the
            // state still changes.
            if (current == S::Frontline) {
                engine::Log::Warning("_________________startwave");
                if (waveStartEvent.HasSubscribers()) {
                    engine::Log::Warning("_________________startwave invoked and  not null");
                    waveStartEvent.Raise();
                }
                Music(AudioClipName::BG_InBattle_Audio, 1.0f);
            }
            return true;
        case S::BattleEnd_Defeat:
            time.timeScale = 1.0f;
            engine::Log::Debug("defeatedTriggered");
            waveEndDefeatedEvent.Raise();
            return true;
        case S::BattleEnd_Victory:
            time.timeScale = 1.0f;
            // With nobody listening, the stored level is not advanced either.
            if (waveEndVictoryEvent.HasSubscribers()) {
                // The victory is shown and its popup leads back even when the stored level
                // cannot be read; the level is then left as it is (and the player told).
                if (auto level = ReadInt(UserDataType::NextLevel)) {
                    // Stored before the event, so listeners that read the level get the new one.
                    // ReadInt gave a value, so a data manager answered just before.
                    DataAccess::Get()->UpdateUserData(UserDataType::NextLevel,
                                                      std::to_string(LevelAfterVictory(*level)));
                }
                waveEndVictoryEvent.Raise();
            }
            return true;
        case S::DefensiveWallUpgrade:
            // The Frontline group stays loaded, so the way back to the menu only shows it again.
            Destroy(Slot::frontline_menu);
            return Show(Slot::defensiveWallUpgrade);
        case S::Intro:
        case S::Tutorial:
            Release(S::Login);
            Destroy(Slot::login_canvas);
            return Load(next);
        case S::None:
            return true;
    }
    return true;
}

void GameSceneManager::SceneTransition_AssetLoaded(SceneState state) {
    switch (state) {
        case S::Login:
            if (Show(Slot::login_canvas)) Music(AudioClipName::BG_Audio, 0.5f);
            break;
        case S::MainMenu: {
            if (!Show(Slot::mainMenu)) break;
            auto registered = ReadInt(UserDataType::Registered);
            if (!registered) break;
            // The registration object goes into no slot, so a transition's Destroy calls do not
            // reach it.
            if (*registered == 0 && register_prefab) {
                engine::InstantiateTemplate(GetScene(), *register_prefab, nullptr,
                                            *engine::Services::Get().assets);
            }
            Music(AudioClipName::BG_Audio_Mine_01, 0.5f);
            break;
        }
        case S::WorldMap:
            if (Show(Slot::worldMap)) Music(AudioClipName::BG_Worldmap, 1.0f);
            break;
        case S::Communication:
            engine::Log::Debug("Communication");
            Show(Slot::communication);
            break;
        case S::Mine:
            Show(Slot::mine_canvas);
            break;
        case S::Farm:
            Show(Slot::farm);
            break;
        case S::Residential:
            Show(Slot::residential);
            break;
        case S::Frontline:
            // The group's first screen is its menu; the battle itself is shown later by the
            // transition to Frontline.
            if (Show(Slot::frontline_menu)) Music(AudioClipName::BG_Audio, 0.5f);
            break;
        case S::Barrack:
            Show(Slot::barrack);
            break;
        case S::Intro:
            Show(Slot::intro_canvas);
            break;
        case S::Tutorial:
            Show(Slot::tutorial_canvas);
            break;
        // The remaining states have no group loaded under their name, so there is no screen to put
        // up.
        default:
            break;
    }
}

}  // namespace game
