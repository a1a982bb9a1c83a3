#pragma once
#include "shared/reflect.hpp"

namespace outrigger {

// The components that say how objects look.
void registerRenderComponents(ClassRegistry& registry);

}  // namespace outrigger
