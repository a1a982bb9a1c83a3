/*
 * Enters each advertising component in the registry it is given, under text equal to its class
 * name, the start triggers and the LevelStartAdd marker included.
 */
#include "ads/ads_classes.hpp"

#include "ads/ad_triggers.hpp"
#include "ads/native_ad_panel.hpp"
#include "ads/zelo_ads_plugin.hpp"

namespace outrigger {

void registerAdsClasses(ClassRegistry& registry) {
    registry.add<ZELO_ADS_PLUGIN>("ZELO_ADS_PLUGIN");
    registry.add<ZELOIncAdmobNativeAd>("ZELOIncAdmobNativeAd");
    registry.add<Adcalling>("Adcalling");
    registry.add<MAds>("MAds");
    registry.add<MAdsU>("MAdsU");
    registry.add<LevelStartAdd>("LevelStartAdd");
}

}  // namespace outrigger
