// The game's entry point: the game client, or with --headless the scenario runner.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_classes.hpp"
#include "app/scenario_runner.hpp"
#include "engine/settings/settings_location.hpp"

namespace {

std::filesystem::path assetsFolder() {
    if (const char* overridden = std::getenv("OUTRIGGER_ASSETS"); overridden && *overridden) return overridden;
    return OUTRIGGER_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace outrigger;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "outrigger: " << parsed.error << "\n" << commandLineUsage();
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::cout << commandLineUsage();
        return 0;
    }

    ClassRegistry classes;
    registerGameClasses(classes);

    RunnerOptions runner;
    runner.scene = options.scene.empty() ? "Demo" : options.scene;
    runner.frames = options.frames;
    runner.dt = options.dt;
    runner.scriptFile = options.script;
    runner.settingsFile = options.settings.empty() ? defaultSettingsFile() : std::filesystem::path(options.settings);
    runner.sceneList = assetsFolder() / "scenes" / "scenes.json";

    if (!options.headless)
        std::cerr << "outrigger: this build has no window yet; running the scene headless instead\n";
    return runHeadless(runner, classes, std::cout, std::cerr);
}
