#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The components that say how objects look.
void registerRenderClasses(ClassRegistry& registry);

}  // namespace outrigger
