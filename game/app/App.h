#pragma once
// The program: wires the platform services, builds the manager scene, runs the main loop and,
// with --script, the automation driver.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/FramePacer.h"
#include "game/driver/Driver.h"

namespace engine {
class AssetCatalogue;
class HouseAdNetwork;
class ContentFS;
class DataFolderLock;
class LocalClock;
class ClockedAudioOutput;
class Mixer;
class Random;
class SaveStore;
class Scene;
class SceneAudio;
class UiSystem;
class WavRecorder;
class RenderDevice;
class RenderContext;
}  // namespace engine

namespace game {

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;  // overlay over the shipped content
    std::string scriptFile;
    uint64_t seed = 1;
    std::optional<double> fixedDt;
    std::string clock;  // "yyyy-MM-dd HH:mm:ss"
    std::string systemLanguage;
    std::string serverUrl;
    // Real seconds `tap`, `type` and `drag` wait for their target to take a touch.
    double actionTimeout = driver::Driver::kDefaultActionTimeout;
    bool verbose = false;
    // Writes what the mixer puts out to this WAV file (empty: no recording). Windowed runs
    // record the device's output; headless runs mix with the frame time, so a script's game
    // time gives that much sound.
    std::string recordAudio;
    // Frames per second a windowed run draws at most (0: no cap, vsync alone); unset: the
    // player's setting. Headless runs are never capped.
    std::optional<double> maxFps;
    // Draws every frame of a windowed run, even one that matches the frame shown (measuring).
    bool drawEveryFrame = false;
    // The house ad network's settings over those of data/ads/HouseAds.json: seconds a load
    // takes, the chance a load fills, the chance showing an ad fails.
    std::optional<double> adLoadSeconds;
    std::optional<double> adFillRate;
    std::optional<double> adFailureRate;
};

// The window, renderer and input of a windowed run; the headless run has none.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Reads device events into the engine's input; false when the player closed the window.
    virtual bool PumpEvents() = 0;
    virtual void Present(engine::Scene& scene) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    // The mixer the window's sound device plays, if it has one.
    virtual engine::Mixer* GetMixer() { return nullptr; }
    // Whether the last Present drew a new frame (false: nothing changed, the window shows it).
    virtual bool LastFrameDrawn() const { return true; }
    // Sleeps for `time`, or until the player does something.
    virtual void WaitForInput(std::chrono::nanoseconds time) { std::this_thread::sleep_for(time); }
};
// Makes the window for a run; `ui` is the interface system the presenter draws.
using PresenterFactory = std::unique_ptr<Presenter> (*)(const Options&, engine::UiSystem* ui,
                                                        std::string& error);
// Set by the program when it was built with a window backend.
void SetPresenterFactory(PresenterFactory factory);

class App : public driver::DriverHost {
public:
    explicit App(Options options);
    ~App() override;

    // Runs until the script ends, the window closes or a fatal error; gives the exit code.
    int Run();

    void RequestRestart() override { restartRequested_ = true; }
    bool Screenshot(const std::string& file, std::string& error) override;
    bool Windowed() const override { return presenter_ != nullptr; }

private:
    bool Boot(std::string& error);
    void Shutdown();
    int Loop();
    bool StartRecording(std::string& error);
    // After the scene's frame: a headless recording mirrors the scene's sounds and mixes the
    // frame's time.
    void MixFrame(double dt);
    void StopRecording();
    // The cap of a windowed run: the option, else the player's setting.
    double FrameRateCap() const;

    Options options_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::ContentFS> content_;
    std::unique_ptr<engine::AssetCatalogue> catalogue_;
    std::unique_ptr<engine::SaveStore> saveStore_;
    std::unique_ptr<engine::HouseAdNetwork> ads_;
    // Held from the first start to the end of the process, across restarts.
    std::unique_ptr<engine::DataFolderLock> folderLock_;
    std::unique_ptr<engine::LocalClock> clock_;
    std::unique_ptr<engine::Random> random_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::RenderDevice> headlessDevice_;
    std::unique_ptr<engine::RenderContext> headlessContext_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<driver::Driver> driver_;
    // The recording: the mixer it taps (the window's, or its own in headless runs).
    std::unique_ptr<engine::Mixer> ownMixer_;
    std::unique_ptr<engine::SceneAudio> sceneAudio_;
    std::unique_ptr<engine::ClockedAudioOutput> clockedOutput_;
    std::unique_ptr<engine::WavRecorder> recorder_;
    engine::Mixer* recordedMixer_ = nullptr;
    bool restartRequested_ = false;
    engine::FramePacer pacer_;
};

// Registers every component type of the engine and the game by name.
void RegisterAllComponents();

}  // namespace game
