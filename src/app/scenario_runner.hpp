#pragma once
// Runs a scene with no window and no sound device, frame by frame with a
// fixed frame length, applying a scenario script's actions and printing the
// log, the printed values and, at the end, the stored settings. Its screen
// has a size but shows nothing: the user interface lays out its canvases on
// it and takes the script's touches and mouse as the game client's window does.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace outrigger {

// The headless screen's pixels per inch: a desktop monitor's.
inline constexpr float kHeadlessDpi = 96.0f;

struct RunnerOptions {
    std::string scene;              // a name of the scene list, or a scene file
    std::optional<long> frames;     // default: 60, or up to the script's last frame
    float dt = 1.0f / 60.0f;
    std::string scriptFile;         // empty: no script
    int width = 1280, height = 720;  // of the screen, in pixels
    float dpi = kHeadlessDpi;
    std::filesystem::path settingsFile;
    std::filesystem::path sceneList;
    std::filesystem::path adSettingsFile;  // empty: the built-in ad behaviour
    bool markFirstFrame = false;           // print "first frame" on out once the first frame has run
    std::string adSettingsNamed;           // as the command line named it; empty: the shipped ones
    // Write the run's input stream there (the script may then hold input and prints only).
    std::filesystem::path recordFile;
    // Play a recording back: its scene, screen and frames (the script may then only print).
    std::filesystem::path replayFile;
};

// Exit code: 0 done, 1 a script action failed while running, 2 bad input
// (script, scene, settings, recording) found before the first frame.
int runHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace outrigger
