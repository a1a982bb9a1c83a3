#include "ads/ad_triggers.hpp"

#include <string>

#include "ads/zelo_ads_plugin.hpp"

namespace outrigger {

ZELO_ADS_PLUGIN* adManagerFor(const Component& asker, std::string_view request) {
    Log& log = asker.log();
    // A watched best run plays the level as it was; the ads that came with it stay away.
    if (asker.bestRuns().watching()) {
        log.info("A best run is being watched: " + std::string(request) + " is not asked for.");
        return nullptr;
    }
    ZELO_ADS_PLUGIN* manager = ZELO_ADS_PLUGIN::Instance.get();
    if (!manager) log.warning("No ad manager is running: " + std::string(request) + " is skipped.");
    return manager;
}

void Adcalling::onStarted() {
    if (auto* ads = adManagerFor(*this, "the interstitial")) ads->ShowAdmobInterstitial();
}

void MAds::onStarted() {
    if (auto* ads = adManagerFor(*this, "the interstitial")) ads->ShowAdmobInterstitial();
}

void MAdsU::onStarted() {
    if (auto* ads = adManagerFor(*this, "the video ad")) ads->ShowVideoAd();
}

}  // namespace outrigger
