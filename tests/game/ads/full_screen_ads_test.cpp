// The manager's full-screen ads on the simulated networks: the interstitial
// loaded, loading, failed or not asked for yet; the rewarded ad watched,
// skipped, shown too early or never filled; the second network's video and
// rewarded video with each of their results; and the time scale around them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ads_test_world.hpp"

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The manager's own lines, in order, from the moment it was asked to show something.
class FullScreenAds : public ::testing::Test {
protected:
    void SetUp() override {
        t.start();
        t.seconds(1.0);  // both networks up, the interstitial and the rewarded ad loaded
        t.capture->clear();
    }
    std::vector<std::string> said() { return t.lines(); }
    AdsTestWorld t;
};

TEST_F(FullScreenAds, ALoadedInterstitialStopsTimeWhileItShowsAndIsRenewedWhenItCloses) {
    EXPECT_TRUE(t.manager().interstitial->isLoaded());
    t.manager().ShowAdmobInterstitial();
    t.step();
    EXPECT_EQ(t.timeScale(), 0.0f);
    t.seconds(1.2);  // closed by itself; the next one is loading
    EXPECT_EQ(t.timeScale(), 1.0f);
    t.seconds(0.5);
    EXPECT_THAT(said(), ElementsAre("HandleAdOpened event received", "HandleAdClosed event received",
                                    "HandleAdLoaded event received"));
    EXPECT_EQ(t.recorded("interstitial#4 made for scene-interstitial"), 1);
    EXPECT_TRUE(t.manager().interstitial->isLoaded());
}

TEST_F(FullScreenAds, ClosingSetsTimeRunningEvenUnderAPanelThatHadStoppedIt) {
    t.manager().ShowAdmobInterstitial();
    t.step();
    ASSERT_TRUE(t.ads().pressClose());
    t.world().time().setTimeScale(0.0f);  // a level's panel opened behind the ad
    t.step();
    EXPECT_EQ(t.timeScale(), 1.0f);
}

// Initializing again (a scene's button) replaces the ad on the screen: it is dropped, and still heard.
TEST_F(FullScreenAds, AnInterstitialReplacedWhileItShowsIsStillHeardWhenItCloses) {
    t.manager().ShowAdmobInterstitial();
    t.step();
    t.manager().InitializePlugin();
    EXPECT_EQ(t.recorded("interstitial#4 made for"), 1);
    t.seconds(1.0);
    EXPECT_EQ(t.logged("HandleAdClosed event received"), 1);
    EXPECT_EQ(t.timeScale(), 1.0f);
    EXPECT_EQ(t.recorded("interstitial#7 made for"), 1);  // the closing's request
}

TEST_F(FullScreenAds, AnInterstitialStillLoadingIsNotShownAndNotAskedForAgain) {
    t.manager().ShowAdmobInterstitial();
    t.seconds(1.1);  // shown and closed: the next one is loading
    t.capture->clear();
    const long made = t.recorded("made for");
    t.manager().ShowAdmobInterstitial();
    t.step();
    EXPECT_THAT(said(), ElementsAre("Interstitial ad is not ready yet"));
    EXPECT_EQ(t.recorded("made for"), made);
    EXPECT_FALSE(t.ads().fullScreenShowing());
}

struct FallbackCase {
    const char* name;
    bool videoReady;
    std::vector<std::string> said;
    float scale;
};

class GamePlayFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(GamePlayFallback, AnInterstitialThatFailedFallsBackToTheVideoNetwork) {
    AdsTestWorld t;
    t.ads().settings().interstitial.fills = false;
    if (!GetParam().videoReady) t.ads().settings().placements["video"].fills = false;
    t.start();
    t.seconds(1.0);
    t.seconds(10.0);  // a failed interstitial is not asked for again
    EXPECT_EQ(t.logged("HandleFailedToReceiveAd event received with message: No fill"), 1);
    EXPECT_EQ(t.recorded("interstitial#1 failed to load"), 1);
    EXPECT_EQ(t.recorded("made for"), 3);  // with the adaptive banner
    t.capture->clear();
    t.manager().ShowGamePlayAds();
    t.step();
    EXPECT_EQ(t.lines(), GetParam().said);
    EXPECT_EQ(t.timeScale(), GetParam().scale);
    // The plain interstitial show has no fallback.
    t.capture->clear();
    t.ads().pressClose();
    t.step();
    t.manager().ShowAdmobInterstitial();
    t.step();
    EXPECT_EQ(t.lines().back(), "Interstitial ad is not ready yet");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GamePlayFallback,
    ::testing::Values(FallbackCase{"VideoReady", true, {"Interstitial ad is not ready yet", "Ad STARTED."}, 0.0f},
                      FallbackCase{"VideoNotReady",
                                   false,
                                   {"Interstitial ad is not ready yet",
                                    "Interstitial ad not ready at the moment! Please try again later!"},
                                   1.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FullScreenPermission, AFailedPermissionOnlySaysSoAndAsksForNothing) {
    AdsTestWorld t;
    t.platform().setReachability(Reachability::NotReachable);
    t.start();
    t.capture->clear();
    t.manager().ShowAdmobInterstitial();
    t.manager().ShowGamePlayAds();
    t.manager().ShowAdmobRewardedAd();
    t.step();
    EXPECT_THAT(t.lines(),
                ElementsAre("Interstitial. Check internet connection!", "Interstitial. Check internet connection!",
                            "Rewarded. Check internet connection!"));
    EXPECT_THAT(t.ads().history(), IsEmpty());
}

TEST(FullScreenPermission, AShowBeforeAnyRequestAsksForOneAndALaterShowShowsIt) {
    AdsTestWorld t;
    t.platform().setReachability(Reachability::NotReachable);
    t.start();  // not initialized: nothing asked for
    t.platform().setReachability(Reachability::ViaLocalAreaNetwork);
    t.capture->clear();
    ZELO_ADS_PLUGIN& m = t.manager();
    m.ShowAdmobInterstitial();
    m.ShowAdmobRewardedAd();
    EXPECT_EQ(t.recorded("interstitial#1 made for scene-interstitial"), 1);
    EXPECT_EQ(t.recorded("rewarded#2 made for scene-rewarded"), 1);
    EXPECT_FALSE(t.ads().fullScreenShowing());
    t.seconds(0.5);
    m.ShowAdmobInterstitial();
    t.step();
    EXPECT_THAT(t.lines(), ElementsAre("HandleAdLoaded event received", "HandleRewardedAdLoaded event received",
                                       "HandleAdOpened event received"));
    EXPECT_EQ(t.timeScale(), 0.0f);
}

TEST_F(FullScreenAds, ARewardedAdWatchedToTheEndAsksForTwoMoreAndCreditsNothing) {
    t.settings().setInt("Coincount", 300);
    ZELO_ADS_PLUGIN& m = t.manager();
    const RewardedAd* shown = m.rewardedAd.get();
    m.ShowAdmobRewardedAd();
    t.step();
    EXPECT_EQ(t.timeScale(), 0.0f);
    t.seconds(1.0);  // closed; the next one is loading
    EXPECT_EQ(t.timeScale(), 1.0f);
    EXPECT_THAT(said(), ElementsAre("HandleRewardedAdOpening event received",
                                    "HandleRewardedAdRewarded event received for 10 coins",
                                    "HandleRewardedAdClosed event received"));
    // One from the reward, one from the closing; the later one holds the slot.
    EXPECT_EQ(t.recorded("rewarded#4 made for scene-rewarded"), 1);
    EXPECT_EQ(t.recorded("rewarded#5 made for scene-rewarded"), 1);
    EXPECT_NE(m.rewardedAd.get(), shown);
    t.seconds(0.5);
    EXPECT_EQ(t.recorded("rewarded#5 loaded"), 1);
    EXPECT_EQ(t.recorded("rewarded#4 loaded"), 0);  // let go of before it loaded
    EXPECT_TRUE(m.rewardedAd->isLoaded());
    EXPECT_EQ(t.settings().getInt("Coincount"), 300);
}

TEST_F(FullScreenAds, TheRewardsAmountIsWrittenAsItsShortestNumber) {
    t.ads().settings().rewardAmount = 2.5;
    t.ads().settings().rewardType = "gems";
    t.manager().ShowAdmobRewardedAd();
    t.seconds(1.5);
    EXPECT_EQ(t.logged("HandleRewardedAdRewarded event received for 2.5 gems"), 1);
}

TEST_F(FullScreenAds, ARewardedAdSkippedIsRenewedOnceAndPaysNothing) {
    t.ads().settings().rewarded.watch = AdWatch::Skip;
    t.manager().ShowAdmobRewardedAd();
    t.seconds(0.6);  // skipped after 0.5 s; the next one is loading
    EXPECT_EQ(t.timeScale(), 1.0f);
    EXPECT_THAT(said(), ElementsAre("HandleRewardedAdOpening event received", "HandleRewardedAdClosed event received"));
    EXPECT_EQ(t.recorded("rewarded#4 made for"), 1);
    EXPECT_EQ(t.recorded("rewarded#5"), 0);
}

TEST_F(FullScreenAds, ARewardedAdShownBeforeItLoadedFailsToShowAndIsAskedForAgain) {
    ZELO_ADS_PLUGIN& m = t.manager();
    m.ShowAdmobRewardedAd();
    t.seconds(1.1);  // watched; the next one is loading
    t.capture->clear();
    m.ShowAdmobRewardedAd();
    t.step();
    EXPECT_THAT(said(),
                ElementsAre("HandleRewardedAdFailedToShow event received with message: The ad has not loaded."));
    EXPECT_EQ(t.recorded("rewarded#6 made for"), 1);
    EXPECT_EQ(t.timeScale(), 1.0f);
}

TEST(FullScreenRewarded, LoadsThatKeepFailingAreAskedForAgainAtThePaceOfTheFailures) {
    AdsTestWorld t;
    t.ads().settings().rewarded.fills = false;
    t.start();
    t.seconds(1.5);  // a failure every 0.3 s
    const long failures = t.recorded("failed to load");
    EXPECT_GE(failures, 3);
    EXPECT_EQ(t.logged("HandleRewardedAdFailedToLoad event received with message: No fill"), failures);
    // One request after each failure, and the first: the interstitial is asked for once.
    EXPECT_EQ(t.recorded("made for scene-rewarded"), failures + 1);
    EXPECT_EQ(t.logged("HandleRewardedAdLoaded event received"), 0);
}

struct VideoCase {
    const char* name;
    bool rewarded;  // the rewarded placement, else the default one
    AdWatch watch;
    std::vector<std::string> said;
};

class VideoNetwork : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoNetwork, EachResultStartsTheTimeAgainWithItsLine) {
    const VideoCase& c = GetParam();
    AdsTestWorld t;
    t.ads().settings().placements[c.rewarded ? "rewardedVideo" : "video"].watch = c.watch;
    t.start();
    t.seconds(1.0);
    t.capture->clear();
    t.manager().memoryOk = false;  // the second network asks no permission
    if (c.rewarded)
        t.manager().ShowVideoRewardedAd();
    else
        t.manager().ShowVideoAd();
    t.step();
    EXPECT_EQ(t.timeScale(), c.watch == AdWatch::Fail ? 1.0f : 0.0f);
    t.seconds(1.3);
    EXPECT_EQ(t.lines(), c.said);
    EXPECT_EQ(t.timeScale(), 1.0f);
    EXPECT_EQ(t.warnings(), c.watch == AdWatch::Fail ? 0 : 1);  // the start's line
}

INSTANTIATE_TEST_SUITE_P(
    Results, VideoNetwork,
    ::testing::Values(
        VideoCase{"RewardedFinished", true, AdWatch::End, {"Video ads rewarded video STARTED.", "The adcompleted."}},
        VideoCase{"RewardedSkipped", true, AdWatch::Skip, {"Video ads rewarded video STARTED.", "The ad was skipped."}},
        VideoCase{"RewardedFailed", true, AdWatch::Fail, {"The ad did not finish due to an error."}},
        VideoCase{"DefaultFinished", false, AdWatch::End, {"Ad STARTED.", "The adcompleted."}},
        VideoCase{"DefaultSkipped", false, AdWatch::Skip, {"Ad STARTED.", "The ad was skipped."}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(VideoNetworkState, NotReadyPlacementsSayTheirOwnLines) {
    AdsTestWorld t;
    t.start();  // the network is not up yet
    t.capture->clear();
    t.manager().ShowVideoAd();
    t.manager().ShowVideoRewardedAd();
    t.step();
    EXPECT_THAT(t.lines(), ElementsAre("Interstitial ad not ready at the moment! Please try again later!",
                                       "Rewarded video is not ready at the moment! Please try again later!"));
    EXPECT_FALSE(t.ads().fullScreenShowing());
}

TEST(VideoNetworkState, AResultOutsideTheThreeChangesNothing) {
    AdsTestWorld t;
    t.start();
    t.capture->clear();
    t.world().time().setTimeScale(0.0f);
    t.manager().OnVideoAdsDidFinish("video", static_cast<ShowResult>(7));
    t.manager().OnVideoAdsReady("video");
    t.manager().OnVideoAdsDidError("broken");
    t.manager().RewardToBeGiven();
    EXPECT_EQ(t.timeScale(), 0.0f);
    EXPECT_THAT(t.lines(), IsEmpty());
}

}  // namespace
}  // namespace outrigger::testing
