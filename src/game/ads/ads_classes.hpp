#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The advertising's component classes: the ad manager ZELO_ADS_PLUGIN and the native ad panel.
void registerAdsClasses(ClassRegistry& registry);

}  // namespace outrigger
