#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The game flow's component classes: MyMenu, Main, LevelHandler, LevelLoad,
// Instruction and the loading bar.
void registerFlowClasses(ClassRegistry& registry);

}  // namespace outrigger
