// Every path of the ad manager played in the game's executable on the
// simulated networks, each from a script of runner actions and the
// operations scene buttons call: the permission test's bounds, the start-up
// retry and its recovery, low memory, focus, a banner's show and hide, the
// interstitial's paths, the rewarded ad, and the second network's results.
// Each run prints the manager's log lines and the time scale at its moments,
// and prints the same bytes when run again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Plays scripts against a scene holding the ad manager and looks for expected lines in what the
// executable prints. Scripts are either written on the spot, for the permission bounds, or read
// from the test data, for the longer paths; both kinds go through runTwice, which hands this
// function a separate settings folder for each run. The bracketed number in the output is the
// frame, and the ads log counts seconds at 60 frames a second, so frame 100 appears there as
// 1.667. Expected frame numbers therefore move whenever a delay or a script changes.
GameRun runPath(const ScratchDir& folder, const std::string& script) {
    return runGame({"--headless", "--scene", dataFile("scenarios/ad_manager.json"), "--script", script, "--settings",
                    (folder / "settings.db").string()});
}

// Runs the script twice, each time on a fresh store; both runs must print the same bytes.
std::string runTwice(const std::string& name, const std::string& script) {
    // The settings store is a file in the folder, so sharing one would let the first run's saved
    // values change what the second prints.
    ScratchDir first(name + "-1"), second(name + "-2");
    const GameRun a = runPath(first, script), b = runPath(second, script);
    // These are EXPECT and not ASSERT because a fatal assertion needs a function returning void. A
    // failed run still hands its output back, and the caller's own checks then report against it.
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << name << ": the same run printed different bytes";
    return a.out;
}

// One device state and the verdict the manager should reach on it. The name becomes both the
// test's suffix and part of the scratch folder names, so it has to be unique and made of letters,
// digits or underscores.
struct BoundCase {
    const char* name;
    int megabytes;
    // A share of a full charge, not a percentage: 0.05 is the case named Battery5.
    float battery;
    bool passes;
};

class PermissionBoundScenario : public ::testing::TestWithParam<BoundCase> {};

// Memory is read when the manager starts, so each bound is a run of its own.
TEST_P(PermissionBoundScenario, DecidesWhetherTheManagerStartsTheNetworks) {
    const BoundCase& c = GetParam();
    // This folder holds the script, while runTwice adds -1 and -2 to the same base name for the
    // stores, so the three do not collide.
    ScratchDir scripts(std::string("ad-bound-") + c.name);
    const auto script = scripts / "bound.script";
    // Memory and battery are set in frame 1, the frame in which the manager starts, and already
    // count for its first test. The interstitial is asked for at frame 100, leaving time for it to
    // load, and the state is printed two frames later, when the ad is open or the request has been
    // refused.
    writeText(script, "at 1 memory " + std::to_string(c.megabytes) + "\nat 1 battery " + std::to_string(c.battery) +
                          "\nat 2 print Ads:ZELO_ADS_PLUGIN.condition\nat 100 call Ads:ZELO_ADS_PLUGIN "
                          "ShowAdmobInterstitial\nat 102 print $ads.shown\nat 102 print $time.scale\n");
    const std::string out = runTwice(std::string("ad-bound-") + c.name, script.string());
    EXPECT_THAT(out, HasSubstr("[1] info: START FUNCTION\n"));
    EXPECT_THAT(out, HasSubstr(std::string("[2] print Ads:ZELO_ADS_PLUGIN.condition = ") +
                               (c.passes ? "true" : "false") + "\n"));
    // A pass must show in the behaviour as well as in the flag: the ad opens and play stops at
    // time scale 0. The refusal text is shared by start-up and the interstitial, so its absence
    // from the whole output covers both.
    if (c.passes) {
        EXPECT_THAT(out, Not(HasSubstr("Check internet connection!")));
        EXPECT_THAT(out, HasSubstr("[100] info: HandleAdOpened event received\n"));
        EXPECT_THAT(out, HasSubstr("[102] print $time.scale = 0\n"));
    } else {
        // A refused manager complains twice, at start and again at the request, and must leave no
        // ad on screen and time running, or the player would be stuck in a paused game.
        EXPECT_THAT(out, HasSubstr("[1] info: Error. Check internet connection!\n"));
        EXPECT_THAT(out, HasSubstr("[100] info: Interstitial. Check internet connection!\n"));
        EXPECT_THAT(out, HasSubstr("[102] print $ads.shown = none\n[102] print $time.scale = 1\n"));
    }
}

// The cases come in pairs on either side of a bound: 1024 MB is refused and 1025 accepted, a
// charge of 0.05 is refused and 0.06 accepted. The value not under test stays well above its own
// bound, so a refusal has one possible cause.
INSTANTIATE_TEST_SUITE_P(Bounds, PermissionBoundScenario,
                         ::testing::Values(BoundCase{"Memory1024", 1024, 1.0f, false},
                                           BoundCase{"Memory1025", 1025, 1.0f, true},
                                           BoundCase{"Battery5", 4096, 0.05f, false},
                                           BoundCase{"Battery6", 4096, 0.06f, true}),
                         [](const ::testing::TestParamInfo<BoundCase>& c) { return std::string(c.param.name); });

