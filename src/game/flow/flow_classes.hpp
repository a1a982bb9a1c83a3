#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The game flow's component classes: MyMenu, Main, LevelHandler, LevelLoad,
// Instruction and the loading bar; the level in play: GameHandler, the coin
// readout, the countdown, the completion zones and the levels' start poses.
void registerFlowClasses(ClassRegistry& registry);

}  // namespace outrigger
