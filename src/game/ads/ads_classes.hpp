#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The advertising's component classes: the ad manager ZELO_ADS_PLUGIN.
void registerAdsClasses(ClassRegistry& registry);

}  // namespace outrigger
