// The manager's full-screen ads: the first network's interstitial and
// rewarded ad, the second network's video and rewarded video, and what each
// of their events does. An ad on the screen stops the game's time; closing
// it starts the time again, whatever it was before.
#include <array>
#include <charconv>
#include <string>

#include "ads/zelo_ads_plugin.hpp"

namespace outrigger {

namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";

// The shortest text that reads back as the same number ("10", "2.5").
std::string numberText(double value) {
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), written.ptr);
}
}  // namespace

void ZELO_ADS_PLUGIN::RequestInterstitial() {
    if (testAds) admobInterstitialId = kTestInterstitialId;
    letGo(std::move(interstitial));
    interstitial = mobileAds().createInterstitial(admobInterstitialId);
    InterstitialAd* ad = interstitial.get();
    ad->loaded.subscribe([this, ad] { HandleOnAdLoadedInterstitial(*ad); });
    ad->failedToLoad.subscribe([this, ad](const std::string& m) { HandleOnAdFailedToLoadInterstitial(*ad, m); });
    ad->opening.subscribe([this, ad] { HandleOnAdOpenedInterstitial(*ad); });
    ad->closed.subscribe([this, ad] { HandleOnAdClosedInterstitial(*ad); });
    ad->leavingApplication.subscribe([this, ad] { HandleOnAdLeavingApplicationInterstitial(*ad); });
    // Not a handler of the game's: only ends the hold on one that could not show.
    ad->failedToShow.subscribe([this, ad](const std::string&) { shownAdEnded(ad); });
    ad->loadAd(AdRequest{});
}

ZELO_ADS_PLUGIN::InterstitialShow ZELO_ADS_PLUGIN::showInterstitialIfReady() {
    condition = checkCondition();
    if (!condition) {
        log().info("Interstitial. Check internet connection!");
        return InterstitialShow::Refused;
    }
    if (!interstitial) {
        RequestInterstitial();
        return InterstitialShow::Requested;
    }
    if (interstitial->isLoaded()) {
        holdWhileShowing(interstitial);
        interstitial->show();
        return InterstitialShow::Shown;
    }
    log().info("Interstitial ad is not ready yet");
    return InterstitialShow::NotReady;
}

void ZELO_ADS_PLUGIN::ShowAdmobInterstitial() { showInterstitialIfReady(); }

// The second network stands in for an interstitial that is not ready.
void ZELO_ADS_PLUGIN::ShowGamePlayAds() {
    if (showInterstitialIfReady() == InterstitialShow::NotReady) ShowVideoAd();
}

void ZELO_ADS_PLUGIN::ShowVideoAd() {
    if (videoAds().isReady()) {
        videoAds().show();
        return;
    }
    log().info("Interstitial ad not ready at the moment! Please try again later!");
}

void ZELO_ADS_PLUGIN::RequestRewardedVideo() {
    if (testAds) admobRewardedId = kTestRewardedId;
    letGo(std::move(rewardedAd));
    rewardedAd = mobileAds().createRewarded(admobRewardedId);
    RewardedAd* ad = rewardedAd.get();
    ad->loaded.subscribe([this, ad] { HandleRewardedAdLoaded(*ad); });
    ad->failedToLoad.subscribe([this, ad](const std::string& m) { HandleRewardedAdFailedToLoad(*ad, m); });
    ad->opening.subscribe([this, ad] { HandleRewardedAdOpening(*ad); });
    ad->failedToShow.subscribe([this, ad](const std::string& m) { HandleRewardedAdFailedToShow(*ad, m); });
    ad->earnedReward.subscribe([this, ad](const Reward& reward) { HandleUserEarnedReward(*ad, reward); });
    ad->closed.subscribe([this, ad] { HandleRewardedAdClosed(*ad); });
    ad->loadAd(AdRequest{});
}

