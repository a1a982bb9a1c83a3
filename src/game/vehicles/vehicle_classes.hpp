#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The vehicles' component classes: both driving components, the speed readout, the power hub and the cameras.
void registerVehicleClasses(ClassRegistry& registry);

}  // namespace outrigger
