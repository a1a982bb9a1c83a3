#pragma once
// Runs a scene with no window and no sound device, frame by frame with a
// fixed frame length, applying a scenario script's actions and printing the
// log, the printed values and, at the end, the stored settings.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace outrigger {

struct RunnerOptions {
    std::string scene;              // a name of the scene list, or a scene file
    std::optional<long> frames;     // default: 60, or up to the script's last frame
    float dt = 1.0f / 60.0f;
    std::string scriptFile;         // empty: no script
    std::filesystem::path settingsFile;
    std::filesystem::path sceneList;
};

// Exit code: 0 done, 1 a script action failed while running, 2 bad input
// (script, scene, settings) found before the first frame.
int runHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace outrigger
