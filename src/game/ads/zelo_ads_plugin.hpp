/*
 * Keeps the ads of two networks behind one component, with a named slot for each first-network
 * placement and a show and hide pair for each banner. The steps that fixed-size banners share take
 * the slot as an argument, so the many named methods need not repeat them. Events come back
 * through handlers that receive the ad that raised them. Permission rests on the device readings,
 * memoryOk and the network state, and its last result is static. onStarted has to run before
 * permission can be granted, since the memory size is 0 until then.
 */
#pragma once
// The game's one ad manager: every placement of both ad networks. The first
// one to start fills `Instance` and survives scene loads; later copies stay
// inert beside it. Every first-network show asks `checkCondition` first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/ads/mobile_ads.hpp"
#include "shared/ads/video_ads.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

// Component brings the start, update, focus and destroy calls; VideoAdsListener brings the second
// network's news. The object registers itself by reference in InitializePlugin and leaves in
// onDestroyed, so it must stay at one address between the two.
class ZELO_ADS_PLUGIN : public Component, public VideoAdsListener {
public:
    // These numbers do not match the small and large tables: 1 is the top here but the bottom left
    // there. A smart position must not be passed to bannerPositionOf.
    enum class SmartBannerPosition : std::int32_t { Bottom = 0, Top = 1 };
    // The values are written out, so reordering the names leaves the stored numbers as they are.
    enum class SmallBannerPosition : std::int32_t {
        Bottom = 0,
        BottomLeft = 1,
        BottomRight = 2,
        Top = 3,
        TopLeft = 4,
        TopRight = 5
    };
    // Must keep the same numbers as SmallBannerPosition, because one table in bannerPositionOf
    // serves both: 4 is the top left in either.
    enum class LargeBannerPosition : std::int32_t {
        Bottom = 0,
        BottomLeft = 1,
        BottomRight = 2,
        Top = 3,
        TopLeft = 4,
        TopRight = 5
    };

    // The network's public test units, written over the scene's ids in test mode.
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    // The wait between a refused InitializePlugin and the next attempt.
    static constexpr float kRetrySeconds = 4.0f;
    static constexpr float kQuitSeconds = 0.05f;
    // An inclusive limit: 1025 passes and 1024 is refused.
    static constexpr int kMinimumMemoryMegabytes = 1025;
    static constexpr float kMinimumBatteryPercent = 5.0f;  // at or below it, no ads

    bool testAds = false;
    bool videoAdsTest = false;
    std::string admobBannerId;
    std::string admobInterstitialId;
    std::string admobRewardedId;
    std::string videoAdsId;
    std::string videoAdsPlacementId;
    // The live manager; empty until the first one starts.
    static inline Ref<ZELO_ADS_PLUGIN> Instance;
    // Shared ownership lets a view outlive its slot, for instance while it waits in showing_ or
    // lettingGo_.
    std::shared_ptr<BannerView> adaptiveBanner;
    SmartBannerPosition smartBannerPosition = SmartBannerPosition::Bottom;
    SmallBannerPosition smallBannerPosition = SmallBannerPosition::Bottom;
    LargeBannerPosition largeBannerPosition = LargeBannerPosition::Bottom;
    // Each slot is empty until a view is first built for it, so check it before use.
    std::shared_ptr<BannerView> smartBannerTop, smartBannerBottom;
    std::shared_ptr<BannerView> smallBannerTop, smallBannerBottom, smallBannerTL, smallBannerTR, smallBannerBL,
        smallBannerBR;
    std::shared_ptr<BannerView> largeBannerTop, largeBannerBottom, largeBannerTL, largeBannerTR, largeBannerBL,
        largeBannerBR;
    // Empty until the first request; interstitialLoaded tests for that before asking the ad
    // itself.
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    // The last permission test's result, whichever manager ran it.
    static inline bool condition = false;
    // A fraction, not a percentage: half charge is 0.5. BatteryLevel and checkCondition multiply
    // it by 100.
    float batteryLevel = 0.0f;
    // In megabytes, read once in onStarted. The starting 0 is below the minimum, so checkCondition
    // refuses until that reading is taken.
    std::int32_t systemMemorySize = 0;
    // Starts false and is filled from the scene; checkCondition refuses while it is false, and a
    // low-memory warning clears it.
    bool memoryOk = false;

    void InitializePlugin();
    // Also called from outside, by the native ad panel through Instance, and each call overwrites
    // the shared condition.
    bool checkCondition();
    float BatteryLevel();
    Routine QuitApp();

