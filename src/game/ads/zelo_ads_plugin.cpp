/*
 * Runs the ad manager's life: start, permission test, set-up of both networks and release of
 * finished ads. onStarted takes the device readings, claims Instance and calls InitializePlugin,
 * which either sends the first requests or retries through ReInitialize until checkCondition
 * passes. The test's result is static and so shared by all copies, while battery, memory size and
 * memoryOk belong to each copy. An ad that ends moves from showing_ to lettingGo_, and update then
 * drops it.
 */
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
        .operation("RewardToBeGiven", &ZELO_ADS_PLUGIN::RewardToBeGiven)
        .operation("ShowSmallBannerTop", &ZELO_ADS_PLUGIN::ShowSmallBannerTop)
        .operation("HideSmallBannerTop", &ZELO_ADS_PLUGIN::HideSmallBannerTop)
        .operation("ShowSmallBannerTL", &ZELO_ADS_PLUGIN::ShowSmallBannerTL)
        .operation("HideSmallBannerTL", &ZELO_ADS_PLUGIN::HideSmallBannerTL)
        .operation("ShowSmallBannerTR", &ZELO_ADS_PLUGIN::ShowSmallBannerTR)
        .operation("HideSmallBannerTR", &ZELO_ADS_PLUGIN::HideSmallBannerTR)
        .operation("ShowSmallBannerBottom", &ZELO_ADS_PLUGIN::ShowSmallBannerBottom)
        .operation("HideSmallBannerBottom", &ZELO_ADS_PLUGIN::HideSmallBannerBottom)
        .operation("ShowSmallBannerBL", &ZELO_ADS_PLUGIN::ShowSmallBannerBL)
        .operation("HideSmallBannerBL", &ZELO_ADS_PLUGIN::HideSmallBannerBL)
        .operation("ShowSmallBannerBR", &ZELO_ADS_PLUGIN::ShowSmallBannerBR)
        .operation("HideSmallBannerBR", &ZELO_ADS_PLUGIN::HideSmallBannerBR)
        .operation("ShowLargeBannerTop", &ZELO_ADS_PLUGIN::ShowLargeBannerTop)
        .operation("HideLargeBannerTop", &ZELO_ADS_PLUGIN::HideLargeBannerTop)
        .operation("ShowLargeBannerTL", &ZELO_ADS_PLUGIN::ShowLargeBannerTL)
        .operation("HideLargeBannerTL", &ZELO_ADS_PLUGIN::HideLargeBannerTL)
        .operation("ShowLargeBannerTR", &ZELO_ADS_PLUGIN::ShowLargeBannerTR)
        .operation("HideLargeBannerTR", &ZELO_ADS_PLUGIN::HideLargeBannerTR)
        .operation("ShowLargeBannerBottom", &ZELO_ADS_PLUGIN::ShowLargeBannerBottom)
        .operation("HideLargeBannerBottom", &ZELO_ADS_PLUGIN::HideLargeBannerBottom)
        .operation("ShowLargeBannerBL", &ZELO_ADS_PLUGIN::ShowLargeBannerBL)
        .operation("HideLargeBannerBL", &ZELO_ADS_PLUGIN::HideLargeBannerBL)
        .operation("ShowLargeBannerBR", &ZELO_ADS_PLUGIN::ShowLargeBannerBR)
        .operation("HideLargeBannerBR", &ZELO_ADS_PLUGIN::HideLargeBannerBR)
        .operation("ShowSmartBannerTop", &ZELO_ADS_PLUGIN::ShowSmartBannerTop)
        .operation("HideSmartBannerTop", &ZELO_ADS_PLUGIN::HideSmartBannerTop)
        .operation("ShowSmartBannerBottom", &ZELO_ADS_PLUGIN::ShowSmartBannerBottom)
        .operation("HideSmartBannerBottom", &ZELO_ADS_PLUGIN::HideSmartBannerBottom)
        .operation("ShowAdaptiveBanner", &ZELO_ADS_PLUGIN::ShowAdaptiveBanner)
        .operation("HideAdaptiveBanner", &ZELO_ADS_PLUGIN::HideAdaptiveBanner);
    // InitializePlugin starts ReInitialize by this string, so a rename must change both places.
    c.routine("ReInitialize", &ZELO_ADS_PLUGIN::ReInitialize)
        .routine("QuitApp", &ZELO_ADS_PLUGIN::QuitApp)
        .routine("SendRequestSmallBannerTop", &ZELO_ADS_PLUGIN::SendRequestSmallBannerTop)
        .routine("SendRequestSmallBannerTL", &ZELO_ADS_PLUGIN::SendRequestSmallBannerTL)
        .routine("SendRequestSmallBannerTR", &ZELO_ADS_PLUGIN::SendRequestSmallBannerTR)
        .routine("SendRequestSmallBannerBottom", &ZELO_ADS_PLUGIN::SendRequestSmallBannerBottom)
        .routine("SendRequestSmallBannerBL", &ZELO_ADS_PLUGIN::SendRequestSmallBannerBL)
        .routine("SendRequestSmallBannerBR", &ZELO_ADS_PLUGIN::SendRequestSmallBannerBR)
        .routine("SendRequestLargeBannerTop", &ZELO_ADS_PLUGIN::SendRequestLargeBannerTop)
        .routine("SendRequestLargeBannerTL", &ZELO_ADS_PLUGIN::SendRequestLargeBannerTL)
        .routine("SendRequestLargeBannerTR", &ZELO_ADS_PLUGIN::SendRequestLargeBannerTR)
        .routine("SendRequestLargeBannerBottom", &ZELO_ADS_PLUGIN::SendRequestLargeBannerBottom)
        .routine("SendRequestLargeBannerBL", &ZELO_ADS_PLUGIN::SendRequestLargeBannerBL)
        .routine("SendRequestLargeBannerBR", &ZELO_ADS_PLUGIN::SendRequestLargeBannerBR)
        .routine("SendRequestSmartBannerTop", &ZELO_ADS_PLUGIN::SendRequestSmartBannerTop)
        .routine("SendRequestSmartBannerBottom", &ZELO_ADS_PLUGIN::SendRequestSmartBannerBottom);
}

