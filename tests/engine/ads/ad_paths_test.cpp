// Each path of the simulated networks: fill or fail, show and close, watched
// or skipped, not ready, and the second network's listeners.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ads/ad_test_host.hpp"

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Subscribes every event of a full-screen ad to the host's record.
void listen(AdTestHost& t, InterstitialAd& ad) {
    // The handlers keep a reference to the host, so the host must outlive the events of the ad.
    ad.loaded.subscribe([&] { t.heard("loaded"); });
    ad.failedToLoad.subscribe([&](const std::string& message) { t.heard("failed to load: " + message); });
    ad.opening.subscribe([&] { t.heard("opening"); });
    ad.closed.subscribe([&] { t.heard("closed"); });
    ad.failedToShow.subscribe([&](const std::string& message) { t.heard("failed to show: " + message); });
}
// The overload for rewarded ads adds the reward, recorded as its own event so that a test can
// check that it comes before the close.
void listen(AdTestHost& t, RewardedAd& ad) {
    ad.loaded.subscribe([&] { t.heard("loaded"); });
    ad.failedToLoad.subscribe([&](const std::string& message) { t.heard("failed to load: " + message); });
    ad.opening.subscribe([&] { t.heard("opening"); });
    ad.failedToShow.subscribe([&](const std::string& message) { t.heard("failed to show: " + message); });
    // The amount is cast to a whole number so that the record reads "reward 10 coins", without the
    // decimals that to_string gives a floating-point value.
    ad.earnedReward.subscribe([&](const Reward& reward) {
        t.heard("reward " + std::to_string(static_cast<int>(reward.amount)) + " " + reward.type);
    });
    ad.closed.subscribe([&] { t.heard("closed"); });
}

// One row of the fill test: whether the network fills the request, and the exact record expected.
// The name becomes the suffix of the test's name, so it must be unique and made of letters and
// digits.
struct FillCase {
    const char* name;
    bool fills;
    std::vector<std::string> heard;
};

class InterstitialFill : public ::testing::TestWithParam<FillCase> {};

// The load is asked in frame 1 and answered in frame 2. The extra frame would show a second
// answer, as the whole record is compared.
TEST_P(InterstitialFill, TheLoadReportsItsFill) {
    AdTestHost t;
    t.settings().interstitial.loadSeconds = 0.0;
    t.settings().interstitial.fills = GetParam().fills;
    t.settings().interstitial.failMessage = "No fill";
    t.frames(1);
    auto ad = t.mobileAds().createInterstitial("unit");
    listen(t, *ad);
    ad->loadAd(AdRequest{});
    t.frames(2);
    EXPECT_EQ(t.events, GetParam().heard);
    EXPECT_EQ(ad->isLoaded(), GetParam().fills);
}

