// The manager's banners on the simulated network: every fixed-size placement
// built, rebuilt, hidden and refused; the position table's edges; the
// adaptive banner built hidden at initialization; and the banner events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/ads_test_world.hpp"

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Operation = void (ZELO_ADS_PLUGIN::*)();
using Slot = std::shared_ptr<BannerView> ZELO_ADS_PLUGIN::*;

// Exercises the manager's banners by looping over a table of fixed-size placements, each row
// holding pointers to the show method, the hide method and the slot they work on. A show writes
// its position, asks for permission, and then replaces the view in its slot with one that is
// loaded, hidden and shown. ManagerBanners starts a manager, lets its ads load and clears the log,
// so its tests see just what they cause. Start-up makes objects #1 to #3, so a test's first new
// banner is banner#4. Tests about start-up itself build their own world.
struct FixedBanner {
    const char* name;
    // Pointers to member functions, called as (manager.*banner.show)(), so one loop can serve all
    // the placements.
    Operation show, hide;
    // The manager's member that holds this placement's view; it is null until the first show that
    // is allowed.
    Slot slot;
    const char* made;  // the size and the position the network is asked for
    // Not uniform: the small Top, TL, TR and Bottom name themselves, while the others just say
    // "Banner."
    const char* refusal;
};

// The headless test screen: 1280 x 720 pixels at density 1, so a smart banner is 1280 x 50 dp.
const FixedBanner kFixedBanners[] = {
    {"SmallBannerTop", &ZELO_ADS_PLUGIN::ShowSmallBannerTop, &ZELO_ADS_PLUGIN::HideSmallBannerTop,
     &ZELO_ADS_PLUGIN::smallBannerTop, "320x50 dp at Top", "SmallBannerTop. Check internet connection!"},
    {"SmallBannerTL", &ZELO_ADS_PLUGIN::ShowSmallBannerTL, &ZELO_ADS_PLUGIN::HideSmallBannerTL,
     &ZELO_ADS_PLUGIN::smallBannerTL, "320x50 dp at TopLeft", "SmallBannerTL. Check internet connection!"},
    {"SmallBannerTR", &ZELO_ADS_PLUGIN::ShowSmallBannerTR, &ZELO_ADS_PLUGIN::HideSmallBannerTR,
     &ZELO_ADS_PLUGIN::smallBannerTR, "320x50 dp at TopRight", "SmallBannerTR. Check internet connection!"},
    {"SmallBannerBottom", &ZELO_ADS_PLUGIN::ShowSmallBannerBottom, &ZELO_ADS_PLUGIN::HideSmallBannerBottom,
     &ZELO_ADS_PLUGIN::smallBannerBottom, "320x50 dp at Bottom", "SmallBannerBottom. Check internet connection!"},
    {"SmallBannerBL", &ZELO_ADS_PLUGIN::ShowSmallBannerBL, &ZELO_ADS_PLUGIN::HideSmallBannerBL,
     &ZELO_ADS_PLUGIN::smallBannerBL, "320x50 dp at BottomLeft", "Banner. Check internet connection!"},
    {"SmallBannerBR", &ZELO_ADS_PLUGIN::ShowSmallBannerBR, &ZELO_ADS_PLUGIN::HideSmallBannerBR,
     &ZELO_ADS_PLUGIN::smallBannerBR, "320x50 dp at BottomRight", "Banner. Check internet connection!"},
    {"LargeBannerTop", &ZELO_ADS_PLUGIN::ShowLargeBannerTop, &ZELO_ADS_PLUGIN::HideLargeBannerTop,
     &ZELO_ADS_PLUGIN::largeBannerTop, "300x250 dp at Top", "Banner. Check internet connection!"},
    {"LargeBannerTL", &ZELO_ADS_PLUGIN::ShowLargeBannerTL, &ZELO_ADS_PLUGIN::HideLargeBannerTL,
     &ZELO_ADS_PLUGIN::largeBannerTL, "300x250 dp at TopLeft", "Banner. Check internet connection!"},
    {"LargeBannerTR", &ZELO_ADS_PLUGIN::ShowLargeBannerTR, &ZELO_ADS_PLUGIN::HideLargeBannerTR,
     &ZELO_ADS_PLUGIN::largeBannerTR, "300x250 dp at TopRight", "Banner. Check internet connection!"},
    {"LargeBannerBottom", &ZELO_ADS_PLUGIN::ShowLargeBannerBottom, &ZELO_ADS_PLUGIN::HideLargeBannerBottom,
     &ZELO_ADS_PLUGIN::largeBannerBottom, "300x250 dp at Bottom", "Banner. Check internet connection!"},
    {"LargeBannerBL", &ZELO_ADS_PLUGIN::ShowLargeBannerBL, &ZELO_ADS_PLUGIN::HideLargeBannerBL,
     &ZELO_ADS_PLUGIN::largeBannerBL, "300x250 dp at BottomLeft", "Banner. Check internet connection!"},
    {"LargeBannerBR", &ZELO_ADS_PLUGIN::ShowLargeBannerBR, &ZELO_ADS_PLUGIN::HideLargeBannerBR,
     &ZELO_ADS_PLUGIN::largeBannerBR, "300x250 dp at BottomRight", "Banner. Check internet connection!"},
    {"SmartBannerTop", &ZELO_ADS_PLUGIN::ShowSmartBannerTop, &ZELO_ADS_PLUGIN::HideSmartBannerTop,
     &ZELO_ADS_PLUGIN::smartBannerTop, "1280x50 dp at Top", "Banner. Check internet connection!"},
    {"SmartBannerBottom", &ZELO_ADS_PLUGIN::ShowSmartBannerBottom, &ZELO_ADS_PLUGIN::HideSmartBannerBottom,
     &ZELO_ADS_PLUGIN::smartBannerBottom, "1280x50 dp at Bottom", "Banner. Check internet connection!"},
};