void ZELO_ADS_PLUGIN::ShowAdmobRewardedAd() {
    condition = checkCondition();
    if (!condition) {
        log().info("Rewarded. Check internet connection!");
        return;
    }
    if (!rewardedAd) {
        RequestRewardedVideo();
        return;
    }
    // Shown whether it has loaded or not: the network says when it cannot.
    holdWhileShowing(rewardedAd);
    rewardedAd->show();
}

void ZELO_ADS_PLUGIN::ShowVideoRewardedAd() {
    if (videoAds().isReady(videoAdsPlacementId)) {
        videoAds().show(videoAdsPlacementId);
        return;
    }
    log().info("Rewarded video is not ready at the moment! Please try again later!");
}

void ZELO_ADS_PLUGIN::HandleOnAdLoadedInterstitial(InterstitialAd&) { log().info("HandleAdLoaded event received"); }

// A failed interstitial is not asked for again: the next shows fall back or say it is not ready.
void ZELO_ADS_PLUGIN::HandleOnAdFailedToLoadInterstitial(InterstitialAd&, const std::string& message) {
    log().info("HandleFailedToReceiveAd event received with message: " + message);
}

void ZELO_ADS_PLUGIN::HandleOnAdOpenedInterstitial(InterstitialAd&) {
    log().info("HandleAdOpened event received");
    time().setTimeScale(0.0f);
}

void ZELO_ADS_PLUGIN::HandleOnAdClosedInterstitial(InterstitialAd& sender) {
    log().info("HandleAdClosed event received");
    shownAdEnded(&sender);
    RequestInterstitial();
    time().setTimeScale(1.0f);
}

void ZELO_ADS_PLUGIN::HandleOnAdLeavingApplicationInterstitial(InterstitialAd&) {
    log().info("HandleAdLeavingApplication event received");
}

void ZELO_ADS_PLUGIN::HandleRewardedAdLoaded(RewardedAd&) { log().info("HandleRewardedAdLoaded event received"); }

void ZELO_ADS_PLUGIN::HandleRewardedAdFailedToLoad(RewardedAd&, const std::string& message) {
    RequestRewardedVideo();
    log().info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void ZELO_ADS_PLUGIN::HandleRewardedAdOpening(RewardedAd&) {
    log().info("HandleRewardedAdOpening event received");
    time().setTimeScale(0.0f);
}

void ZELO_ADS_PLUGIN::HandleRewardedAdFailedToShow(RewardedAd& sender, const std::string& message) {
    shownAdEnded(&sender);
    RequestRewardedVideo();
    log().info("HandleRewardedAdFailedToShow event received with message: " + message);
}

void ZELO_ADS_PLUGIN::HandleRewardedAdClosed(RewardedAd& sender) {
    shownAdEnded(&sender);
    RequestRewardedVideo();
    time().setTimeScale(1.0f);
    log().info("HandleRewardedAdClosed event received");
}

// Nothing is credited for a rewarded ad.
void ZELO_ADS_PLUGIN::HandleUserEarnedReward(RewardedAd&, const Reward& reward) {
    RequestRewardedVideo();
    log().info("HandleRewardedAdRewarded event received for " + numberText(reward.amount) + " " + reward.type);
}

void ZELO_ADS_PLUGIN::OnVideoAdsReady(const std::string&) {}

void ZELO_ADS_PLUGIN::OnVideoAdsDidError(const std::string&) {}

void ZELO_ADS_PLUGIN::OnVideoAdsDidStart(const std::string& placementId) {
    log().warning(placementId == kRewardedPlacement ? "Video ads rewarded video STARTED." : "Ad STARTED.");
    time().setTimeScale(0.0f);
}

void ZELO_ADS_PLUGIN::OnVideoAdsDidFinish(const std::string&, ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            time().setTimeScale(1.0f);
            log().info("The ad did not finish due to an error.");
            break;
        case ShowResult::Skipped:
            time().setTimeScale(1.0f);
            log().info("The ad was skipped.");
            break;
        case ShowResult::Finished:
            log().info("The adcompleted.");
            time().setTimeScale(1.0f);
            break;
        default: break;  // a result the network may add later changes nothing
    }
}

}  // namespace outrigger
