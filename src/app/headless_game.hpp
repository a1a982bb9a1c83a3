#pragma once
// The game's world on headless services with every class registered and the
// scene list read: what tests and benchmarks drive directly, frame by frame.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/headless_audio.hpp"
#include "engine/core/scene_library.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/platform/headless_platform.hpp"
#include "engine/settings/memory_settings.hpp"

namespace outrigger {

// The assets folder the build was made from.
std::filesystem::path builtAssetsFolder();

class HeadlessGame {
public:
    explicit HeadlessGame(const std::filesystem::path& assets = builtAssetsFolder());
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Enters a scene of the list, by name, or a scene file; "" or the problem.
    std::string load(const std::string& nameOrPath);

    World& world() { return *world_; }
    LogHub& log() { return log_; }
    HeadlessAudio& audio() { return audio_; }
    HeadlessPlatform& platform() { return platform_; }
    MemorySettings& settings() { return settings_; }
    const std::string& listProblem() const { return listProblem_; }

private:
    LogHub log_;
    MemorySettings settings_;
    HeadlessAudio audio_;
    HeadlessPlatform platform_;
    ClassRegistry classes_;
    SceneLibrary library_;
    std::string listProblem_;
    std::unique_ptr<World> world_;
};

}  // namespace outrigger
