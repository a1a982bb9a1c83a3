#include "flow/level_handler.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "flow/stored_keys.hpp"

namespace outrigger {

namespace {
template <std::int32_t... Offsets>
void listGridOperations(ClassBuilder<LevelHandler>& c, std::integer_sequence<std::int32_t, Offsets...>) {
    (c.operation("Level_" + std::to_string(Offsets + 1), &LevelHandler::Level_<Offsets + 1>), ...);
}
}  // namespace

void LevelHandler::describe(ClassBuilder<LevelHandler>& c) {
    c.field("MainLoading", &LevelHandler::MainLoading).field("lockImages", &LevelHandler::lockImages);
    c.readout("levelNo1", &LevelHandler::pickedLevel);
    listGridOperations(c, std::make_integer_sequence<std::int32_t, kGridLevels>{});
    c.operation("BackCarSelections", &LevelHandler::BackCarSelections);
}

// Hides the first "count1" lock images; never shows one, never touches a button.
void LevelHandler::onStarted() {
    const std::int32_t passed = settings().getInt(stored_keys::kLevelsPassed);
    const auto hidden = std::clamp<std::int64_t>(passed, 0, static_cast<std::int64_t>(lockImages.size()));
    for (std::int64_t i = 0; i < hidden; ++i) lockImages[static_cast<std::size_t>(i)]->setActive(false);
}

// The load takes effect after the frame, so levelNo1 is in place before the next scene starts.
void LevelHandler::chooseLevel(std::int32_t level) {
    MainLoading->setActive(true);
    scenes().loadScene(kGridTargetScene);
    levelNo1 = level;
}

void LevelHandler::BackCarSelections() { scenes().loadScene("CarSelection"); }

}  // namespace outrigger
