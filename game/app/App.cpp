/*
 * Carries a run from its options to its exit code. Run refuses bad options, reads the script,
 * makes the window or the headless renderer, starts the recording, then calls Boot to build the
 * world and Loop to step it. A restart runs Shutdown and Boot again inside Loop, while the window,
 * interface system, driver, recording and folder lock carry over. Boot publishes raw pointers to
 * App's own objects through Services and the current scene, so Shutdown has to clear both before
 * those objects go.
 */
#include "game/app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/ads/HouseAdNetwork.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SceneAudio.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/Audio.h"
#include "engine/core/ContentFS.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Input.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameCatalogue.h"
#include "game/app/OptionChecks.h"
#include "game/core/Fatal.h"
#include "game/core/GameSettings.h"
#include "game/core/Singleton.h"
#include "game/data/SaveHealth.h"
#include "game/frontend/ShareSheetDesktop.h"

namespace game {
namespace {

// Null until SetPresenterFactory is called, which has to happen before Run reads it. With no
// factory, a run that asked for a window logs a warning and goes on headless.
PresenterFactory g_presenterFactory = nullptr;

// Frames a second of a window that skips its undrawn frames with no cap set: a display's refresh.
constexpr double kUndrawnFrameRate = 60.0;

// Used when no data folder is given. A variable that is set but empty counts as unset, so the
// choice falls through to the next one. HOME=/home/player gives /home/player/.local/share/bulwark;
// with neither variable the folder is relative to the working directory.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/bulwark";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/bulwark";
    }
    return "bulwark-data";
}

}  // namespace

void SetPresenterFactory(PresenterFactory factory) {
    g_presenterFactory = factory;
}

App::App(Options options) : options_(std::move(options)) {}

// Both calls do nothing when their work is already done, so this is correct after a normal end and
// after a failed start alike. The recording goes first, while the presenter whose mixer it may tap
// still exists.
App::~App() {
    StopRecording();
    Shutdown();
}

// Needs presenter_ to be settled, because the choice of mixer depends on it. With no file asked
// for it succeeds and leaves recorder_ null, which makes the later StopRecording a no-op.
bool App::StartRecording(std::string& error) {
    if (options_.recordAudio.empty()) return true;
    recordedMixer_ = presenter_ ? presenter_->GetMixer() : nullptr;
    // No window, or a window without a sound device: the recording gets a mixer of its own. A
    // non-null clockedOutput_ is from here on the sign that MixFrame has to drive the mixing.
    if (!recordedMixer_) {
        ownMixer_ = std::make_unique<engine::Mixer>();
        sceneAudio_ = std::make_unique<engine::SceneAudio>(*ownMixer_);
        clockedOutput_ = std::make_unique<engine::ClockedAudioOutput>(*ownMixer_);
        recordedMixer_ = ownMixer_.get();
    }
    const engine::MixerConfig& config = recordedMixer_->Config();
    recorder_ =
        engine::WavRecorder::Open(options_.recordAudio, config.sampleRate, config.channels, &error);
    if (!recorder_) {
        error = "--record-audio: " + error;
        recordedMixer_ = nullptr;
        return false;
    }
    engine::WavRecorder* r = recorder_.get();
    // The tap keeps a bare pointer to the recorder, so it must be taken off the mixer before
    // recorder_ is reset.
    recordedMixer_->SetTap([r](const float* out, int frames) { r->Write(out, frames); });
    engine::Log::Debug("audio: recording " + options_.recordAudio + " (" +
                       std::to_string(config.sampleRate) + " Hz, " +
                       std::to_string(config.channels) + " channels, " +
                       (clockedOutput_ ? "game clock" : "device clock") + ")");
    return true;
}

// Runs after the scene's frame, so the sounds started in that frame are mirrored before its time
// is mixed. When the window's mixer is recorded there is no clocked output and this returns at
// once.
void App::MixFrame(double dt) {
    if (!clockedOutput_ || !scene_) return;
    sceneAudio_->Sync(*scene_);
    clockedOutput_->Update(dt);
}

