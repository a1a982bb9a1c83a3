#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The controls' component classes: KeyController and Cntrl_OnOff.
void registerControlClasses(ClassRegistry& registry);

}  // namespace outrigger
