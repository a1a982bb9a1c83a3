// The game's entry point: the game client, or with --headless the scenario runner.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_client.hpp"
#include "app/scenario_runner.hpp"
#include "engine/settings/settings_location.hpp"

namespace {

// The environment variable wins over the folder fixed at build time; one set to an empty string
// counts as unset. The scene list, the default ad settings and the client's assets all start from
// this folder, so an override moves them together.
std::filesystem::path assetsFolder() {
    if (const char* overridden = std::getenv("OUTRIGGER_ASSETS"); overridden && *overridden) return overridden;
    return OUTRIGGER_ASSETS_DIR;
}

}  // namespace

// Settles the defaults both modes share, then hands over to the client or the runner, whose return
// value becomes the exit code.
int main(int argc, char** argv) {
    using namespace outrigger;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const Result<CommandLine> parsed = parseCommandLine(arguments);
    if (!parsed) {
        // The problem and the usage go to the error stream; usage that was asked for goes to
        // standard output and exits with 0.
        std::cerr << "outrigger: " << parsed.error() << "\n" << commandLineUsage();
        return 2;
    }
    const CommandLine& options = *parsed;
    if (options.help) {
        std::cout << commandLineUsage();
        return 0;
    }


    // The game starts at the main menu, the first scene of the list.
    const std::string scene = options.scene.empty() ? "MyMenu" : options.scene;
    // A replay runs on a fresh store in memory unless it is given one.
    const std::filesystem::path settingsFile = !options.settings.empty() ? std::filesystem::path(options.settings)
                                               : options.replay.empty()  ? defaultSettingsFile()
                                                                         : std::filesystem::path();
    const std::filesystem::path sceneList = assetsFolder() / "scenes" / "scenes.json";
    // A file named on the command line is used as given, not looked up under the assets folder.
    const std::filesystem::path adSettings = options.adSettings.empty() ? assetsFolder() / "ads" / "ad_simulation.json"
                                                                        : std::filesystem::path(options.adSettings);

    if (!options.headless) {
        ClientOptions client;
        client.scene = scene;
        client.settingsFile = settingsFile;
        client.sceneList = sceneList;
        client.adSettingsFile = adSettings;
        client.assets = assetsFolder();
        client.fullscreen = options.fullscreen;
        client.width = options.width;
        client.height = options.height;
        client.askQuit = options.askQuit;
        client.screenshot = options.screenshot;
        client.frames = options.frames;
        client.dt = options.dt;
        client.script = options.script;
        // Derived from the settings file unless a folder is named; if none can be derived the path
        // is empty and built shaders are not kept.
        client.shaderCache = options.shaderCache.empty() ? shaderCacheFolderFor(settingsFile).value_or("")
                                                         : std::filesystem::path(options.shaderCache);
        client.markFirstFrame = options.markFirstFrame;
        client.recordFile = options.record;
        client.replayFile = options.replay;
        // The option as typed, empty when none was named, whereas adSettingsFile already has the
        // default filled in.
        client.adSettingsNamed = options.adSettings;
        client.quality = options.quality;
        return runGameClient(client, std::cerr, std::cout);
    }

    // Fullscreen, screenshot, askQuit, shader cache and quality are not passed on in this mode.
    RunnerOptions runner;
    runner.scene = scene;
    runner.frames = options.frames;
    runner.dt = options.dt;
    runner.scriptFile = options.script;
    runner.width = options.width;
    runner.height = options.height;
    runner.settingsFile = settingsFile;
    runner.sceneList = sceneList;
    runner.adSettingsFile = adSettings;
    runner.markFirstFrame = options.markFirstFrame;
    runner.adSettingsNamed = options.adSettings;
    runner.recordFile = options.record;
    runner.replayFile = options.replay;
    // The streams go in the opposite order to runGameClient: output first, then errors. Both are
    // std::ostream objects, so a swap is easy to miss.
    return runHeadless(runner, std::cout, std::cerr);
}