// Can be called repeatedly: recorder_ is the flag, and it is null after the first call.
void App::StopRecording() {
    if (!recorder_) return;
    if (recordedMixer_) {
        const engine::MixerStats stats = recordedMixer_->Stats();
        // Cuts the mixer off from the recorder before the file is closed below; a later mix would
        // otherwise write through a dangling pointer.
        recordedMixer_->SetTap(nullptr);
        char line[256];
        // The cast makes the division a floating one: 72000 frames at 48000 Hz print as 1.500 s. A
        // very long path is cut to fit the buffer.
        std::snprintf(line, sizeof line,
                      "audio: recorded %.3f s to %s; %llu voice starts, at most %d voices, %llu "
                      "samples over full scale before the output curve, %llu bent by it",
                      static_cast<double>(recorder_->FramesWritten()) / recorder_->SampleRate(),
                      recorder_->Path().c_str(), static_cast<unsigned long long>(stats.voiceStarts),
                      stats.peakVoices, static_cast<unsigned long long>(stats.overs),
                      static_cast<unsigned long long>(stats.bent));
        engine::Log::Debug(line);
    }
    std::string error;
    // A failed close is only logged; the exit code of the run stays as it was.
    if (!recorder_->Close(&error)) engine::Log::Error("audio: " + error);
    recorder_.reset();
    recordedMixer_ = nullptr;
    // Released in the reverse order of their making, since the output and the scene audio were
    // both built on ownMixer_.
    clockedOutput_.reset();
    sceneAudio_.reset();
    ownMixer_.reset();
}

// Builds everything one run of the game needs, in order of dependence; runs at the start and again
// on each restart. On false, `error` says why and the members made so far stay until the App is
// destroyed.
bool App::Boot(std::string& error) {
    engine::Log::SetEchoLevel(options_.verbose ? engine::LogLevel::Debug
                                               : engine::LogLevel::Warning);
    // These are process-wide, so a restart would otherwise begin with the singletons, fatal
    // message and save health of the run before.
    SingletonRegistry::ResetForNewRun();
    ClearFatal();
    SaveHealth::Current().Reset();
    RegisterAllComponents();

    std::optional<std::filesystem::path> overlay;
    if (!options_.contentDir.empty()) overlay = options_.contentDir;
    content_ = std::make_unique<engine::ContentFS>(BULWARK_SHIPPED_CONTENT, overlay);
    catalogue_ = OpenGameCatalogue(*content_, error);
    if (!catalogue_) return false;

    std::string dataDir = options_.dataDir.empty() ? DefaultDataFolder() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Shutdown keeps the lock, so a restart finds it held and does not ask for it a second time.
    if (!folderLock_) {
        folderLock_ = engine::DataFolderLock::Acquire(dataDir, error);
        if (!folderLock_) return false;
    }
    saveStore_ = std::make_unique<engine::SaveStore>(dataDir);
    clock_ = std::make_unique<engine::LocalClock>();
    if (!options_.clock.empty()) {
        auto start = engine::LocalClock::Parse(options_.clock);
        if (!start) {
            error = "--clock \"" + options_.clock + "\" is not yyyy-MM-dd HH:mm:ss";
            return false;
        }
        // The clock is made anew on each Boot, so a restart also goes back to the time given by
        // the option.
        clock_->StartAt(*start);
    }
    random_ = std::make_unique<engine::Random>(options_.seed);
    // The global generator and the service's own start from the same seed, and are seeded again on
    // a restart.
    engine::Random::Global().Seed(options_.seed);

    engine::Services& services = engine::Services::Get();
    services.saveStore = saveStore_.get();
    services.assets = catalogue_.get();
    services.content = content_.get();
    services.clock = clock_.get();
    services.random = random_.get();
    services.dataFolder = dataDir;
    services.serverUrl = options_.serverUrl;
    services.share = &DesktopShareSheet::Fallback();
    if (!options_.systemLanguage.empty()) services.systemLanguage = options_.systemLanguage;

    scene_ = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene_.get());
    scene_->AddSystem(catalogue_.get());
    scene_->AddSystem(ui_.get());
    engine::UiSystem::Fonts().AddSearchPath(content_->ShippedRoot().string() + "/fonts");

    // The house ad network serves the game's own cards, on every machine, without a connection.
    auto adSettings = engine::HouseAdSettings::Read(*content_, "data/ads/HouseAds.json", error);
    if (!adSettings) return false;
    if (options_.adLoadSeconds) adSettings->loadSeconds = *options_.adLoadSeconds;
    if (options_.adFillRate) adSettings->fillRate = *options_.adFillRate;
    if (options_.adFailureRate) adSettings->failureRate = *options_.adFailureRate;
    // Overrides are applied before the settings are moved in here. The changed seed keeps the ads
    // repeatable without starting them from the run's own seed: seed 1 becomes 0xAD5EEC.
    ads_ = std::make_unique<engine::HouseAdNetwork>(*scene_, *catalogue_, std::move(*adSettings),
                                                    options_.seed ^ 0xAD5EEDull);
    services.ads = ads_.get();

    auto managers = catalogue_->LoadFile("templates/Managers.json", "template");
    if (!managers) {
        error = "the manager scene templates/Managers.json cannot be loaded";
        return false;
    }
    if (!engine::InstantiateTemplate(*scene_, *managers, nullptr, *catalogue_, &error)) {
        return false;
    }
    return true;
}