// A failed load must also leave the ad not loaded, which is why the same fills flag serves as the
// expected isLoaded().
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialFill,
                         ::testing::Values(FillCase{"Loaded", true, {"2: loaded"}},
                                           FillCase{"Failed", false, {"2: failed to load: No fill"}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class FullScreen : public ::testing::Test {
protected:
    // Runs frame 1, so a test body starts at 0.1 s and the first ad loaded by a helper is ready in
    // frame 2, at 0.2 s. The frame numbers expected below count from there.
    FullScreen() {
        // Both formats get the same timing, so the tests can work out events alike: a full watch
        // ends 1.0 s after show(), a skip 0.45 s after it.
        for (AdFormatBehaviour* format : {&t.settings().interstitial, &t.settings().rewarded}) {
            format->loadSeconds = 0.0;
            format->showSeconds = 1.0;
            format->skipSeconds = 0.45;
        }
        t.settings().rewardType = "coins";
        t.settings().rewardAmount = 10;
        t.frames(1);
    }
    // A loaded interstitial, its load heard at frame 2 and no more.
    std::shared_ptr<InterstitialAd> loadedInterstitial() {
        auto ad = t.mobileAds().createInterstitial("unit");
        listen(t, *ad);
        ad->loadAd(AdRequest{});
        t.frames(1);
        // Clears the whole record, not just this ad's load. A test that calls a helper again must
        // first copy what it still wants to compare.
        t.events.clear();
        return ad;
    }
    // The rewarded twin of loadedInterstitial(): it too uses up one frame and empties the record.
    std::shared_ptr<RewardedAd> loadedRewarded() {
        auto ad = t.mobileAds().createRewarded("unit");
        listen(t, *ad);
        ad->loadAd(AdRequest{});
        t.frames(1);
        t.events.clear();
        return ad;
    }
    AdTestHost t;
};

// Shown in frame 2 at 0.2 s, the ad opens in frame 3 and ends at 0.2 + 1.0 = 1.2 s, in frame 12.
// The run goes on to frame 14, so a second close would be seen.
TEST_F(FullScreen, AnInterstitialOpensAndClosesByItselfAfterItsLength) {
    auto ad = loadedInterstitial();
    ad->show();  // t = 0.2
    EXPECT_TRUE(t.sim().fullScreenShowing());
    EXPECT_FALSE(ad->isLoaded());  // shown once
    t.frames(12);
    EXPECT_THAT(t.events, ElementsAre("3: opening", "12: closed"));
    EXPECT_FALSE(t.sim().fullScreenShowing());
}

TEST_F(FullScreen, ItsCloseButtonClosesItEarly) {
    auto ad = loadedInterstitial();
    ad->show();
    t.frames(3);
    // Three frames after show() 0.3 s of the 1.0 s are gone, leaving 0.7 s. Rounding to tenths
    // keeps the floating-point error of the added steps out of the comparison.
    EXPECT_DOUBLE_EQ(std::round(t.sim().secondsLeft() * 10.0), 7.0);
    // The press comes after frame 5 and takes the ad down at once, but the closed event waits for
    // frame 6.
    EXPECT_TRUE(t.sim().pressClose());
    EXPECT_FALSE(t.sim().pressClose());  // nothing left to close
    t.frames(1);
    EXPECT_THAT(t.events, ElementsAre("3: opening", "6: closed"));
}

// Reward and close fall in the same frame, so only their order in the record shows that the reward
// comes first. A game can thus settle the reward before its closed handler runs.
TEST_F(FullScreen, ARewardedAdWatchedToTheEndPaysBeforeItCloses) {
    auto ad = loadedRewarded();
    ad->show();
    t.frames(12);
    EXPECT_THAT(t.events, ElementsAre("3: opening", "12: reward 10 coins", "12: closed"));
}

// A skip is due at 0.2 + 0.45 = 0.65 s, so frame 7 (0.7 s) reports the close, with no reward
// before it.
TEST_F(FullScreen, ARewardedAdSkippedOrClosedEarlyPaysNothing) {
    t.settings().rewarded.watch = AdWatch::Skip;
    auto skipped = loadedRewarded();
    skipped->show();
    t.frames(12);
    EXPECT_THAT(t.events, ElementsAre("3: opening", "7: closed"));

    // Back to a full watch, so that in the second half only the close button can cost the reward.
    // The new ad loads in frame 15, opens in 16 and is closed after 17, which is heard in 18.
    t.settings().rewarded.watch = AdWatch::End;
    t.events.clear();
    auto closed = loadedRewarded();
    closed->show();
    t.frames(2);
    ASSERT_TRUE(t.sim().pressClose());
    // Runs well past frame 25, when the full 1.0 s would have ended, to show that no late reward
    // arrives.
    t.frames(12);
    EXPECT_THAT(t.events, ElementsAre("16: opening", "18: closed"));
}

TEST_F(FullScreen, AShowThatCannotHappenFailsToShowInTheNextFrame) {
    // Gathers the record piece by piece, since loadedInterstitial() clears t.events at each call.
    std::vector<std::string> heard;
    // Not loaded yet.
    auto early = t.mobileAds().createRewarded("unit");
    listen(t, *early);
    early->show();
    t.frames(1);
    heard.insert(heard.end(), t.events.begin(), t.events.end());
    // One already on the screen.
    auto first = loadedInterstitial();
    auto second = loadedInterstitial();
    // Both ads are loaded by frame 4, so the second is refused only because the first holds the
    // screen. The first opens in frame 5 and closes at 0.4 + 1.0 = 1.4 s, in frame 14, undisturbed
    // by the refusal.
    first->show();
    second->show();
    t.frames(11);
    heard.insert(heard.end(), t.events.begin(), t.events.end());
    // A creative that fails to show, and is spent.
    t.settings().interstitial.watch = AdWatch::Fail;
    // The screen is free again by now, so the failure comes from the watch setting alone: loaded
    // in frame 16, refused in 17.
    auto failing = loadedInterstitial();
    failing->show();
    t.frames(1);
    heard.insert(heard.end(), t.events.begin(), t.events.end());
    EXPECT_THAT(heard, ElementsAre("2: failed to show: The ad has not loaded.", "5: opening",
                                   "5: failed to show: Another full-screen ad is already showing.", "14: closed",
                                   "17: failed to show: The ad failed to show."));
    // The failed show used the ad up; it would need another load before it could be shown.
    EXPECT_FALSE(failing->isLoaded());
}

// At density 2 the 320 x 50 dp banner is 640 x 100 pixels, centred at (1280 - 640) / 2 = 320 with
// its top at 720 - 100 = 620. The 300 x 250 dp rectangle is 600 x 500 pixels, so at the top right
// its left is 1280 - 600 = 680.
TEST(Banners, ABannerIsSizedByTheScreensDensityAndPlacedAtItsPosition) {
    AdTestHost t;
    t.settings().banner.loadSeconds = 0.0;
    t.sim().setScreen(1280, 720, 2.0f);
    t.frames(1);
    auto bottom = t.mobileAds().createBanner("unit", AdSize::banner(), AdPosition::Bottom);
    auto topRight = t.mobileAds().createBanner("unit", AdSize::mediumRectangle(), AdPosition::TopRight);
    auto smart = t.mobileAds().createBanner("unit", AdSize::smartBanner(), AdPosition::Top);
    // The sizes are known before anything has loaded, so a game can lay out around a banner in
    // advance.
    EXPECT_FLOAT_EQ(bottom->widthInPixels(), 640.0f);
    EXPECT_FLOAT_EQ(bottom->heightInPixels(), 100.0f);
    EXPECT_FLOAT_EQ(topRight->heightInPixels(), 500.0f);
    EXPECT_FLOAT_EQ(smart->widthInPixels(), 1280.0f);  // the full width; 360 dp high: 32 dp
    EXPECT_FLOAT_EQ(smart->heightInPixels(), 64.0f);
    for (auto* banner : {bottom.get(), topRight.get(), smart.get()}) banner->loadAd(AdRequest{});
    EXPECT_THAT(t.sim().bannersOnScreen(), IsEmpty());  // nothing until it has loaded
    t.frames(1);
    // A hidden banner drops out of the list though it has loaded. The two that stay are listed in
    // the order they were created.
    smart->hide();
    const std::vector<BannerOnScreen> shown = t.sim().bannersOnScreen();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FLOAT_EQ(shown[0].left, 320.0f);
    EXPECT_FLOAT_EQ(shown[0].top, 620.0f);
    EXPECT_FLOAT_EQ(shown[1].left, 680.0f);
    EXPECT_FLOAT_EQ(shown[1].top, 0.0f);
}

// At density 2 the screen is 720 / 2 = 360 dp wide. A wish for 5000 dp is cut to those 360, and a
// narrow one of 200 dp still gets a height of 50 dp.
TEST(Banners, TheAdaptiveSizeFollowsTheWidthWithinItsBounds) {
    AdTestHost t;
    t.sim().setScreen(720, 1600, 2.0f);  // a phone upright: 360 x 800 dp
    MobileAds& ads = t.mobileAds();
    EXPECT_EQ(ads.fullWidthDp(), 360);
    const AdSize full = ads.currentOrientationAnchoredAdaptiveBannerSize(ads.fullWidthDp());
    EXPECT_EQ(full.kind, AdSize::Kind::AnchoredAdaptive);
    EXPECT_EQ(full.widthDp, 360);
    EXPECT_EQ(full.heightDp, 60);
    EXPECT_EQ(ads.currentOrientationAnchoredAdaptiveBannerSize(5000).widthDp, 360);
    EXPECT_EQ(ads.currentOrientationAnchoredAdaptiveBannerSize(200).heightDp, 50);
}

// A tap at x = 400 falls to the right of the banner and is not taken. One inside it gives opening,
// leaving and closed together in the next frame, in that order.
TEST(Banners, ATapOpensItAndComesBack) {
    AdTestHost t;
    t.settings().banner.loadSeconds = 0.0;
    t.frames(1);
    auto banner = t.mobileAds().createBanner("unit", AdSize::banner(), AdPosition::TopLeft);
    banner->opening.subscribe([&] { t.heard("opening"); });
    banner->leavingApplication.subscribe([&] { t.heard("leaving"); });
    banner->closed.subscribe([&] { t.heard("closed"); });
    banner->loadAd(AdRequest{});
    t.frames(1);
    EXPECT_FALSE(t.sim().tapBanner(400.0f, 10.0f));
    EXPECT_TRUE(t.sim().tapBanner(10.0f, 10.0f));
    t.frames(1);
    EXPECT_THAT(t.events, ElementsAre("3: opening", "3: leaving", "3: closed"));
}

TEST(NativeAds, ALoaderHandsOverAnAdWithItsParts) {
    AdTestHost t;
    t.settings().native.loadSeconds = 0.0;
    t.frames(1);
    auto loader = t.mobileAds().createNativeAdLoader("unit");
    std::shared_ptr<NativeAd> got;
    // Keeps a shared reference, so the ad's parts can still be read after the handler has
    // returned.
    loader->nativeAdLoaded.subscribe([&](const std::shared_ptr<NativeAd>& ad) { got = ad; });
    loader->failedToLoad.subscribe([&](const std::string& message) { t.heard("failed: " + message); });
    loader->loadAd(AdRequest{});
    t.frames(1);
    ASSERT_TRUE(got);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the headline begins with the mark.
    EXPECT_EQ(got->headline().rfind("TEST AD", 0), 0u);
    EXPECT_FALSE(got->iconTexture().empty());
    EXPECT_FALSE(got->adChoicesLogoTexture().empty());
    EXPECT_FALSE(got->callToAction().empty());
    EXPECT_FALSE(got->advertiser().empty());

    // The same loader is used again with the fill turned off, so one loader can succeed and later
    // fail.
    t.settings().native.fills = false;
    t.settings().native.failMessage = "Nothing to show";
    loader->loadAd(AdRequest{});
    t.frames(1);
    EXPECT_THAT(t.events, ElementsAre("3: failed: Nothing to show"));
}

// Asked at 0.1 s, initialization is due at 0.1 + 0.25 = 0.35 s, so the callback comes in frame 4
// (0.4 s) and not inside the call.
TEST(MobileAdsStart, InitializationCompletesInALaterFrame) {
    AdTestHost t;
    t.settings().initializeSeconds = 0.25;
    t.frames(1);
    t.mobileAds().initialize([&](const InitializationStatus& status) { t.heard(status.ready ? "ready" : "not"); });
    EXPECT_THAT(t.events, IsEmpty());
    t.frames(4);
    EXPECT_THAT(t.events, ElementsAre("4: ready"));
}

// A listener that writes down every call.
class Recorder : public VideoAdsListener {
public:
    // The name starts each entry, which tells two listeners on the same host apart in one shared
    // record.
    Recorder(AdTestHost& t, std::string name) : t_(t), name_(std::move(name)) {}
    void onVideoAdsReady(const std::string& placement) override { t_.heard(name_ + " ready " + placement); }
    void onVideoAdsError(const std::string& message) override { t_.heard(name_ + " error " + message); }
    void onVideoAdsStart(const std::string& placement) override { t_.heard(name_ + " start " + placement); }
    void onVideoAdsFinish(const std::string& placement, ShowResult result) override {
        t_.heard(name_ + " finish " + placement + " " + showResultName(result));
    }

private:
    // Not owned: the host must outlive the recorder.
    AdTestHost& t_;
    std::string name_;
};

class SecondNetwork : public ::testing::Test {
protected:
    // The placements are emptied first so that "video" is the only one and no other can add events
    // to the record.
    SecondNetwork() {
        t.settings().videoInitializeSeconds = 0.0;
        t.settings().placements.clear();
        // In order: load seconds, whether it fills, the message if it does not, show seconds, how
        // it is watched, and seconds until a skip.
        t.settings().placements["video"] = AdFormatBehaviour{0.0, true, "No fill", 1.0, AdWatch::End, 0.45};
        t.settings().defaultPlacement = "video";
        t.frames(1);
    }
    // Separate from the constructor, so that a test can add listeners or change the placement
    // first, or leave the network uninitialized.
    void initialized() {
        t.videoAds().initialize("1234567", true);
        t.frames(2);  // initialized at frame 2, the placement ready at frame 3
    }
    AdTestHost t;
    // Declared after t because both hold a reference to it: members are built in this order and
    // destroyed in reverse.
    Recorder a{t, "a"}, b{t, "b"};
};

// Shown after frame 3, at 0.3 s, the video starts in frame 4 and finishes at 0.3 + 1.0 = 1.3 s, in
// frame 13. The placement then loads again by itself and, with a load time of 0, is ready in that
// same frame, after the finish.
TEST_F(SecondNetwork, APlacementIsReadyAfterInitializationAndShowsToTheEnd) {
    t.videoAds().addListener(a);
    EXPECT_FALSE(t.videoAds().isReady());
    initialized();
    EXPECT_TRUE(t.videoAds().isReady());
    EXPECT_TRUE(t.videoAds().isReady("video"));
    EXPECT_FALSE(t.videoAds().isReady("elsewhere"));
    t.videoAds().show();
    EXPECT_FALSE(t.videoAds().isReady());
    t.frames(12);
    EXPECT_THAT(t.events, ElementsAre("3: a ready video", "4: a start video", "13: a finish video finished",
                                      "13: a ready video"));
}

TEST_F(SecondNetwork, SkippedAndFailedShowsFinishSo) {
    t.videoAds().addListener(a);
    initialized();
    // Changed after the placement became ready and still obeyed, so how an ad is watched is not
    // fixed when it loads. The skip is due at 0.3 + 0.45 = 0.75 s, in frame 8.
    t.settings().placements["video"].watch = AdWatch::Skip;
    t.videoAds().show("video");
    t.frames(6);
    t.settings().placements["video"].watch = AdWatch::Fail;
    // Asked after frame 9. A failed show gives an error and then a finish with the failed result,
    // but no start, so a game waiting for the finish is not left hanging.
    t.videoAds().show("video");
    t.frames(1);
    EXPECT_THAT(t.events,
                ElementsAre("3: a ready video", "4: a start video", "8: a finish video skipped", "8: a ready video",
                            "10: a error Placement video failed to show.", "10: a finish video failed"));
}

TEST_F(SecondNetwork, ShowingWhatIsNotReadyIsAnErrorAndAFailedFinish) {
    t.videoAds().addListener(a);
    // Without initialized() only frame 1 has run, so the refusal is heard in frame 2, again as an
    // error followed by a failed finish.
    t.videoAds().show("video");  // not initialized
    t.frames(1);
    EXPECT_THAT(t.events, ElementsAre("2: a error Placement video is not ready.", "2: a finish video failed"));
}

TEST_F(SecondNetwork, AFailedFillIsAnErrorAndNeverReady) {
    // Set before initialized(), because the placement's load follows initialization without a
    // further call from the game.
    t.settings().placements["video"].fills = false;
    t.settings().placements["video"].failMessage = "No fill";
    t.videoAds().addListener(a);
    initialized();
    EXPECT_FALSE(t.videoAds().isReady());
    EXPECT_THAT(t.events, ElementsAre("3: a error No fill"));
}

// The first event shows that adding a listener twice counts once. Removing b before the show
// leaves a alone to hear the start.
TEST_F(SecondNetwork, AListenerAddedTwiceHearsOnceAndARemovedOneHearsNothing) {
    t.videoAds().addListener(a);
    t.videoAds().addListener(b);
    t.videoAds().addListener(a);
    initialized();
    t.videoAds().removeListener(b);
    t.videoAds().removeListener(b);  // not there: nothing happens
    t.videoAds().show();
    t.frames(1);
    EXPECT_THAT(t.events, ElementsAre("3: a ready video", "3: b ready video", "4: a start video"));
}

// The remover is added first and so is called first. It takes a off the list while the ready event
// is being handed out, and a must then miss even that event.
TEST_F(SecondNetwork, AListenerRemovedByAnEarlierOneHearsNothingMore) {
    class Remover : public VideoAdsListener {
    public:
        Remover(VideoAds& ads, VideoAdsListener& other) : ads_(ads), other_(other) {}
        void onVideoAdsReady(const std::string&) override { ads_.removeListener(other_); }
        void onVideoAdsError(const std::string&) override {}
        void onVideoAdsStart(const std::string&) override {}
        void onVideoAdsFinish(const std::string&, ShowResult) override {}

    private:
        VideoAds& ads_;
        VideoAdsListener& other_;
    } remover(t.videoAds(), a);
    t.videoAds().addListener(remover);
    t.videoAds().addListener(a);
    initialized();
    EXPECT_THAT(t.events, IsEmpty());
}

}  // namespace
}  // namespace outrigger::testing
