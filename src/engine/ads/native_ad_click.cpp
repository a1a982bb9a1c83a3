/*
 * Puts the native ad's click component in the class registry.
 */
#include "engine/ads/native_ad_click.hpp"

namespace outrigger {

void registerAdSimulationClasses(ClassRegistry& registry) { registry.add<NativeAdClick>("NativeAdClick"); }

}  // namespace outrigger