// Undoes Boot for a restart or the end. Without a scene there is nothing to take down, as after a
// Boot that failed early.
void App::Shutdown() {
    if (!scene_) return;
    // Singletons hear of the quit while the scene's objects still exist; then the objects go, then
    // the ad network, which was built on the scene, and the scene last.
    SingletonRegistry::ApplicationQuit();
    scene_->Clear();
    ads_.reset();
    engine::Scene::SetCurrent(nullptr);
    scene_.reset();
    // Blanks the raw pointers before the catalogue, content and save store they point to are
    // destroyed.
    engine::Services::Get() = engine::Services{};
    catalogue_.reset();
    content_.reset();
    saveStore_.reset();
}

bool App::Screenshot(const std::string& file, std::string& error) {
    if (!presenter_) {
        error = "no window";
        return false;
    }
    return presenter_->Screenshot(file, error);
}

int App::Run() {
    if (std::string refused = CheckOptions(options_); !refused.empty()) {
        std::fprintf(stderr, "bulwark: %s\n", refused.c_str());
        return 2;
    }
    if (!options_.scriptFile.empty()) {
        std::string error;
        std::FILE* f = std::fopen(options_.scriptFile.c_str(), "rb");
        if (!f) {
            std::fprintf(stderr, "bulwark: cannot read script %s\n", options_.scriptFile.c_str());
            return 2;
        }
        std::string text;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
        auto script = driver::ParseScript(text, options_.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "bulwark: %s\n", error.c_str());
            return 2;
        }
        driver_ =
            std::make_unique<driver::Driver>(std::move(*script), *this, options_.actionTimeout);
    }

    // Made before the window because the factory is handed a pointer to it, and kept across
    // restarts, where Boot adds it to each new scene.
    ui_ = std::make_unique<engine::UiSystem>();
    if (!options_.headless) {
        std::string error;
        if (g_presenterFactory) presenter_ = g_presenterFactory(options_, ui_.get(), error);
        if (!presenter_) {
            engine::Log::Warning("no window available" +
                                 (error.empty() ? std::string() : ": " + error) +
                                 "; running without one");
        }
    }

    // Also reached when a window was wanted but could not be made.
    if (!presenter_) {
        // Headless runs draw nothing but keep the renderer's bookkeeping (draw counters).
        headlessDevice_ = std::make_unique<engine::HeadlessDevice>();
        std::string why;
        headlessContext_ = engine::RenderContext::Create(*headlessDevice_, &why);
        if (headlessContext_) engine::RenderContext::SetCurrent(headlessContext_.get());
    }

    std::string error;
    // Comes after the window, whose mixer it may tap, and before Boot, so sound from the first
    // frame on is captured.
    if (!StartRecording(error)) {
        std::fprintf(stderr, "bulwark: %s\n", error.c_str());
        return 2;
    }
    if (!Boot(error)) {
        std::fprintf(stderr, "bulwark: %s\n", error.c_str());
        StopRecording();
        return 2;
    }
    const int code = Loop();
    StopRecording();
    return code;
}