// The record lines of one network object, without their times.
std::vector<std::string> historyOf(AdsTestWorld& t, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& line : t.ads().history()) {
        // Drops the time, which ends at the first space. In a line without a space, find() gives
        // npos, and adding 1 wraps to 0, so the line is kept whole.
        const std::string event = line.substr(line.find(' ') + 1);
        // The added space ends the name: without it "banner#2" would also collect the lines of
        // "banner#20", a number the long loop below reaches.
        if (event.rfind(name + " ", 0) == 0) out.push_back(event.substr(name.size() + 1));
    }
    return out;
}

// Names of the banners that can be seen at this moment; a hidden one such as the adaptive banner
// does not appear.
std::vector<std::string> onScreen(AdsTestWorld& t) {
    std::vector<std::string> names;
    for (const BannerOnScreen& banner : t.ads().bannersOnScreen()) names.push_back(banner.name);
    return names;
}

// Started and initialized: the hidden adaptive banner is banner#2, loaded.
class ManagerBanners : public ::testing::Test {
protected:
    void SetUp() override {
        t.start();
        // Loads take 0.3 s, so the start-up ads are all ready after this and add no lines of their
        // own later.
        t.seconds(1.0);
        // Without this the start-up lines would break the tests that compare the whole log.
        t.capture->clear();
    }
    ZELO_ADS_PLUGIN& m() { return t.manager(); }
    AdsTestWorld t;
};

