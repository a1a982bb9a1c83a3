/*
 * Builds the services first, then the world over references to them, then the physics world, and
 * joins the two. A scene list or ad settings file that cannot be read does not stop construction:
 * the failure is kept as a status, which load returns before it stages anything. Both ways into a
 * scene end in enter, which puts only a successfully staged scene in play.
 */
#include "app/game_host.hpp"

#include "app/game_classes.hpp"
#include "engine/settings/memory_settings.hpp"
#include "engine/settings/sqlite_settings.hpp"

namespace outrigger {

std::filesystem::path builtAssetsFolder() { return OUTRIGGER_ASSETS_DIR; }

std::filesystem::path builtAdSettingsFile() { return builtAssetsFolder() / "ads" / "ad_simulation.json"; }

GameHost::GameHost(HostOptions options) {
    for (auto& sink : options.logSinks) log_.addSink(std::move(sink));
    if (options.settingsFile.empty())
        settings_ = std::make_unique<MemorySettings>();
    else
        settings_ = SqliteSettings::open(options.settingsFile, log_);
    if (options.soundDevice) {
        soundDevice_ = options.soundDevice(log_);
        // The factory may return null; audio_ then keeps pointing at the headless twin.
        if (soundDevice_) audio_ = soundDevice_.get();
    }
    if (options.platform) platform_ = options.platform;

    // A given class set wins over gameClasses, which then has no effect; extra classes are added
    // in either case.
    if (options.classes) options.classes(classes_);
    else if (options.gameClasses) registerGameClasses(classes_);
    if (options.extraClasses) options.extraClasses(classes_);
    if (!options.sceneList.empty()) listStatus_ = library_.readList(options.sceneList);
    if (!options.adSettingsFile.empty()) {
        if (Result<AdSimSettings> read = readAdSimSettings(options.adSettingsFile); read)
            ads_.settings() = std::move(read).value();
        else
            adSettingsStatus_ = read.status();
    }

    world_ = std::make_unique<World>(
        EngineServices{log_, *settings_, *audio_, *platform_, classes_, ads_.mobileAds(), ads_.videoAds()});
    // The constructor needs the finished world, so attaching the two is a separate step once both
    // exist.
    physics_ = std::make_unique<PhysicsWorld>(log_, *world_);
    world_->attachPhysics(*physics_, *physics_);
    world_->setSceneLibrary(&library_);
    world_->attachEventSource(ads_);
}

GameHost::~GameHost() { world_.reset(); }

Status GameHost::load(const std::string& nameOrPath) {
    if (!listStatus_) return listStatus_;
    if (!adSettingsStatus_) return adSettingsStatus_;
    return enter(library_.stageNameOrPath(*world_, nameOrPath));
}

// Skips the status checks of load, so a scene given as text can be entered even when the scene
// list or ad settings could not be read.
Status GameHost::enterText(const std::string& sceneText) {
    return enter(stageSceneText(*world_, sceneText, "test scene", "Test", -1));
}

Status GameHost::enter(Result<StagedScene> staged) {
    if (!staged) return staged.failure();
    world_->enterScene(std::move(staged).value());
    return Status::success();
}

namespace {
HostOptions headlessGameOptions(const std::filesystem::path& assets) {
    HostOptions options;
    options.sceneList = assets / "scenes" / "scenes.json";
    options.adSettingsFile = assets / "ads" / "ad_simulation.json";
    return options;
}
}  // namespace

HeadlessGame::HeadlessGame(const std::filesystem::path& assets) : GameHost(headlessGameOptions(assets)) {}

}  // namespace outrigger
