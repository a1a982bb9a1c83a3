#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The crane's component classes: the controller, the hook, the cargo, the panel and its control-panel switch.
void registerCraneClasses(ClassRegistry& registry);

}  // namespace outrigger
