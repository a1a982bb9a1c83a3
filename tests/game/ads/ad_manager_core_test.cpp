// The ad manager's start-up, permission test, retry, low memory, focus,
// quitting, and its life across scene loads beside a later, inert copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/ads/ads_test_world.hpp"

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;

// Drives the ad manager through start-up, permission tests, retries, engine events and scene loads
// on simulated ad networks. Each test builds its own AdsTestWorld, sets the platform first, then
// calls start(), which loads a scene and runs one frame of 0.1 s. Results are read from the log
// with logged(), from the networks' record with recorded() and recordedLine(), and from the
// manager's public fields. condition and Instance belong to the class and not to one manager; the
// world's constructor resets condition so that no test sees a former one's value.
struct PermissionCase {
    const char* name;
    Reachability reachability;
    // Must be above 1024: the cases below fail at 1024 and pass at 1025.
    int memoryMegabytes;
    // A fraction from 0 to 1, which must be above 0.05: 0.05 fails and 0.06 passes.
    float battery;
    // The scene's own flag. It does not hold back the battery reading: the case with false here
    // still expects the battery to be read.
    bool memoryOk;
    bool passes;
    bool batteryRead;  // the battery is read only past the internet and memory steps
};

class Permission : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(Permission, TheTestPassesOnlyWithInternetMemoryBatteryAndMemoryOk) {
    const PermissionCase& c = GetParam();
    // The flag is pasted into the scene's JSON after the ids, hence the leading comma and the
    // spelled-out true or false.
    AdsTestWorld t(std::string(kSceneIds) + R"(, "memoryOk": )" + (c.memoryOk ? "true" : "false"));
    t.platform().setReachability(c.reachability);
    // Has to come before start(), because the manager reads the memory size once, as it starts.
    t.platform().setSystemMemoryMegabytes(c.memoryMegabytes);
    t.platform().setBatteryLevel(c.battery);
    EXPECT_FALSE(ZELO_ADS_PLUGIN::condition);  // before any test
    t.start();
    ZELO_ADS_PLUGIN& manager = t.manager();
    EXPECT_EQ(manager.systemMemorySize, c.memoryMegabytes);

    // Start-up: the networks are initialized, or the failure is logged and retried.
    EXPECT_EQ(ZELO_ADS_PLUGIN::condition, c.passes);
    // recorded() counts lines that contain the text, while recordedLine() below wants the whole
    // line after its time to match.
    EXPECT_EQ(t.recorded("videoAds initialize game-7 live"), c.passes ? 1 : 0);
    EXPECT_EQ(t.recordedLine("mobileAds initialize"), c.passes ? 1 : 0);
    // Only one frame of 0.1 s has run and a load takes 0.3 s, so there is no "loaded" line yet.
    EXPECT_EQ(t.recorded("interstitial#"), c.passes ? 2 : 0);  // made for, load
    EXPECT_EQ(t.logged("Error. Check internet connection!"), c.passes ? 0 : 1);

    // The same answer later, with the battery read only where the test gets that far.
    manager.batteryLevel = -1.0f;
    EXPECT_EQ(manager.checkCondition(), c.passes);
    EXPECT_EQ(ZELO_ADS_PLUGIN::condition, c.passes);
    // The -1 written above is no possible battery level. If it is still there, the test stopped
    // before it reached the battery.
    EXPECT_FLOAT_EQ(manager.batteryLevel, c.batteryRead ? c.battery : -1.0f);
}

