// bulwark: the game. See README.md for the options and docs/architecture.md for how it runs.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "game/app/App.h"

int main(int argc, char** argv) {
    game::Options options;
    CLI::App cli{"Bulwark: hold the wall, run the camp."};
    cli.add_flag("--headless", options.headless, "Run without window, renderer or sound device");
    cli.add_option("--data-dir", options.dataDir, "Folder of the save data and the local service");
    cli.add_option("--content", options.contentDir, "Overlay folder over the shipped content");
    cli.add_option("--script", options.scriptFile, "Run an automation script");
    cli.add_option("--seed", options.seed, "Seed of every random draw");
    cli.add_option("--fixed-dt", options.fixedDt, "Seconds each frame advances")
        ->check(CLI::PositiveNumber);
    cli.add_option("--clock", options.clock, "Local clock start, \"yyyy-MM-dd HH:mm:ss\"");
    cli.add_option("--system-language", options.systemLanguage, "Device language (en, ko, ru...)");
    cli.add_option("--server", options.serverUrl, "URL of the online service");
    cli.add_flag("--verbose", options.verbose, "Echo debug log lines");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    game::App app(std::move(options));
    return app.Run();
}