// A null settings instance falls back to the default of a fresh Settings. Zero means no cap.
double App::FrameRateCap() const {
    if (options_.maxFps) return *options_.maxFps;
    GameSettings* settings = GameSettings::m_Instance.Get();
    return settings ? settings->Current().frameRateCap : Settings{}.frameRateCap;
}

// Gives 0 when the window closes, the player quits or the script passes, 1 when the script fails,
// 2 when a restart fails and 3 on a fatal error.
int App::Loop() {
    std::string error;

    // Headless runs step a fixed time per frame as fast as they can; windowed runs follow the
    // wall clock (a fixed step still wins when given).
    const bool fixed = options_.fixedDt.has_value() || !presenter_;
    const double step = options_.fixedDt.value_or(1.0 / 60.0);
    auto last = std::chrono::steady_clock::now();
    while (true) {
        double dt = step;
        if (!fixed) {
            auto now = std::chrono::steady_clock::now();
            // A long stall moves the game on by at most a tenth of a second: after a 3 s hitch dt
            // is 0.1, not 3.
            dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        if (presenter_ && !presenter_->PumpEvents()) break;
        clock_->Advance(dt);
        engine::Input::Get().BeginFrame();
        scene_->Frame(static_cast<float>(dt));
        MixFrame(dt);
        if (!FatalMessage().empty()) {
            std::fprintf(stderr, "bulwark: %s\n", FatalMessage().c_str());
            return 3;
        }
        if (presenter_) {
            presenter_->Present(*scene_);
        } else {
            // Nothing draws a headless frame: drop what components queued for it.
            engine::Graphics::ClearPending();
        }
        if (driver_) {
            // The driver steps after the frame is shown.
            driver_->Step();
            if (driver_->GetStatus() == driver::Driver::Status::Failed) {
                std::fprintf(stderr, "script failed at %s\n", driver_->FailureReport().c_str());
                return 1;
            }
            if (driver_->GetStatus() == driver::Driver::Status::Passed) {
                std::printf("script passed: %s\n", options_.scriptFile.c_str());
                return 0;
            }
        }
        if (engine::Services::Get().quitRequested) {
            engine::Log::Debug("the player left the game");
            return 0;
        }
        // Handled between frames, since RequestRestart only sets a flag; the scene is never torn
        // down from inside its own Frame.
        if (restartRequested_) {
            restartRequested_ = false;
            Shutdown();
            if (!Boot(error)) {
                std::fprintf(stderr, "bulwark: restart failed: %s\n", error.c_str());
                return 2;
            }
        }
        if (presenter_ && !fixed) {
            // A quick frame (a still menu) waits out the rest of its period instead of drawing
            // again at once; vsync, where the display has it, paces on top of this. A frame that
            // was not drawn (nothing on screen changed) waited for no vsync, so it keeps to a
            // display's rate even uncapped, and the player's input ends its wait at once.
            const bool drawn = presenter_->LastFrameDrawn();
            const double cap = FrameRateCap();
            // With no cap, a drawn frame sets rate 0 and an undrawn one 60. A cap of 30 holds for
            // both.
            pacer_.SetRate(cap > 0.0 || drawn ? cap : kUndrawnFrameRate);
            const auto wait = pacer_.WaitAfterFrame(engine::FramePacer::Clock::now());
            if (wait > engine::FramePacer::Clock::duration::zero()) {
                if (drawn) {
                    std::this_thread::sleep_for(wait);
                } else {
                    presenter_->WaitForInput(wait);
                }
            }
        }
    }
    return 0;
}

}  // namespace game