// Each failing case changes one input and leaves the others at passing values, so that input alone
// decides. The limits are tried from both sides, for memory and for battery. The lambda turns the
// name field into the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Edges, Permission,
    ::testing::Values(
        PermissionCase{"LocalNetwork", Reachability::ViaLocalAreaNetwork, 4096, 1.0f, true, true, true},
        PermissionCase{"CarrierNetwork", Reachability::ViaCarrierDataNetwork, 4096, 1.0f, true, true, true},
        PermissionCase{"NoInternet", Reachability::NotReachable, 4096, 1.0f, true, false, false},
        PermissionCase{"Memory1024", Reachability::ViaLocalAreaNetwork, 1024, 1.0f, true, false, false},
        PermissionCase{"Memory1025", Reachability::ViaLocalAreaNetwork, 1025, 1.0f, true, true, true},
        PermissionCase{"Battery5", Reachability::ViaLocalAreaNetwork, 4096, 0.05f, true, false, true},
        PermissionCase{"Battery6", Reachability::ViaLocalAreaNetwork, 4096, 0.06f, true, true, true},
        PermissionCase{"MemoryOkFalse", Reachability::ViaLocalAreaNetwork, 4096, 1.0f, false, false, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AdManagerStart, TheFirstLineIsStartAndTheBatteryAndMemoryAreReadOnce) {
    AdsTestWorld t;
    t.platform().setBatteryLevel(0.75f);
    t.platform().setSystemMemoryMegabytes(2048);
    t.start();
    // ElementsAre compares the whole log, so a start that passes the test must write nothing
    // beyond these two lines.
    EXPECT_THAT(t.lines(), ElementsAre("scene \"Menu\" loaded", "START FUNCTION"));
    ZELO_ADS_PLUGIN& manager = t.manager();
    EXPECT_FLOAT_EQ(manager.batteryLevel, 0.75f);
    // 512 would fail the memory step if it were read again; the test below still passes on the
    // 2048 kept from start-up.
    t.platform().setSystemMemoryMegabytes(512);
    t.platform().setBatteryLevel(0.25f);
    EXPECT_TRUE(manager.checkCondition());  // the memory read at start-up counts
    EXPECT_EQ(manager.systemMemorySize, 2048);
    // The method answers in percent, 0.25 giving 25, while the field keeps the fraction.
    EXPECT_FLOAT_EQ(manager.BatteryLevel(), 25.0f);
    EXPECT_FLOAT_EQ(manager.batteryLevel, 0.25f);
}

TEST(AdManagerStart, EveryRequestUsesTheTestUnitsInTestModeAndTheScenesIdsOtherwise) {
    for (bool test : {false, true}) {
        SCOPED_TRACE(test ? "test mode" : "scene ids");
        // videoAdsTest is true in both rounds, so the second network must start in test mode
        // whichever value testAds has.
        AdsTestWorld t(std::string(kSceneIds) + R"(, "memoryOk": true, "videoAdsTest": true, "testAds": )" +
                       (test ? "true" : "false"));
        t.start();
        ZELO_ADS_PLUGIN& manager = t.manager();
        const std::string interstitial = test ? "ca-app-pub-3940256099942544/1033173712" : "scene-interstitial";
        const std::string rewarded = test ? "ca-app-pub-3940256099942544/5224354917" : "scene-rewarded";
        // The manager overwrites its own id fields with the test units, and the requests below use
        // what the fields then hold.
        EXPECT_EQ(manager.admobInterstitialId, interstitial);
        EXPECT_EQ(manager.admobRewardedId, rewarded);
        const std::string banner = test ? "ca-app-pub-3940256099942544/6300978111" : "scene-banner";
        EXPECT_EQ(manager.admobBannerId, banner);
        // One counter numbers the objects of all three formats, so #1, #2 and #3 also pin the
        // order in which they are made.
        EXPECT_EQ(t.recorded("interstitial#1 made for " + interstitial), 1);
        EXPECT_EQ(t.recorded("banner#2 made for " + banner + ","), 1);  // the hidden adaptive banner
        EXPECT_EQ(t.recorded("rewarded#3 made for " + rewarded), 1);
        // The second network has no test ids: its flag goes with the scene's game id.
        EXPECT_EQ(t.recorded("videoAds initialize game-7 test"), 1);
        EXPECT_EQ(t.recorded("made for"), 3);
    }
}

// The clock matters here. start() ends at 0.1 s with the first attempt, so the next ones fall due
// at about 4.1, 8.1 and 12.1 s. The waits stop just before or just after those moments.
TEST(AdManagerRetry, WithoutInternetItRetriesEveryFourSecondsUntilItIsBack) {
    AdsTestWorld t;
    t.platform().setReachability(Reachability::NotReachable);
    t.start();  // first attempt at 0.1 s
    EXPECT_EQ(t.logged("Error. Check internet connection!"), 1);
    // Now at 4.0 s, one frame short of the second attempt.
    t.seconds(3.9);
    EXPECT_EQ(t.logged("Error. Check internet connection!"), 1);
    // At 4.2 s, past the second attempt; the wait after it ends at 8.2 s, past the third.
    t.seconds(0.2);
    EXPECT_EQ(t.logged("Error. Check internet connection!"), 2);
    t.seconds(4.0);
    EXPECT_EQ(t.logged("Error. Check internet connection!"), 3);
    EXPECT_EQ(t.recorded("initialize"), 0);

    t.platform().setReachability(Reachability::ViaCarrierDataNetwork);
    // At 12.2 s: the fourth attempt finds the network and makes the three placements.
    t.seconds(4.0);
    EXPECT_EQ(t.logged("Error. Check internet connection!"), 3);
    EXPECT_EQ(t.recorded("videoAds initialize game-7 live"), 1);
    EXPECT_EQ(t.recordedLine("mobileAds initialize"), 1);
    EXPECT_EQ(t.recorded("interstitial#1 made for scene-interstitial"), 1);
    EXPECT_EQ(t.recorded("banner#2 made for scene-banner"), 1);
    EXPECT_EQ(t.recorded("rewarded#3 made for scene-rewarded"), 1);
    // No retry is pending once it has passed, even if the internet goes again.
    t.platform().setReachability(Reachability::NotReachable);
    // Long enough for five more retries, had one still been pending.
    t.seconds(20.0);
    EXPECT_EQ(t.logged("Error. Check internet connection!"), 3);
    EXPECT_EQ(t.recordedLine("mobileAds initialize"), 1);
    EXPECT_EQ(t.recorded("interstitial#"), 3);  // made, load, loaded, nothing more
}

TEST(AdManagerRetry, MemoryOkLeftFalseRetriesForeverAndAsksForNothing) {
    AdsTestWorld t(kSceneIds);
    t.start();
    // Attempts fall at 0.1 s and then every 4 s up to 40.1 s, which makes 11.
    t.seconds(40.05);
    EXPECT_EQ(t.logged("Error. Check internet connection!"), 11);
    EXPECT_EQ(t.ads().history().size(), 0u);
    // A show runs the permission test again and writes its own refusal, without touching the
    // network.
    t.manager().ShowAdmobInterstitial();
    t.manager().ShowAdmobRewardedAd();
    EXPECT_EQ(t.logged("Interstitial. Check internet connection!"), 1);
    EXPECT_EQ(t.logged("Rewarded. Check internet connection!"), 1);
    EXPECT_EQ(t.ads().history().size(), 0u);
}

TEST(AdManagerRetry, TheListenerIsRegisteredOnceHoweverOftenItRetried) {
    AdsTestWorld t;
    t.platform().setReachability(Reachability::NotReachable);
    t.start();
    t.seconds(8.0);
    t.platform().setReachability(Reachability::ViaLocalAreaNetwork);
    // The attempts at 0.1 and 4.1 s have failed by now. The next one passes, and what is left of
    // the wait covers the 0.3 s loads.
    t.seconds(5.0);  // initialized, the placements loaded
    t.manager().ShowVideoRewardedAd();
    // The video lasts 1 s, so this covers its start and its end. A listener registered once per
    // attempt would log both lines several times.
    t.seconds(1.5);
    EXPECT_EQ(t.logged("Video ads rewarded video STARTED."), 1);
    EXPECT_EQ(t.logged("The adcompleted."), 1);
}

TEST(AdManagerEvents, LowMemoryStopsEveryFirstNetworkShowButNotTheVideoAds) {
    AdsTestWorld t;
    t.start();
    t.seconds(1.0);  // everything loaded
    t.world().postLowMemory();
    // The event is only posted above; a frame must run before the manager's reaction is checked.
    t.step();
    EXPECT_EQ(t.logged("memoryLow"), 1);
    EXPECT_FALSE(t.manager().memoryOk);
    t.manager().ShowAdmobInterstitial();
    t.manager().ShowGamePlayAds();
    t.manager().ShowAdmobRewardedAd();
    // Two, because ShowAdmobInterstitial and ShowGamePlayAds refuse with the same line.
    EXPECT_EQ(t.logged("Interstitial. Check internet connection!"), 2);
    EXPECT_EQ(t.logged("Rewarded. Check internet connection!"), 1);
    // The shows ran the permission test again, and it stored its new answer here.
    EXPECT_FALSE(ZELO_ADS_PLUGIN::condition);
    t.manager().ShowVideoAd();
    t.step();
    EXPECT_EQ(t.logged("Ad STARTED."), 1);
    // The video is the one ad that opened; it does not ask for permission, so the cleared memoryOk
    // does not stop it.
    EXPECT_EQ(t.recorded("opened on the screen"), 1);
    EXPECT_EQ(t.timeScale(), 0.0f);
}

TEST(AdManagerEvents, FocusSetsTheTimeScaleWhateverTheGameHadSet) {
    AdsTestWorld t;
    t.start();
    // The manager does not remember this value: regaining focus below sets 1, not the 0 that was
    // there before.
    t.world().time().setTimeScale(0.0f);  // a pause panel's
    t.world().postFocus(false);
    t.step();
    EXPECT_EQ(t.timeScale(), 0.0f);
    t.world().postFocus(true);
    t.step();
    EXPECT_EQ(t.timeScale(), 1.0f);
    t.world().postFocus(false);
    t.step();
    EXPECT_EQ(t.timeScale(), 0.0f);
    EXPECT_EQ(t.logged("FOCUS STATUS False"), 2);
    EXPECT_EQ(t.logged("FOCUS STATUS True"), 1);
}

TEST(AdManagerEvents, QuitAppQuitsAfterAShortWait) {
    AdsTestWorld t;
    t.start();
    t.manager().startRoutine("QuitApp");
    // The routine waits before it quits, so starting it is not enough; the next frame of 0.1 s
    // outlasts the wait.
    EXPECT_FALSE(t.platform().quitRequested());
    t.step();
    EXPECT_TRUE(t.platform().quitRequested());
}

TEST(AdManagerScenes, TheFirstManagerSurvivesLoadsAndLaterOnesStayInert) {
    AdsTestWorld t;
    t.start();
    ZELO_ADS_PLUGIN* first = &t.manager();
    EXPECT_EQ(ZELO_ADS_PLUGIN::Instance.get(), first);

    for (const char* scene : {"Other", "Menu", "Other"}) {
        SCOPED_TRACE(scene);
        t.world().loadScene(scene);
        // Gives the new scene's own manager the frames it needs to start and find that Instance is
        // taken.
        t.step(2);
        EXPECT_EQ(t.world().activeSceneName(), scene);
        EXPECT_EQ(ZELO_ADS_PLUGIN::Instance.get(), first);
        // Both the kept manager and the scene's own copy are there.
        long managers = 0;
        for (SceneObject* object : t.world().roots())
            if (object->getComponent<ZELO_ADS_PLUGIN>()) ++managers;
        // Stays at 2 however many scenes are loaded: the kept manager comes along, and the former
        // scene's copy goes with its scene.
        EXPECT_EQ(managers, 2);
    }
    // One from the first start and one for each of the three loads: a copy writes this line too
    // before it stands aside.
    EXPECT_EQ(t.logged("START FUNCTION"), 4);
    // More than two retry periods, so a copy that had begun to retry would show up in the counts
    // below.
    t.seconds(10.0);
    // The copies asked for nothing and never retried: the kept one's loads are all there is.
    EXPECT_EQ(t.recordedLine("mobileAds initialize"), 1);
    EXPECT_EQ(t.recorded("videoAds initialize "), 1);
    EXPECT_EQ(t.logged("Error. Check internet connection!"), 0);
    EXPECT_EQ(t.recorded("interstitial#1 loaded"), 1);
    EXPECT_EQ(t.recorded("made for"), 3);

    // Every manager hears low memory; the kept one still serves the video ads.
    t.world().postLowMemory();
    t.step();
    // The kept manager and the copy in the current scene.
    EXPECT_EQ(t.logged("memoryLow"), 2);
    // Two objects are named "Ads" now, so the kept manager is reached through Instance instead of
    // by path.
    ZELO_ADS_PLUGIN::Instance->ShowVideoAd();
    t.step();
    EXPECT_EQ(t.logged("Ad STARTED."), 1);
}

TEST(AdManagerScenes, AManagerThatStartsAfterTheFirstIsGoneTakesItsPlace) {
    AdsTestWorld t;
    t.start();
    t.world().destroy(t.object("Ads"));
    t.step();
    // Destroying the object frees the slot, and that lets the next manager take it instead of
    // standing aside.
    EXPECT_FALSE(ZELO_ADS_PLUGIN::Instance);
    t.world().loadScene("Other");
    t.step(2);
    ASSERT_TRUE(ZELO_ADS_PLUGIN::Instance);
    EXPECT_EQ(ZELO_ADS_PLUGIN::Instance.get(), &t.manager());
    // It was given no ids: it initializes with empty ones.
    EXPECT_EQ(t.recordedLine("mobileAds initialize"), 2);
    EXPECT_EQ(t.recorded("interstitial#4 made for "), 1);
    EXPECT_EQ(t.recorded("banner#5 made for "), 1);
    // The one that went is no listener any more: a video is heard once.
    t.seconds(1.0);
    t.manager().ShowVideoAd();
    // Covers the whole 1 s video. A leftover listener would double both counts.
    t.seconds(1.3);
    EXPECT_EQ(t.logged("Ad STARTED."), 1);
    EXPECT_EQ(t.logged("The adcompleted."), 1);
}

// What scenes, buttons and the runner reach by name.
TEST(AdManagerClass, ListsTheScenesFieldsInOrderAndItsOperationsRoutinesAndSlot) {
    AdsTestWorld t;
    const ClassInfo* info = t.host->classes().find("ZELO_ADS_PLUGIN");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> fields;
    for (const FieldInfo& field : info->fields()) fields.push_back(field.name);
    // The order is checked as well as the names, so moving a field in the class's list fails here.
    EXPECT_THAT(fields, ElementsAre("testAds", "videoAdsTest", "admobBannerId", "admobInterstitialId",
                                    "admobRewardedId", "videoAdsId", "videoAdsPlacementId", "memoryOk"));
    for (const char* operation : {"InitializePlugin", "ShowAdmobInterstitial", "ShowGamePlayAds", "ShowVideoAd",
                                  "ShowAdmobRewardedAd", "ShowVideoRewardedAd", "RewardToBeGiven"})
        EXPECT_NE(info->operation(operation), nullptr) << operation;
    EXPECT_NE(info->routine("ReInitialize"), nullptr);
    EXPECT_NE(info->routine("QuitApp"), nullptr);
    EXPECT_NE(info->instanceSlot("Instance"), nullptr);
    EXPECT_NE(info->readout("condition"), nullptr);

    // The constructor sets nothing: no ad is allowed until the scene says memoryOk.
    t.start();
    // Built directly, without a scene, so what it holds is what the constructor leaves.
    ZELO_ADS_PLUGIN fresh;
    EXPECT_FALSE(fresh.memoryOk);
    EXPECT_FALSE(fresh.interstitial);
    EXPECT_FALSE(fresh.rewardedAd);
    EXPECT_FALSE(fresh.adaptiveBanner);
    // A button's call goes through the listed operation.
    t.seconds(1.0);
    // The name is looked up in the class's list and then called. The second of waiting before it
    // lets the interstitial load.
    EXPECT_TRUE(t.manager().callOperation("ShowGamePlayAds"));
    t.step();
    EXPECT_EQ(t.logged("HandleAdOpened event received"), 1);
}

using Plugin = ZELO_ADS_PLUGIN;
// Checked when compiling. The small and large numbers agree with the table in bannerPositionOf,
// where 2 is BottomRight, 3 Top, 4 TopLeft and 5 TopRight. The smart banner counts by itself: its
// Top is 1, which that table reads as BottomLeft, so a smart position must not go through it.
static_assert(static_cast<std::int32_t>(Plugin::SmartBannerPosition::Top) == 1);
static_assert(static_cast<std::int32_t>(Plugin::SmallBannerPosition::BottomRight) == 2);
static_assert(static_cast<std::int32_t>(Plugin::SmallBannerPosition::TopRight) == 5);
static_assert(static_cast<std::int32_t>(Plugin::LargeBannerPosition::Top) == 3);
static_assert(static_cast<std::int32_t>(Plugin::LargeBannerPosition::TopLeft) == 4);
static_assert(sizeof(Plugin::SmallBannerPosition) == 4 && sizeof(Plugin::LargeBannerPosition) == 4);

}  // namespace
}  // namespace outrigger::testing
