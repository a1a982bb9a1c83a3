#pragma once
// The one place that assembles the game's services: the log hub, settings,
// sound, platform, class registry, scene list, the world and the physics
// world attached to it. The headless runner, the game client, every test
// fixture and the benchmarks build their world here; they differ only in the
// options (and the client in the devices it passes in).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_simulation.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/audio/headless_audio.hpp"
#include "engine/core/scene_library.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/headless_platform.hpp"

namespace outrigger {

// The assets folder the build was made from.
std::filesystem::path builtAssetsFolder();

using ClassSet = std::function<void(ClassRegistry&)>;

struct HostOptions {
    // The component classes scenes may name: every class of the game unless a
    // set is given, plus any extra (a test's own components).
    ClassSet classes;
    ClassSet extraClasses;
    bool gameClasses = true;  // false: only `classes` and `extraClasses`
    // The scene list to read; empty: none (scenes come from text or files only).
    std::filesystem::path sceneList;
    // An SQLite settings file; empty: settings in memory.
    std::filesystem::path settingsFile;
    // Attached before anything logs (settings problems at open included).
    std::vector<std::shared_ptr<LogSink>> logSinks;
    // A sound device, made once the log is up; none: the headless twin.
    std::function<std::unique_ptr<AudioBackend>(Log&)> soundDevice;
    // The machine's platform, owned by the caller; none: the headless twin.
    Platform* platform = nullptr;
    // How the simulated ad networks behave (docs/ads.md); empty: the built-in behaviour.
    std::filesystem::path adSettingsFile;
};

// The ad settings the game ships with.
std::filesystem::path builtAdSettingsFile();

class GameHost {
public:
    explicit GameHost(HostOptions options = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Enters a scene of the list, by name, or a scene file.
    Status load(const std::string& nameOrPath);
    // Enters a scene given as text.
    Status enterText(const std::string& sceneText);

    World& world() { return *world_; }
    PhysicsWorld& physics() { return *physics_; }
    LogHub& log() { return log_; }
    Settings& settings() { return *settings_; }
    // The sound back-end in use: the device if one was made, else the headless twin.
    AudioBackend& audio() { return *audio_; }
    HeadlessAudio& headlessAudio() { return headlessAudio_; }
    // The platform in use, and the headless twin (what runs when none was given).
    Platform& platform() { return *platform_; }
    HeadlessPlatform& headlessPlatform() { return headlessPlatform_; }
    ClassRegistry& classes() { return classes_; }
    // The simulated ad networks behind mobileAds() and videoAds().
    AdSimulation& ads() { return ads_; }
    // Whether the ad settings were read (success when none were named).
    const Status& adSettingsStatus() const { return adSettingsStatus_; }
    SceneLibrary& library() { return library_; }
    // The problem reading the scene list, or "".
    // Whether the scene list was read (success when none was asked for).
    const Status& listStatus() const { return listStatus_; }

private:
    // Puts a staged scene in play, or passes its failure on.
    Status enter(Result<StagedScene> staged);
    LogHub log_;
    std::unique_ptr<Settings> settings_;
    HeadlessAudio headlessAudio_;
    std::unique_ptr<AudioBackend> soundDevice_;
    AudioBackend* audio_ = &headlessAudio_;
    HeadlessPlatform headlessPlatform_;
    Platform* platform_ = &headlessPlatform_;
    ClassRegistry classes_;
    SceneLibrary library_;
    Status listStatus_;
    // Outlives the world: components let go of their ad objects as they end.
    AdSimulation ads_;
    Status adSettingsStatus_;
    // Made after the world (it reports triggers to it) but destroyed after
    // it: the world's last hooks take their bodies out of it.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<World> world_;
};

// The whole game on headless services: every class, the built scene list,
// settings in memory. What tests and benchmarks of the game drive frame by frame.
class HeadlessGame : public GameHost {
public:
    explicit HeadlessGame(const std::filesystem::path& assets = builtAssetsFolder());
};

}  // namespace outrigger