TEST_F(ManagerBanners, EveryFixedBannerIsBuiltRebuiltHiddenAndRefusedInItsOwnSlot) {
    int next = 4;  // interstitial#1, banner#2 (adaptive), rewarded#3
    for (const FixedBanner& banner : kFixedBanners) {
        SCOPED_TRACE(banner.name);
        ZELO_ADS_PLUGIN& manager = m();
        // Each round uses up two numbers: 4 and 5 for the first placement, 6 and 7 for the second,
        // and so on to 31.
        const std::string first = "banner#" + std::to_string(next++);
        t.capture->clear();

        (manager.*banner.show)();
        // The slot is dereferenced further down, so the test must stop here if it is still empty.
        ASSERT_TRUE(manager.*banner.slot);
        // Built, loaded, hidden and shown, all inside the show.
        EXPECT_THAT(historyOf(t, first),
                    ElementsAre(std::string("made for scene-banner, ") + banner.made, "load", "hide", "show"));
        t.seconds(0.4);
        // Exactly one name: the placements of earlier rounds were hidden at the end of their
        // round.
        EXPECT_THAT(onScreen(t), ElementsAre(first));
        EXPECT_THAT(t.lines(), ElementsAre("HandleAdLoaded event received"));

        // A second show replaces the view: the old one goes first.
        const BannerView* old = (manager.*banner.slot).get();
        const std::string second = "banner#" + std::to_string(next++);
        (manager.*banner.show)();
        EXPECT_NE((manager.*banner.slot).get(), old);
        // The manager destroys the replaced view itself, so it cannot stay on the screen beneath
        // the new one.
        EXPECT_EQ(historyOf(t, first).back(), "destroyed");
        EXPECT_THAT(historyOf(t, second),
                    ElementsAre(std::string("made for scene-banner, ") + banner.made, "load", "hide", "show"));
        t.seconds(0.4);
        EXPECT_THAT(onScreen(t), ElementsAre(second));

        // Refused: only its line; the banner on the screen stays.
        t.platform().setReachability(Reachability::NotReachable);
        t.capture->clear();
        (manager.*banner.show)();
        EXPECT_THAT(t.lines(), ElementsAre(banner.refusal));
        // Still "loaded" as the last event: the refused show neither hid nor destroyed the view it
        // would have replaced.
        EXPECT_EQ(historyOf(t, second).back(), "loaded");
        // The next number has not been used, so the refusal came before anything was built.
        EXPECT_EQ(t.recorded("banner#" + std::to_string(next) + " "), 0);

        // A hide goes ahead without permission; the view stays in the slot.
        const BannerView* shown = (manager.*banner.slot).get();
        (manager.*banner.hide)();
        EXPECT_EQ(historyOf(t, second).back(), "hide");
        EXPECT_THAT(onScreen(t), IsEmpty());
        // A hide keeps the view in its slot, so the view is still there after it has left the
        // screen.
        EXPECT_EQ((manager.*banner.slot).get(), shown);
        // Must be restored, or the next placement's first show would be refused.
        t.platform().setReachability(Reachability::ViaLocalAreaNetwork);
    }
}

// Scene buttons reach them by name.
TEST_F(ManagerBanners, TheClassListsEveryShowHideAndSendRequestByName) {
    // A registry of its own shows that registerAdsClasses alone lists all of these names.
    ClassRegistry registry;
    registerAdsClasses(registry);
    const ClassInfo* info = registry.find("ZELO_ADS_PLUGIN");
    ASSERT_NE(info, nullptr);
    for (const FixedBanner& banner : kFixedBanners) {
        SCOPED_TRACE(banner.name);
        const std::string name = banner.name;
        // The names are put together from the table's name field, so that field must be spelled
        // exactly as in the method names.
        const OperationInfo* show = info->operation("Show" + name);
        ASSERT_NE(show, nullptr);
        EXPECT_NE(info->operation("Hide" + name), nullptr);
        EXPECT_NE(info->routine("SendRequest" + name), nullptr);
        show->call(m(), 0);
        // The filled slot shows that the listed name leads to this placement's method and not to
        // another's.
        EXPECT_TRUE(m().*banner.slot);
    }
    EXPECT_NE(info->operation("ShowAdaptiveBanner"), nullptr);
    EXPECT_NE(info->operation("HideAdaptiveBanner"), nullptr);
}

TEST_F(ManagerBanners, AHideOfAnEmptySlotDoesNothing) {
    const auto before = t.ads().history().size();
    // Nothing has been shown yet, so each slot is null and the hide must cope with that, writing
    // no record and no log line.
    for (const FixedBanner& banner : kFixedBanners) (m().*banner.hide)();
    EXPECT_EQ(t.ads().history().size(), before);
    EXPECT_THAT(t.lines(), IsEmpty());
}

