#include "ads/ad_triggers.hpp"

#include <string>

#include "ads/zelo_ads_plugin.hpp"

namespace outrigger {

ZELO_ADS_PLUGIN* adManagerFor(Log& log, std::string_view request) {
    ZELO_ADS_PLUGIN* manager = ZELO_ADS_PLUGIN::Instance.get();
    if (!manager) log.warning("No ad manager is running: " + std::string(request) + " is skipped.");
    return manager;
}

void Adcalling::onStarted() {
    if (auto* ads = adManagerFor(log(), "the interstitial")) ads->ShowAdmobInterstitial();
}

void MAds::onStarted() {
    if (auto* ads = adManagerFor(log(), "the interstitial")) ads->ShowAdmobInterstitial();
}

void MAdsU::onStarted() {
    if (auto* ads = adManagerFor(log(), "the video ad")) ads->ShowVideoAd();
}

}  // namespace outrigger