    // Full-screen ads.
    void ShowAdmobInterstitial();
    void ShowGamePlayAds();
    void ShowVideoAd();
    void ShowAdmobRewardedAd();
    void ShowVideoRewardedAd();
    void RewardToBeGiven() {}

    // The handlers take the sender because a replaced ad can still report its closing: the ad that
    // raised an event need not be the one now in the slot.
    void HandleOnAdLoadedInterstitial(InterstitialAd& sender);
    void HandleOnAdFailedToLoadInterstitial(InterstitialAd& sender, const std::string& message);
    void HandleOnAdOpenedInterstitial(InterstitialAd& sender);
    void HandleOnAdClosedInterstitial(InterstitialAd& sender);
    void HandleOnAdLeavingApplicationInterstitial(InterstitialAd& sender);
    void HandleRewardedAdLoaded(RewardedAd& sender);
    void HandleRewardedAdFailedToLoad(RewardedAd& sender, const std::string& message);
    void HandleRewardedAdOpening(RewardedAd& sender);
    void HandleRewardedAdFailedToShow(RewardedAd& sender, const std::string& message);
    void HandleRewardedAdClosed(RewardedAd& sender);
    void HandleUserEarnedReward(RewardedAd& sender, const Reward& reward);

    // Banners. Each fixed-size show builds a fresh view in its slot; the adaptive one is built once.
    void ShowSmallBannerTop();
    void HideSmallBannerTop();
    // A routine can wait across frames, unlike the plain show call. It is registered by name in
    // describe, as are the other SendRequest routines.
    Routine SendRequestSmallBannerTop();
    void ShowSmallBannerTL();
    void HideSmallBannerTL();
    Routine SendRequestSmallBannerTL();
    void ShowSmallBannerTR();
    void HideSmallBannerTR();
    Routine SendRequestSmallBannerTR();
    void ShowSmallBannerBottom();
    void HideSmallBannerBottom();
    Routine SendRequestSmallBannerBottom();
    void ShowSmallBannerBL();
    void HideSmallBannerBL();
    Routine SendRequestSmallBannerBL();
    void ShowSmallBannerBR();
    void HideSmallBannerBR();
    Routine SendRequestSmallBannerBR();
    void ShowLargeBannerTop();
    void HideLargeBannerTop();
    Routine SendRequestLargeBannerTop();
    void ShowLargeBannerTL();
    void HideLargeBannerTL();
    Routine SendRequestLargeBannerTL();
    void ShowLargeBannerTR();
    void HideLargeBannerTR();
    Routine SendRequestLargeBannerTR();
    void ShowLargeBannerBottom();
    void HideLargeBannerBottom();
    Routine SendRequestLargeBannerBottom();
    void ShowLargeBannerBL();
    void HideLargeBannerBL();
    Routine SendRequestLargeBannerBL();
    void ShowLargeBannerBR();
    void HideLargeBannerBR();
    Routine SendRequestLargeBannerBR();
    void ShowSmartBannerTop();
    void HideSmartBannerTop();
    Routine SendRequestSmartBannerTop();
    void ShowSmartBannerBottom();
    void HideSmartBannerBottom();
    Routine SendRequestSmartBannerBottom();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    // The six-entry table of small and large positions; any other number is the top.
    static AdPosition bannerPositionOf(std::int32_t number);

    // As with the full-screen ads, the sender tells which view spoke; one set of handlers serves
    // both smart banner slots.
    void HandleOnAdLoadedSmartBanner(BannerView& sender);
    void HandleOnAdFailedToLoadSmartBanner(BannerView& sender, const std::string& message);
    void HandleOnAdOpenedSmartBanner(BannerView& sender);
    void HandleOnAdClosedSmartBanner(BannerView& sender);
    void HandleOnAdLeavingApplicationSmartBanner(BannerView& sender);
    void HandleOnAdLoadedSmallBanner(BannerView& sender);
    void HandleOnAdFailedToLoadSmallBanner(BannerView& sender, const std::string& message);
    void HandleOnAdOpenedSmallBanner(BannerView& sender);
    void HandleOnAdClosedSmallBanner(BannerView& sender);
    void HandleOnAdLeavingApplicationSmallBanner(BannerView& sender);
    void HandleOnAdLoadedLargeBanner(BannerView& sender);
    void HandleOnAdFailedToLoadLargeBanner(BannerView& sender, const std::string& message);
    void HandleOnAdOpenedLargeBanner(BannerView& sender);
    void HandleOnAdClosedLargeBanner(BannerView& sender);
    void HandleOnAdLeavingApplicationLargeBanner(BannerView& sender);
    void HandleAdLoaded(BannerView& sender);
    void HandleAdFailedToLoadAdaptiveBanner(BannerView& sender, const std::string& message);
    void HandleAdOpenedAdaptiveBanner(BannerView& sender);
    void HandleAdClosedAdaptiveBanner(BannerView& sender);
    void HandleAdLeftApplicationAdaptiveBanner(BannerView& sender);