// They share one position field, and each still lands in its own corner.
TEST_F(ManagerBanners, TwoSmallBannersShowAtOnceEachInItsCorner) {
    m().ShowSmallBannerTL();
    m().ShowSmallBannerBR();
    t.seconds(0.4);
    const auto banners = t.ads().bannersOnScreen();
    // Has to hold before the two entries are indexed below.
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].left, 0.0f);
    EXPECT_EQ(banners[0].top, 0.0f);
    // Left is 960 and top is 670: the right and bottom edges of a 320 x 50 banner touch those of
    // the screen.
    EXPECT_EQ(banners[1].left, 1280.0f - 320.0f);
    EXPECT_EQ(banners[1].top, 720.0f - 50.0f);
    // The field holds the position of the last show. The first banner stays in its corner because
    // its view was already built with the earlier value.
    EXPECT_EQ(m().smallBannerPosition, ZELO_ADS_PLUGIN::SmallBannerPosition::BottomRight);
}

TEST_F(ManagerBanners, EachShowWritesItsOwnPositionIntoTheSharedField) {
    using Small = ZELO_ADS_PLUGIN::SmallBannerPosition;
    using Large = ZELO_ADS_PLUGIN::LargeBannerPosition;
    using Smart = ZELO_ADS_PLUGIN::SmartBannerPosition;
    m().ShowSmallBannerTR();
    EXPECT_EQ(m().smallBannerPosition, Small::TopRight);
    m().ShowLargeBannerBL();
    EXPECT_EQ(m().largeBannerPosition, Large::BottomLeft);
    m().ShowSmartBannerTop();
    EXPECT_EQ(m().smartBannerPosition, Smart::Top);
    // Set even when the permission test then fails.
    t.platform().setReachability(Reachability::NotReachable);
    // The position is written before permission is asked for, so the field can name a banner that
    // was never built.
    m().ShowSmartBannerBottom();
    EXPECT_EQ(m().smartBannerPosition, Smart::Bottom);
    m().ShowSmallBannerBottom();
    EXPECT_EQ(m().smallBannerPosition, Small::Bottom);
}

TEST(BannerPositions, TheTableGivesSixPositionsAndTheTopForAnyOtherNumber) {
    // Covers the six valid numbers, the neighbours on either side, 6 and -1, and the two ends of
    // the integer range. All that are out of range must fall back to Top.
    const struct {
        std::int32_t number;
        AdPosition position;
    } cases[] = {{0, AdPosition::Bottom}, {1, AdPosition::BottomLeft}, {2, AdPosition::BottomRight},
                 {3, AdPosition::Top},    {4, AdPosition::TopLeft},    {5, AdPosition::TopRight},
                 {6, AdPosition::Top},    {7, AdPosition::Top},        {INT_MAX, AdPosition::Top},
                 {-1, AdPosition::Top},   {-6, AdPosition::Top},       {INT_MIN, AdPosition::Top}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ZELO_ADS_PLUGIN::bannerPositionOf(c.number), c.position);
    }
}

TEST_F(ManagerBanners, WithTestAdsTheFirstBannerWritesTheTestUnitForEveryLaterOne) {
    m().testAds = true;
    m().ShowLargeBannerTop();
    // With testAds set, the show overwrites the scene's id in this field; nothing puts the old id
    // back when the flag is cleared.
    EXPECT_EQ(m().admobBannerId, ZELO_ADS_PLUGIN::kTestBannerId);
    m().testAds = false;
    m().ShowSmallBannerTop();
    // banner#4 was the large one; this second banner still asks for the test unit although testAds
    // is false by now.
    EXPECT_EQ(t.recorded("banner#5 made for ca-app-pub-3940256099942544/6300978111, 320x50 dp at Top"), 1);
}

TEST(AdaptiveBanner, InitializationBuildsItHiddenAtTheBottomAcrossTheScreen) {
    AdsTestWorld t;
    t.start();
    t.seconds(1.0);
    // 1280 dp wide: a sixth is over 90 dp, so 90.
    EXPECT_THAT(historyOf(t, "banner#2"),
                ElementsAre("made for scene-banner, 1280x90 dp at Bottom", "load", "hide", "loaded"));
    // The load ended after the hide, and finishing it does not bring the banner to the screen;
    // that takes a call to ShowAdaptiveBanner.
    EXPECT_THAT(onScreen(t), IsEmpty());
    EXPECT_EQ(t.logged("HandleAdLoaded event received"), 2);  // with the interstitial's
    EXPECT_EQ(t.logged("Ad Height: 90, width: 1280"), 1);
}

