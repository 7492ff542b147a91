#pragma once
// The game itself, headless and in this process, for the balance simulator: the shipped content,
// a save folder of the run's own, the clock and the random numbers of one seed, and the manager
// scene with every component the program registers. It walks the screens as a player does
// (the front-line menu, the battle scene, the start-wave button) and steps frames at a fixed
// time, so a run with the same seed and the same choices replays exactly.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/core/Enums.h"

namespace engine {
class AssetCatalogue;
class ContentFS;
class LocalClock;
class Random;
class RenderContext;
class RenderDevice;
class SaveStore;
class Scene;
class UiSystem;
}  // namespace engine

namespace game {
class DataManager;
}

namespace game::balance {

struct GameStart {
    std::filesystem::path folder;  // the save goes in folder/save (made empty first)
    uint64_t seed = 1;
    double frameStep = 1.0 / 60.0;
    int64_t clockAt = 1'700'000'000;       // local seconds at the start
    std::filesystem::path contentOverlay;  // empty: the shipped content alone
};

// One wave as the battle played it.
struct WaveOutcome {
    int level = 0;
    bool won = false;
    double seconds = 0.0;    // game time from the start-wave button to the end of the wave
    double wallLeft = 0.0;   // the wall's hit points at the end over its full hit points
    int64_t goldChange = 0;  // stored gold after the wave minus before (kills, skills, victory)
    int64_t gemChange = 0;
    bool timedOut = false;  // the wave ran past the time limit (a fault, not a result)
};

class CampaignGame {
public:
    // Boots the manager scene to the main menu. `error` is set (and Ok() false) when the content
    // or the manager scene cannot be loaded.
    explicit CampaignGame(const GameStart& start);
    ~CampaignGame();
    CampaignGame(const CampaignGame&) = delete;
    CampaignGame& operator=(const CampaignGame&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // Plays the wave NextLevel from the front-line menu with automatic waves and skills, then
    // returns to the front-line menu; stops after `limitSeconds` of game time.
    WaveOutcome PlayWave(double limitSeconds = 900.0);

    // Frames at the fixed step (the clock advances with them).
    void Frames(int n);
    void Seconds(double s);
    void GoTo(SceneState state);
    // Time spent with the game closed: the clock jumps, nothing runs.
    void Away(double seconds);
    double Now() const;

    DataManager& Data();
    engine::SaveStore& Store() { return *store_; }
    // The saved player data as it stands on disk.
    std::string SaveBytes() const;
    std::filesystem::path SaveFolder() const { return folder_ / "save"; }

private:
    void Boot();

    std::filesystem::path folder_;
    double step_;
    std::string error_;
    std::unique_ptr<engine::ContentFS> content_;
    std::unique_ptr<engine::AssetCatalogue> catalogue_;
    std::unique_ptr<engine::SaveStore> store_;
    std::unique_ptr<engine::LocalClock> clock_;
    std::unique_ptr<engine::Random> random_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::RenderDevice> device_;
    std::unique_ptr<engine::RenderContext> render_;
    std::unique_ptr<engine::Scene> scene_;
};

// Reads an integer the game saved ("UserData"); `fallback` when it is missing or not a number.
int64_t SavedInt(engine::SaveStore& store, const std::string& key, int64_t fallback = 0);

}  // namespace game::balance
