// Every ad callback comes at the frame's fixed point in a later frame than
// the call that caused it, never inside the call.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "engine/ads/ad_test_host.hpp"

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;

// Loads an interstitial in its first update; each event's handler loads again once.
class LoadsInUpdate : public Component {
public:
    // Set by the test after the component is added and before the first frame runs; note() writes
    // through it without a check.
    std::vector<std::string>* heard = nullptr;
    std::shared_ptr<InterstitialAd> ad;
    // Counts the loaded events heard so far, so that only the first one asks for another load.
    int reloads = 0;

    // The ad doubles as the flag that the work is done: later updates find it set and return, so
    // update() asks for one load only.
    void update() override {
        if (ad) return;
        ad = mobileAds().createInterstitial("unit");
        ad->loaded.subscribe([this] {
            note("loaded");
            // The second loaded event finds reloads at 1 and stops here. Without this the ad would
            // load again in every frame and the record would never settle.
            if (reloads++ == 0) {
                ad->loadAd(AdRequest{});
                note("reload asked");
            }
        });
        ad->loadAd(AdRequest{});
        note("load asked");
    }
    void note(const std::string& what) { heard->push_back(std::to_string(engine().time().frameCount()) + ": " + what); }
};

// The class is registered through the options because the host takes them when it is built. Frame
// 1 asks, frame 2 delivers and asks again from inside the handler, and frame 3 delivers that.
// Frame 4 adds nothing.
TEST(AdDelivery, AnEventComesInTheNextFrameAndOneItsHandlerCausesInTheFrameAfter) {
    HostOptions options = AdTestHost::options();
    options.extraClasses = [](ClassRegistry& classes) { classes.add<LoadsInUpdate>("LoadsInUpdate"); };
    GameHost host(options);
    host.ads().settings().interstitial.loadSeconds = 0.0;
    std::vector<std::string> heard;
    host.world().createObject("Caller").addComponent<LoadsInUpdate>().heard = &heard;
    for (int i = 0; i < 4; ++i) host.world().runFrame(0.1f);
    EXPECT_THAT(heard, ElementsAre("1: load asked", "2: loaded", "2: reload asked", "3: loaded"));
}

TEST(AdDelivery, NothingArrivesInsideTheCallThatCausedIt) {
    AdTestHost t;
    t.settings().interstitial.loadSeconds = 0.0;
    t.frames(1);
    auto ad = t.mobileAds().createInterstitial("unit");
    ad->loaded.subscribe([&] { t.heard("loaded"); });
    ad->failedToShow.subscribe([&](const std::string& message) { t.heard("failed to show: " + message); });
    ad->show();  // not loaded yet: refused, but not at once
    // This load does not rescue the show() above, which was refused for the state at its call.
    // Both results come in frame 2, in the order of the calls.
    ad->loadAd(AdRequest{});
    EXPECT_TRUE(t.events.empty());
    EXPECT_FALSE(ad->isLoaded());
    t.frames(1);
    EXPECT_THAT(t.events, ElementsAre("2: failed to show: The ad has not loaded.", "2: loaded"));
}

// Asked at 0.1 s with a latency of 0.45 s, the load is due at 0.55 s. Frame 5 (0.5 s) is too
// early, so frame 6 delivers it; the run goes on to frame 7 to show that it comes once.
TEST(AdDelivery, ALoadIsDeliveredAtTheFirstFrameItsLatencyHasPassed) {
    AdTestHost t;
    t.settings().banner.loadSeconds = 0.45;
    t.frames(1);  // t = 0.1
    auto banner = t.mobileAds().createBanner("unit", AdSize::banner(), AdPosition::Bottom);
    banner->loaded.subscribe([&] { t.heard("loaded"); });
    banner->loadAd(AdRequest{});
    t.frames(6);  // due at 0.55: frame 6 (t = 0.6)
    EXPECT_THAT(t.events, ElementsAre("6: loaded"));
}

TEST(AdDelivery, AnObjectLetGoOfOrDestroyedHearsNothingMore) {
    AdTestHost t;
    t.frames(1);
    int heard = 0;
    auto dropped = t.mobileAds().createInterstitial("unit");
    dropped->loaded.subscribe([&] { ++heard; });
    dropped->loadAd(AdRequest{});
    // This lets go of the test's only reference while the load is pending. The banner below is the
    // other case: it is destroyed, but the test still holds it.
    dropped.reset();
    auto destroyed = t.mobileAds().createBanner("unit", AdSize::banner(), AdPosition::Top);
    destroyed->loaded.subscribe([&] { ++heard; });
    destroyed->loadAd(AdRequest{});
    destroyed->destroy();
    t.frames(30);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(t.sim().bannersOnScreen().empty());
}

// With the time scale at 0 the scaled clock stands still, yet the load asked at 0.1 s arrives at
// 0.1 + 0.3 = 0.4 s, in frame 4. The ads must therefore run on unscaled time.
TEST(AdDelivery, TheGameTimeScaleDoesNotHoldTheAdsBack) {
    AdTestHost t;
    t.settings().interstitial.loadSeconds = 0.3;
    t.frames(1);
    t.host().world().time().setTimeScale(0.0f);
    auto ad = t.mobileAds().createInterstitial("unit");
    ad->loaded.subscribe([&] { t.heard("loaded"); });
    ad->loadAd(AdRequest{});
    t.frames(3);
    EXPECT_THAT(t.events, ElementsAre("4: loaded"));
}

}  // namespace
}  // namespace outrigger::testing