TEST_F(ManagerBanners, TheAdaptiveBannerIsOnlyShownAndHiddenAndNeverRequestedAgain) {
    const BannerView* adaptive = m().adaptiveBanner.get();
    // Twice, to show that a hidden view can be shown again without a new request.
    for (int round = 0; round < 2; ++round) {
        m().ShowAdaptiveBanner();
        EXPECT_THAT(onScreen(t), ElementsAre("banner#2"));
        m().HideAdaptiveBanner();
        EXPECT_THAT(onScreen(t), IsEmpty());
    }
    m().ShowAdaptiveBanner();
    t.platform().setReachability(Reachability::NotReachable);
    m().ShowAdaptiveBanner();
    // The log was clean after set-up, so this also shows that the allowed shows and hides wrote
    // nothing.
    EXPECT_THAT(t.lines(), ElementsAre("Banner. Check internet connection!"));
    m().HideAdaptiveBanner();  // hidden without permission
    EXPECT_THAT(onScreen(t), IsEmpty());
    EXPECT_EQ(m().adaptiveBanner.get(), adaptive);
    // Still the three objects from start-up: neither a show nor a hide made another.
    EXPECT_EQ(t.recorded("made for"), 3);
}

TEST(AdaptiveBanner, BeforeInitializationAShowDoesNothingUnlessRefused) {
    AdsTestWorld t;
    t.platform().setReachability(Reachability::NotReachable);
    // The first attempt fails and the next is 4 s away. No frame runs after this, so the manager
    // stays uninitialized even once the network is back.
    t.start();
    t.capture->clear();
    t.manager().ShowAdaptiveBanner();
    t.manager().HideAdaptiveBanner();
    // One line for two calls: the show is refused, and the hide of a null view says nothing.
    EXPECT_THAT(t.lines(), ElementsAre("Banner. Check internet connection!"));
    t.capture->clear();
    t.platform().setReachability(Reachability::ViaLocalAreaNetwork);
    t.manager().ShowAdaptiveBanner();
    t.manager().HideAdaptiveBanner();
    // Allowed now, but there is no view to show, so the call passes silently and builds none.
    EXPECT_THAT(t.lines(), IsEmpty());
    EXPECT_FALSE(t.manager().adaptiveBanner);
    EXPECT_EQ(t.recorded("banner#"), 0);
}

TEST_F(ManagerBanners, ATappedBannerIsOnlyLoggedAndLeavesTimeAlone) {
    m().ShowSmallBannerTL();
    m().ShowAdaptiveBanner();
    t.seconds(0.4);
    t.capture->clear();
    // Neither 0 nor 1, the values the full-screen ads leave behind, so a write by a banner event
    // would be noticed.
    t.world().time().setTimeScale(0.5f);
    // The point lies in the 320 x 50 banner at the corner. The result is false when no banner is
    // hit, hence the ASSERT.
    ASSERT_TRUE(t.ads().tapBanner(10.0f, 10.0f));  // the top-left one
    t.step();
    EXPECT_THAT(t.lines(), ElementsAre("HandleAdOpened event received", "HandleAdLeavingApplication event received",
                                       "HandleAdClosed event received"));
    t.capture->clear();
    // The adaptive banner is 90 high at the bottom, so it covers y from 630 to 720. Its handlers
    // are different ones: they say "LeftApplication" where the fixed banners say
    // "LeavingApplication".
    ASSERT_TRUE(t.ads().tapBanner(640.0f, 700.0f));  // the adaptive one at the bottom
    t.step();
    EXPECT_THAT(t.lines(), ElementsAre("HandleAdOpened event received", "HandleAdLeftApplication event received",
                                       "HandleAdClosed event received"));
    EXPECT_EQ(t.timeScale(), 0.5f);
    // Three from start-up and the small one; a tap requests no replacement.
    EXPECT_EQ(t.recorded("made for"), 4);
}