struct PathCase {
    // Also names the test and its scratch folders, so it is limited to characters allowed in a
    // test name.
    const char* script;  // tests/data/scenarios/ad_paths/NAME.script
    // Each entry is searched for on its own, with no order checked between entries. Lines joined
    // in one entry must follow each other directly in the output, which is how a case pins a
    // sequence or shows that nothing was printed in between.
    std::vector<std::string> lines;
};

class AdPathScenario : public ::testing::TestWithParam<PathCase> {};

TEST_P(AdPathScenario, PrintsItsLinesAndTimeScaleTheSameTwice) {
    const PathCase& c = GetParam();
    const std::string out = runTwice(c.script, dataFile(std::string("scenarios/ad_paths/") + c.script + ".script"));
    // A line not found does not end the loop, so one run reports all the entries that differ.
    for (const std::string& line : c.lines) EXPECT_THAT(out, HasSubstr(line)) << c.script;
}

// The numbers follow from the frame rate. In retry, attempts fail at frames 1 and 241, 4 seconds
// apart; the next falls on frame 481, the 8.017 at which the network is initialized, and the ad
// has loaded one second later at 541. Time left works the same way: the interstitial opens at 201
// with 5 seconds to run, so at 203 it has 5 - 2 / 60 = 4.967 left.
INSTANTIATE_TEST_SUITE_P(
    EachPath, AdPathScenario,
    ::testing::Values(
        PathCase{"retry",
                 {"[1] info: Error. Check internet connection!\n[2] print Ads:ZELO_ADS_PLUGIN.condition = false\n"
                  "[241] info: Error. Check internet connection!\n[541] info: HandleAdLoaded event received\n",
                  "[600] print Ads:ZELO_ADS_PLUGIN.condition = true\n[600] print $time.scale = 1\n",
                  "ads 8.017 mobileAds initialize\n"}},
        PathCase{"low_memory",
                 {"[60] info: memoryLow\n[61] print Ads:ZELO_ADS_PLUGIN.memoryOk = false\n",
                  "[150] info: Interstitial. Check internet connection!\n"
                  "[151] info: SmallBannerTop. Check internet connection!\n"
                  "[152] print Ads:ZELO_ADS_PLUGIN.condition = false\n[152] print $ads.shown = none\n"
                  "[152] print $time.scale = 1\n"}},
        PathCase{"focus",
                 {"[100] info: FOCUS STATUS False\n[101] print $time.scale = 0\n",
                  "[130] info: FOCUS STATUS True\n[131] print $time.scale = 1\n"}},
        PathCase{"banners",
                 {"[100] print $ads.banners = 1\n", "[200] print $ads.banners = 1\n",
                  "[202] info: SmallBannerTop. Check internet connection!\n[203] print $ads.banners = 1\n",
                  "[205] print $ads.banners = 0\n", "ads 1.667 banner#4 destroyed\n",
                  "ads 1.667 banner#5 made for ca-app-pub-3940256099942544/6300978111, 320x50 dp at Top\n",
                  "ads 3.383 banner#5 hide\n"}},
        PathCase{"interstitial",
                 {"[102] info: Interstitial ad is not ready yet\n"
                  "[103] print Ads:ZELO_ADS_PLUGIN.interstitialLoaded = false\n",
                  "[200] print Ads:ZELO_ADS_PLUGIN.interstitialLoaded = true\n",
                  "[201] info: HandleAdOpened event received\n",
                  "[203] print $ads.shown = interstitial#1 4.967 s left\n[203] print $time.scale = 0\n",
                  "[260] info: HandleAdClosed event received\n[262] print $ads.shown = none\n"
                  "[262] print $time.scale = 1\n",
                  "[391] info: HandleFailedToReceiveAd event received with message: No fill\n"
                  "[400] print Ads:ZELO_ADS_PLUGIN.interstitialLoaded = false\n"}},
        PathCase{"rewarded",
                 {"[200] info: HandleRewardedAdOpening event received\n",
                  "[202] print $ads.shown = rewarded#3 14.967 s left\n[202] print $time.scale = 0\n",
                  "[1099] info: HandleRewardedAdRewarded event received for 10 coins\n"
                  "[1099] info: HandleRewardedAdClosed event received\n[1200] print $time.scale = 1\n",
                  "ads 18.317 rewarded#4 made for ca-app-pub-3940256099942544/5224354917\n"
                  "[1500] ads 18.317 rewarded#4 load\n[1500] ads 18.317 rewarded#5 made for",
                  "[1420] info: HandleRewardedAdClosed event received\n[1500] print $time.scale = 1\n",
                  "ads 23.667 rewarded#5 closed early\n[1500] ads 23.667 rewarded#6 made for"}},
        PathCase{"second_network",
                 {"[200] warning: Ad STARTED.\n[202] print $time.scale = 0\n[499] info: The adcompleted.\n",
                  "[701] warning: Ad STARTED.\n[703] print $time.scale = 0\n[760] info: The ad was skipped.\n"
                  "[800] print $time.scale = 1\n",
                  "[901] info: The ad did not finish due to an error.\n[903] print $time.scale = 1\n",
                  "[1000] warning: Video ads rewarded video STARTED.\n[1899] info: The adcompleted.\n"}}),
    [](const ::testing::TestParamInfo<PathCase>& c) { return std::string(c.param.script); });

}  // namespace
}  // namespace outrigger::testing
