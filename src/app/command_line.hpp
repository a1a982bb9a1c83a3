#pragma once
// The game's command line:
//   outrigger [--headless] [--scene NAME|PATH] [--frames N] [--dt SECONDS]
//             [--script FILE] [--settings PATH] [--fullscreen] [--screenshot FILE.png]
//             [--size WIDTHxHEIGHT] [--ask-quit] [--ad-settings FILE] [--quality low|medium|high]
//             [--shader-cache FOLDER] [--mark-first-frame]
//             [--record FILE | --replay FILE]
#include <optional>
#include <string>
#include <vector>

#include "engine/render/graphics_quality.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

struct CommandLine {
    bool headless = false;
    std::string scene;
    std::optional<long> frames;
    float dt = 1.0f / 60.0f;
    std::string script;
    std::string settings;
    std::string adSettings;  // empty: the shipped assets/ads/ad_simulation.json
    bool fullscreen = false;
    std::string screenshot;  // render offscreen, write the last frame there, exit
    int width = 1280;        // of the window, the screenshot or the headless screen
    int height = 720;
    bool askQuit = false;    // start with the question to quit open
    std::string shaderCache;  // empty: beside the settings store
    // Print "first frame" once it is done: what the start-up benchmark waits for.
    bool markFirstFrame = false;
    std::string record;      // write the run's input stream there (docs/replay.md)
    std::string replay;      // play a recording back instead of taking input
    bool dtGiven = false, sizeGiven = false;
    std::optional<GraphicsQuality> quality;  // for this run, over the stored one
    bool help = false;
};

// The options, or what is wrong with the line.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& arguments);
const char* commandLineUsage();

}  // namespace outrigger
