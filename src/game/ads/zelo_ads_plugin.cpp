#include "ads/zelo_ads_plugin.hpp"

#include <algorithm>
#include <utility>

#include "shared/core/scene_object.hpp"

namespace outrigger {

void ZELO_ADS_PLUGIN::describe(ClassBuilder<ZELO_ADS_PLUGIN>& c) {
    c.field("testAds", &ZELO_ADS_PLUGIN::testAds)
        .field("videoAdsTest", &ZELO_ADS_PLUGIN::videoAdsTest)
        .field("admobBannerId", &ZELO_ADS_PLUGIN::admobBannerId)
        .field("admobInterstitialId", &ZELO_ADS_PLUGIN::admobInterstitialId)
        .field("admobRewardedId", &ZELO_ADS_PLUGIN::admobRewardedId)
        .field("videoAdsId", &ZELO_ADS_PLUGIN::videoAdsId)
        .field("videoAdsPlacementId", &ZELO_ADS_PLUGIN::videoAdsPlacementId)
        .field("memoryOk", &ZELO_ADS_PLUGIN::memoryOk);
    c.instanceSlot("Instance", &ZELO_ADS_PLUGIN::Instance);
    c.readout("condition", &ZELO_ADS_PLUGIN::conditionRead)
        .readout("batteryLevel", &ZELO_ADS_PLUGIN::batteryRead)
        .readout("systemMemorySize", &ZELO_ADS_PLUGIN::memoryRead)
        .readout("interstitialLoaded", &ZELO_ADS_PLUGIN::interstitialLoaded);
    c.operation("InitializePlugin", &ZELO_ADS_PLUGIN::InitializePlugin)
        .operation("ShowAdmobInterstitial", &ZELO_ADS_PLUGIN::ShowAdmobInterstitial)
        .operation("ShowGamePlayAds", &ZELO_ADS_PLUGIN::ShowGamePlayAds)
        .operation("ShowVideoAd", &ZELO_ADS_PLUGIN::ShowVideoAd)
        .operation("ShowAdmobRewardedAd", &ZELO_ADS_PLUGIN::ShowAdmobRewardedAd)
        .operation("ShowVideoRewardedAd", &ZELO_ADS_PLUGIN::ShowVideoRewardedAd)
        .operation("RewardToBeGiven", &ZELO_ADS_PLUGIN::RewardToBeGiven);
    c.routine("ReInitialize", &ZELO_ADS_PLUGIN::ReInitialize).routine("QuitApp", &ZELO_ADS_PLUGIN::QuitApp);
}

void ZELO_ADS_PLUGIN::onStarted() {
    log().info("START FUNCTION");
    batteryLevel = platform().batteryLevel();
    systemMemorySize = platform().systemMemoryMegabytes();
    lowMemorySubscribed_ = true;
    // An empty slot, or one whose manager has gone, reads as empty.
    if (Instance) return;
    Instance = this;
    scenes().keepAcrossLoads(sceneObject());
    condition = checkCondition();
    InitializePlugin();
}

bool ZELO_ADS_PLUGIN::checkCondition() {
    bool passes = false;
    if (platform().internetReachability() != Reachability::NotReachable &&
        systemMemorySize >= kMinimumMemoryMegabytes) {
        batteryLevel = platform().batteryLevel();
        passes = batteryLevel * 100.0f > kMinimumBatteryPercent && memoryOk;
    }
    condition = passes;
    return passes;
}

void ZELO_ADS_PLUGIN::InitializePlugin() {
    condition = checkCondition();
    if (!condition) {
        // Registered on this path too, so that the network's news is heard whenever it comes up.
        videoAds().addListener(*this);
        log().info("Error. Check internet connection!");
        startRoutine("ReInitialize");
        return;
    }
    videoAds().addListener(*this);
    videoAds().initialize(videoAdsId, videoAdsTest);
    // The first requests go out at once, without waiting for the network's answer.
    mobileAds().initialize([](const InitializationStatus&) {});
    RequestInterstitial();
    RequestAdaptiveBanner();
    RequestRewardedVideo();
}

Routine ZELO_ADS_PLUGIN::ReInitialize() {
    co_await WaitSeconds{kRetrySeconds};
    InitializePlugin();
}

float ZELO_ADS_PLUGIN::BatteryLevel() {
    batteryLevel = platform().batteryLevel();
    return batteryLevel * 100.0f;
}

void ZELO_ADS_PLUGIN::onLowMemory() {
    if (lowMemorySubscribed_) OnLowMemory();
}

void ZELO_ADS_PLUGIN::OnLowMemory() {
    memoryOk = false;
    log().info("memoryLow");
}

void ZELO_ADS_PLUGIN::onApplicationFocus(bool focused) {
    log().info(std::string("FOCUS STATUS ") + (focused ? "True" : "False"));
    time().setTimeScale(focused ? 1.0f : 0.0f);
}

Routine ZELO_ADS_PLUGIN::QuitApp() {
    co_await WaitSeconds{kQuitSeconds};
    platform().quit();
}

void ZELO_ADS_PLUGIN::onDestroyed() {
    lowMemorySubscribed_ = false;
    videoAds().removeListener(*this);
}

void ZELO_ADS_PLUGIN::update() { lettingGo_.clear(); }

void ZELO_ADS_PLUGIN::holdWhileShowing(std::shared_ptr<const void> ad) {
    if (std::find(showing_.begin(), showing_.end(), ad) == showing_.end()) showing_.push_back(std::move(ad));
}

void ZELO_ADS_PLUGIN::letGo(std::shared_ptr<const void> ad) {
    if (ad) lettingGo_.push_back(std::move(ad));
}

void ZELO_ADS_PLUGIN::shownAdEnded(const void* ad) {
    const auto held = std::find_if(showing_.begin(), showing_.end(), [ad](const auto& h) { return h.get() == ad; });
    if (held == showing_.end()) return;
    letGo(std::move(*held));
    showing_.erase(held);
}

}  // namespace outrigger