void ZELO_ADS_PLUGIN::onStarted() {
    log().info("START FUNCTION");
    // Both readings are taken before the check for an existing manager, so a later copy has them
    // too. checkCondition depends on the memory size: left at 0, it would lead to a refusal every
    // time.
    batteryLevel = platform().batteryLevel();
    systemMemorySize = platform().systemMemoryMegabytes();
    lowMemorySubscribed_ = true;
    // An empty slot, or one whose manager has gone, reads as empty.
    if (Instance) return;
    // Claimed before InitializePlugin, so that code looking up Instance during set-up already
    // finds this manager.
    Instance = this;
    scenes().keepAcrossLoads(sceneObject());
    condition = checkCondition();
    InitializePlugin();
}

// Passes only with a reachable network, at least 1025 MB, a battery above 5 percent and memoryOk
// set. With 2048 MB and a level of 0.5, 0.5 * 100 = 50 passes; a level of 0.04 gives 4 and is
// refused. The result also lands in the shared condition, so a call is more than a query.
bool ZELO_ADS_PLUGIN::checkCondition() {
    bool passes = false;
    if (platform().internetReachability() != Reachability::NotReachable &&
        systemMemorySize >= kMinimumMemoryMegabytes) {
        // Read afresh because the charge changes during play. When the network or memory test
        // fails, the older reading stays.
        batteryLevel = platform().batteryLevel();
        passes = batteryLevel * 100.0f > kMinimumBatteryPercent && memoryOk;
    }
    condition = passes;
    return passes;
}

// May run many times: a refusal schedules another run, and the requests go out only on a run that
// passes.
void ZELO_ADS_PLUGIN::InitializePlugin() {
    condition = checkCondition();
    if (!condition) {
        // Registered on this path too, so that the network's news is heard whenever it comes up.
        videoAds().addListener(*this);
        log().info("Error. Check internet connection!");
        // Any failed test leads here, not only a missing network, and the retries go on while the
        // refusal lasts.
        startRoutine("ReInitialize");
        return;
    }
    // Joined before initialize, so that news sent during set-up already finds its listener.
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

// Returns percent but stores the fraction: a level of 0.5 is kept as 0.5 and returned as 50.
float ZELO_ADS_PLUGIN::BatteryLevel() {
    batteryLevel = platform().batteryLevel();
    return batteryLevel * 100.0f;
}

void ZELO_ADS_PLUGIN::onLowMemory() {
    if (lowMemorySubscribed_) OnLowMemory();
}

// With memoryOk cleared, checkCondition refuses from its next call on; ads already loaded are not
// touched here.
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
    // Closes the gate in onLowMemory, so a warning that arrives later changes nothing.
    lowMemorySubscribed_ = false;
    // The network was given this object by reference, so the listener must leave before the object
    // is gone.
    videoAds().removeListener(*this);
}

// Clearing the list destroys an ad only if no slot or other owner still holds it.
void ZELO_ADS_PLUGIN::update() { lettingGo_.clear(); }

// Holding the same ad twice adds one entry, so a single shownAdEnded is enough to release it.
void ZELO_ADS_PLUGIN::holdWhileShowing(std::shared_ptr<const void> ad) {
    if (std::find(showing_.begin(), showing_.end(), ad) == showing_.end()) showing_.push_back(std::move(ad));
}

void ZELO_ADS_PLUGIN::letGo(std::shared_ptr<const void> ad) {
    if (ad) lettingGo_.push_back(std::move(ad));
}

// Matches by address alone; an ad that was not held, or has already been released, is ignored.
void ZELO_ADS_PLUGIN::shownAdEnded(const void* ad) {
    const auto held = std::find_if(showing_.begin(), showing_.end(), [ad](const auto& h) { return h.get() == ad; });
    if (held == showing_.end()) return;
    // lettingGo_ takes over the reference first, so the ad is not destroyed inside the event that
    // reported its end. The move leaves an empty pointer in showing_, which the erase then
    // removes.
    letGo(std::move(*held));
    showing_.erase(held);
}

}  // namespace outrigger
