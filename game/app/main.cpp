// bulwark: the game. See README.md for the options and docs/architecture.md for how it runs.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "game/app/App.h"

#ifdef BULWARK_HAS_WINDOW
#include "engine/platform/SdlWindow.h"
#include "engine/platform/WindowedPresenter.h"
#include "game/frontend/ShareSheetDesktop.h"

namespace {

// The desktop window: SDL with a GLES context, the renderer, sound and device input.
class WindowPresenter : public game::Presenter {
public:
    // Takes over the engine's presenter. The overrides below only pass their calls on to p_
    // without a test, so it must not be null; MakeWindow returns early in that case.
    explicit WindowPresenter(std::unique_ptr<engine::WindowedPresenter> p) : p_(std::move(p)) {}
    bool PumpEvents() override { return p_->PumpEvents(); }
    void Present(engine::Scene& scene) override { p_->Present(scene); }
    bool Screenshot(const std::string& file, std::string& error) override {
        return p_->Screenshot(file, &error);
    }
    // Never null here: it is the address of the reference the engine's presenter returns.
    engine::Mixer* GetMixer() override { return &p_->GetMixer(); }
    bool LastFrameDrawn() const override { return p_->LastFrameDrawn(); }
    void WaitForInput(std::chrono::nanoseconds time) override { p_->WaitForInput(time); }

private:
    std::unique_ptr<engine::WindowedPresenter> p_;
};

// The factory main registers: it makes the engine's window with default settings and wraps it as a
// game::Presenter. A null result means there is no window; `error` is handed to Create to take the
// reason.
std::unique_ptr<game::Presenter> MakeWindow(const game::Options& options, engine::UiSystem* ui,
                                            std::string& error) {
    auto p = engine::WindowedPresenter::Create(engine::WindowDesc{}, ui, &error);
    if (!p) return nullptr;
    // The option and the setting are opposites: with --draw-every-frame this passes false, and
    // unchanged frames are drawn too.
    p->SetSkipUnchangedFrames(!options.drawEveryFrame);
    // Sharing on the desktop puts the subject and the link on the window's clipboard.
    game::DesktopShareSheet::Fallback().SetClipboard(
        [](const std::string& text) { return engine::SetClipboardText(text); });
    return std::make_unique<WindowPresenter>(std::move(p));
}

}  // namespace
#endif

// The order matters: the command line is read first, then the window factory is registered, and
// only then is App built, so the factory is in place for all that App does. The result of Run is
// the exit code.
int main(int argc, char** argv) {
    game::Options options;
    CLI::App cli{"Bulwark: hold the wall, run the camp."};
    // Each option writes straight into its field of `options` during the parse, so a field whose
    // option is not given keeps the default from game::Options.
    cli.add_flag("--headless", options.headless, "Run without window, renderer or sound device");
    cli.add_option("--data-dir", options.dataDir, "Folder of the save data and the local service");
    cli.add_option("--content", options.contentDir, "Overlay folder over the shipped content");
    cli.add_option("--script", options.scriptFile, "Run an automation script");
    cli.add_option("--seed", options.seed, "Seed of every random draw");
    cli.add_option("--fixed-dt", options.fixedDt, "Seconds each frame advances");
    cli.add_option("--clock", options.clock, "Local clock start, \"yyyy-MM-dd HH:mm:ss\"");
    cli.add_option("--system-language", options.systemLanguage, "Device language (en, ko, ru...)");
    cli.add_option("--server", options.serverUrl, "URL of the online service");
    cli.add_option("--action-timeout", options.actionTimeout,
                   "Real seconds a script's tap, type or drag waits for its target (default 5)");
    cli.add_flag("--verbose", options.verbose, "Echo debug log lines");
    cli.add_option("--record-audio", options.recordAudio,
                   "Write the mixed sound to a WAV file (headless: mixed with the frame time)");
    // A negative cap is refused during the parse: --max-fps -5 raises a ParseError and ends with
    // exit code 2, while 0 passes.
    cli.add_option("--max-fps", options.maxFps,
                   "Frames per second a window draws at most (0: no cap); default: the setting")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--draw-every-frame", options.drawEveryFrame,
                 "Draw every frame in a window, even one that shows nothing new");
    cli.add_option("--ad-load-seconds", options.adLoadSeconds,
                   "Seconds the house ad network takes to load an ad");
    cli.add_option("--ad-fill-rate", options.adFillRate,
                   "Chance from 0 to 1 that a house ad load brings an ad");
    cli.add_option("--ad-failure-rate", options.adFailureRate,
                   "Chance from 0 to 1 that showing a house ad fails");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help asked for is a success; a command line that cannot run exits with 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }
#ifdef BULWARK_HAS_WINDOW
    game::SetPresenterFactory(&MakeWindow);
#endif
    // Must come after the parse, since the parser writes to this local object and App takes the
    // values as they stand now. `options` should not be read after the move.
    game::App app(std::move(options));
    return app.Run();
}
