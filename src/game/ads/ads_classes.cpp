#include "ads/ads_classes.hpp"

#include "ads/native_ad_panel.hpp"
#include "ads/zelo_ads_plugin.hpp"

namespace outrigger {

void registerAdsClasses(ClassRegistry& registry) {
    registry.add<ZELO_ADS_PLUGIN>("ZELO_ADS_PLUGIN");
    registry.add<ZELOIncAdmobNativeAd>("ZELOIncAdmobNativeAd");
}

}  // namespace outrigger
