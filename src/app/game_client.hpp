#pragma once
// The game in a window: SDL events to the input system, the user interface
// and the platform; the world's frames in real time; the renderer and the
// sound device. With a screenshot file it renders offscreen (no display
// needed) for a fixed number of fixed-length frames and writes the last one.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/render/graphics_quality.hpp"

namespace outrigger {

struct ClientOptions {
    std::string scene;
    std::filesystem::path settingsFile;
    std::filesystem::path sceneList;
    std::filesystem::path adSettingsFile;  // empty: the built-in ad behaviour
    std::filesystem::path assets;
    bool fullscreen = false;
    int width = 1280, height = 720;    // of the window
    bool askQuit = false;              // start with the question to quit open
    std::filesystem::path screenshot;  // empty: play in a window
    std::optional<long> frames;        // with a screenshot: how many (default 60)
    float dt = 1.0f / 60.0f;           // with a screenshot: every frame's length
    // With a screenshot: a scenario script played on the way (its prints on out), so that
    // a picture can show a scene as a run leaves it; the platform is then the headless twin.
    std::filesystem::path script;
    std::filesystem::path shaderCache;  // where built shader programs are kept; empty: not kept
    bool markFirstFrame = false;        // print "first frame" on out once the first frame is drawn
    std::filesystem::path recordFile;  // write the input of play there (docs/replay.md)
    // Play a recording back (in the window, or offscreen with a screenshot) on the platform twin.
    std::filesystem::path replayFile;
    std::string adSettingsNamed;  // as the command line named it, for a recording
    std::optional<GraphicsQuality> quality;  // over the stored GraphicsQuality, for this run
};

// Exit code: 0 done, 1 the window or renderer could not start, 2 bad input (scene, settings).
int runGameClient(const ClientOptions& options, std::ostream& err, std::ostream& out);

}  // namespace outrigger
