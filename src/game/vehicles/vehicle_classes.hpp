#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The vehicles' component classes: both driving components and the speed readout.
void registerVehicleClasses(ClassRegistry& registry);

}  // namespace outrigger
