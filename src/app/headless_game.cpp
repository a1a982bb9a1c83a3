/*
 * Registers the game's classes, reads the scene list and builds a world over the member services;
 * a list problem does not stop construction but is kept, and load returns it before staging
 * anything.
 */
#include "app/headless_game.hpp"

#include "app/game_classes.hpp"

namespace outrigger {

std::filesystem::path builtAssetsFolder() { return OUTRIGGER_ASSETS_DIR; }

HeadlessGame::HeadlessGame(const std::filesystem::path& assets) {
    registerGameClasses(classes_);
    listProblem_ = library_.readList(assets / "scenes" / "scenes.json").error();
    world_ = std::make_unique<World>(EngineServices{log_, settings_, audio_, platform_, classes_});
    world_->setSceneLibrary(&library_);
}

// Ends the world while the services it refers to still exist.
HeadlessGame::~HeadlessGame() { world_.reset(); }

std::string HeadlessGame::load(const std::string& nameOrPath) {
    if (!listProblem_.empty()) return listProblem_;
    Result<StagedScene> staged = library_.stageNameOrPath(*world_, nameOrPath);
    if (!staged) return staged.error();
    world_->enterScene(std::move(staged).value());
    return {};
}

}  // namespace outrigger
