// bulwark-gallery: draws every model, animation clip and icon of the shipped content into contact
// sheets (see tools/gallery/Gallery.h). Windowed it renders with OpenGL ES (Mesa's software
// renderer under Xvfb in CI) and writes PNG sheets; --headless loads and draws everything on the
// headless renderer and writes nothing. Exits 1 when an asset fails to load, draws nothing or
// comes out blank, naming each.
//
//   bulwark-gallery --out docs/gallery            (under Xvfb: tests/render/xvfb-run.sh ...)
//   bulwark-gallery --headless

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "engine/core/ContentFS.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/PresentationCaches.h"
#include "tools/gallery/Gallery.h"

#ifdef BULWARK_GALLERY_WINDOWED
#include "engine/platform/SdlWindow.h"
#include "engine/render/gles/GlesDevice.h"
#endif

// Turns the command line into gallery options, picks a render device, and makes a render context
// on it the current one for the length of the run. The report is a plain value of counts and
// strings, so it is printed after the caches and context are gone. Setup failures return 2 before
// anything is drawn, which keeps them apart from the 1 that stands for problems in the content.
int main(int argc, char** argv) {
    bool headless = false;
    std::string out;
    std::string content = BULWARK_SHIPPED_CONTENT;
    std::vector<std::string> only;
    CLI::App cli{"Bulwark's content gallery: every model, clip and icon in contact sheets."};
    cli.add_flag("--headless", headless, "Draw on the headless renderer; write nothing");
    cli.add_option("--out", out, "Folder for the PNG sheets");
    cli.add_option("--content", content, "Content folder");
    cli.add_option("--only", only, "Parts to draw: models, clips, icons, crowds")
        ->check(CLI::IsMember({"models", "clips", "icons", "crowds"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help requests also arrive here as a ParseError; exit prints the fitting text and returns
        // 0 for help, nonzero for a real error.
        return cli.exit(e);
    }
    game::GalleryOptions options;
    // With --headless a given --out is ignored: output stays empty, which means no sheets.
    if (!headless) options.output = out;
    // Without --only the defaults stand and all four parts are drawn. With it every switch is
    // overwritten, so "--only clips" leaves clips true and the other three false.
    if (!only.empty()) {
        auto wanted = [&](const char* part) {
            return std::find(only.begin(), only.end(), part) != only.end();
        };
        options.models = wanted("models");
        options.clips = wanted("clips");
        options.icons = wanted("icons");
        options.crowds = wanted("crowds");
    }

    std::unique_ptr<engine::RenderDevice> device;
    std::string error;
#ifdef BULWARK_GALLERY_WINDOWED
    std::unique_ptr<engine::SdlWindow> window;
    if (!headless) {
        engine::WindowDesc desc;
        desc.title = "Bulwark gallery";
        desc.width = options.crowdWidth;
        desc.height = options.crowdHeight;
        desc.vsync = false;
        window = engine::SdlWindow::Create(desc, &error);
        // Needs the window first. If either step fails device stays null, so the one check below
        // covers both, and error holds the reason.
        if (window) device = engine::GlesDevice::Create(&engine::SdlWindow::GetProcAddress, &error);
        if (!device) {
            std::fprintf(stderr, "bulwark-gallery: no window or GL: %s\n", error.c_str());
            return 2;
        }
    }
#else
    if (!headless) {
        std::fprintf(stderr, "bulwark-gallery: built without a window; use --headless\n");
        return 2;
    }
#endif
    // Device is still null here just for a headless run, since the windowed paths above have
    // returned or filled it.
    if (!device) device = std::make_unique<engine::HeadlessDevice>();
    std::unique_ptr<engine::RenderContext> context = engine::RenderContext::Create(*device, &error);
    if (!context) {
        std::fprintf(stderr, "bulwark-gallery: %s\n", error.c_str());
        return 2;
    }
    engine::RenderContext::SetCurrent(context.get());
    const engine::ContentFS fs(content);
    const game::GalleryReport report = game::RunGallery(*context, fs, options);
    // Must come before the context is unset and destroyed, so the caches are emptied while it is
    // still current.
    game::ClearPresentationCaches();
    engine::RenderContext::SetCurrent(nullptr);
    // The context was created on the device, so it goes first; the device stays alive for
    // BackendName below.
    context.reset();

    std::printf(
        "gallery: %d models, %d clips (4 phases each), %d icons, crowd scene in %u draw calls, "
        "%llu draw calls in all, %zu sheets on %s\n",
        report.models, report.clips, report.icons, report.crowdSceneDraws,
        static_cast<unsigned long long>(report.drawCalls), report.sheets.size(),
        device->BackendName());
    for (const std::string& sheet : report.sheets)
        std::printf("  %s\n", sheet.c_str());
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "gallery: %s\n", problem.c_str());
    return report.Ok() ? 0 : 1;
}