    // The second network's listener calls, under the names the scenes know.
    void OnVideoAdsReady(const std::string& placementId);
    void OnVideoAdsDidError(const std::string& message);
    void OnVideoAdsDidStart(const std::string& placementId);
    // The result tells how the video ended, which the placement id alone does not.
    void OnVideoAdsDidFinish(const std::string& placementId, ShowResult result);

    static void describe(ClassBuilder<ZELO_ADS_PLUGIN>& c);

protected:
    void onStarted() override;
    void update() override;
    void onLowMemory() override;
    void onApplicationFocus(bool focused) override;
    void onDestroyed() override;

private:
    // Both accessors ask the engine at each call, so no reference to a network is stored here.
    MobileAds& mobileAds() const { return engine().mobileAds(); }
    VideoAds& videoAds() const { return engine().videoAds(); }

    Routine ReInitialize();
    void OnLowMemory();
    void RequestInterstitial();
    // Four outcomes instead of a bool, so that a caller can tell a refusal from an ad that is not
    // ready.
    enum class InterstitialShow { Refused, Requested, Shown, NotReady };
    InterstitialShow showInterstitialIfReady();
    void RequestRewardedVideo();
    void RequestAdaptiveBanner();
    void RequestSmallBannerTop();
    void RequestSmallBannerTL();
    void RequestSmallBannerTR();
    void RequestSmallBannerBottom();
    void RequestSmallBannerBL();
    void RequestSmallBannerBR();
    void RequestLargeBannerTop();
    void RequestLargeBannerTL();
    void RequestLargeBannerTR();
    void RequestLargeBannerBottom();
    void RequestLargeBannerBL();
    void RequestLargeBannerBR();
    void RequestSmartBannerTop();
    void RequestSmartBannerBottom();
    // The steps every fixed-size banner shares.
    bool bannerShowAllowed(const char* refusal);
    // The slot is a reference to the member itself, so a new view can be put straight into it. The
    // two helpers below take it as const and cannot replace the view.
    void requestFixedBanner(std::shared_ptr<BannerView>& slot, AdSize size, AdPosition position);
    // A routine keeps the reference, not a copy of the pointer, so it sees whatever view the slot
    // holds when it resumes. Pass a member slot and not a temporary, which would be gone after the
    // first wait.
    Routine showOnceBuilt(const std::shared_ptr<BannerView>& slot);
    void hideBanner(const std::shared_ptr<BannerView>& slot);

    // These overrides only forward, so a change in behaviour belongs in the public methods they
    // call.
    void onVideoAdsReady(const std::string& placementId) override { OnVideoAdsReady(placementId); }
    void onVideoAdsError(const std::string& message) override { OnVideoAdsDidError(message); }
    void onVideoAdsStart(const std::string& placementId) override { OnVideoAdsDidStart(placementId); }
    void onVideoAdsFinish(const std::string& placementId, ShowResult result) override {
        OnVideoAdsDidFinish(placementId, result);
    }

    // A replaced ad is dropped, not destroyed. One on the screen is held until
    // it has closed, so that its closing is still heard; and none is let go
    // inside one of its own events: those wait for the next frame.
    void holdWhileShowing(std::shared_ptr<const void> ad);
    // An empty pointer is ignored, so a slot that was never filled can be passed as it is.
    void letGo(std::shared_ptr<const void> ad);
    // The plain pointer serves only for comparing addresses and takes no ownership.
    void shownAdEnded(const void* ad);

    bool conditionRead() const { return condition; }
    float batteryRead() const { return batteryLevel; }
    std::int32_t memoryRead() const { return systemMemorySize; }
    bool interstitialLoaded() const { return interstitial && interstitial->isLoaded(); }

    // True from onStarted to onDestroyed; outside that span onLowMemory does nothing.
    bool lowMemorySubscribed_ = false;
    // Ads now on the screen, each held once. A shared_ptr to const void can hold any ad type and
    // still destroys it as the type it was created with.
    std::vector<std::shared_ptr<const void>> showing_;
    // Ads that have ended, kept alive until update clears the list.
    std::vector<std::shared_ptr<const void>> lettingGo_;
};

}  // namespace outrigger