TEST_F(ManagerBanners, AFailedLoadIsLoggedWithItsMessageAndNotRetried) {
    // Changed after set-up, when the adaptive banner has already loaded, so just the banner shown
    // below fails.
    t.ads().settings().banner.fills = false;
    t.ads().settings().banner.failMessage = "No fill";
    m().ShowLargeBannerBR();
    // Longer than the manager's 4 s retry period, so a repeated load would have been recorded.
    t.seconds(5.0);
    EXPECT_THAT(t.lines(), ElementsAre("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_THAT(onScreen(t), IsEmpty());
    // This text is also the beginning of "banner#4 loaded", so a count of 1 rules out a second
    // request and a success alike.
    EXPECT_EQ(t.recorded("banner#4 load"), 1);
}

TEST(AdaptiveBannerFailure, ItsFailedLoadIsLoggedOnceAndNotRetried) {
    AdsTestWorld t;
    // Set before start(), because the adaptive banner is requested during start-up. The
    // interstitial and the rewarded ad have settings of their own and still load.
    t.ads().settings().banner.fills = false;
    t.ads().settings().banner.failMessage = "Timeout";
    t.start();
    // Two retry periods and more; the retry belongs to the permission test, and a failed load does
    // not set it off.
    t.seconds(10.0);
    EXPECT_EQ(t.logged("HandleFailedToReceiveAd event received with message: Timeout"), 1);
    EXPECT_EQ(t.recorded("banner#2 load"), 1);
}

// The small and large sets are subscribed by no banner; they say the same as the smart set.
TEST_F(ManagerBanners, TheUnsubscribedHandlerSetsWriteTheSameTexts) {
    m().ShowSmallBannerTop();
    // The handlers take a view by reference, so a real one is needed. It stays valid because this
    // slot is not shown again.
    BannerView& view = *m().smallBannerTop;
    t.capture->clear();
    using Plain = void (ZELO_ADS_PLUGIN::*)(BannerView&);
    using WithMessage = void (ZELO_ADS_PLUGIN::*)(BannerView&, const std::string&);
    // Filled by position: loaded, opened, closed, leaving, failed. The first four share a type, so
    // swapping two of them would compile and show up just as lines in the wrong order.
    const struct {
        Plain loaded, opened, closed, leaving;
        WithMessage failed;
    } sets[] = {
        {&ZELO_ADS_PLUGIN::HandleOnAdLoadedSmartBanner, &ZELO_ADS_PLUGIN::HandleOnAdOpenedSmartBanner,
         &ZELO_ADS_PLUGIN::HandleOnAdClosedSmartBanner, &ZELO_ADS_PLUGIN::HandleOnAdLeavingApplicationSmartBanner,
         &ZELO_ADS_PLUGIN::HandleOnAdFailedToLoadSmartBanner},
        {&ZELO_ADS_PLUGIN::HandleOnAdLoadedSmallBanner, &ZELO_ADS_PLUGIN::HandleOnAdOpenedSmallBanner,
         &ZELO_ADS_PLUGIN::HandleOnAdClosedSmallBanner, &ZELO_ADS_PLUGIN::HandleOnAdLeavingApplicationSmallBanner,
         &ZELO_ADS_PLUGIN::HandleOnAdFailedToLoadSmallBanner},
        {&ZELO_ADS_PLUGIN::HandleOnAdLoadedLargeBanner, &ZELO_ADS_PLUGIN::HandleOnAdOpenedLargeBanner,
         &ZELO_ADS_PLUGIN::HandleOnAdClosedLargeBanner, &ZELO_ADS_PLUGIN::HandleOnAdLeavingApplicationLargeBanner,
         &ZELO_ADS_PLUGIN::HandleOnAdFailedToLoadLargeBanner},
    };
    // The handlers are called directly, not through the network. No frame runs in between, so the
    // banner's own load cannot add a line, and the calls alone set the order expected below.
    for (const auto& set : sets) {
        t.capture->clear();
        (m().*set.loaded)(view);
        (m().*set.failed)(view, "oops");
        (m().*set.opened)(view);
        (m().*set.closed)(view);
        (m().*set.leaving)(view);
        EXPECT_THAT(t.lines(), ElementsAre("HandleAdLoaded event received",
                                           "HandleFailedToReceiveAd event received with message: oops",
                                           "HandleAdOpened event received", "HandleAdClosed event received",
                                           "HandleAdLeavingApplication event received"));
    }
}

}  // namespace
}  // namespace outrigger::testing
