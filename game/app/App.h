#pragma once
// The program: wires the platform services, builds the manager scene, runs the main loop and,
// with --script, the automation driver.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/driver/Driver.h"

namespace engine {
class AssetCatalogue;
class ContentFS;
class LocalClock;
class Random;
class SaveStore;
class Scene;
class UiSystem;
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
    bool verbose = false;
};

// The window, renderer and input of a windowed run; the headless run has none.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Reads device events into the engine's input; false when the player closed the window.
    virtual bool PumpEvents() = 0;
    virtual void Present(engine::Scene& scene) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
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

    Options options_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::ContentFS> content_;
    std::unique_ptr<engine::AssetCatalogue> catalogue_;
    std::unique_ptr<engine::SaveStore> saveStore_;
    std::unique_ptr<engine::LocalClock> clock_;
    std::unique_ptr<engine::Random> random_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::RenderDevice> headlessDevice_;
    std::unique_ptr<engine::RenderContext> headlessContext_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<driver::Driver> driver_;
    bool restartRequested_ = false;
};

// Registers every component type of the engine and the game by name.
void RegisterAllComponents();

}  // namespace game
