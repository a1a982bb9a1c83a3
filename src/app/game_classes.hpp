#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// Every component class that scene files may name.
void registerGameClasses(ClassRegistry& registry);

}  // namespace outrigger
