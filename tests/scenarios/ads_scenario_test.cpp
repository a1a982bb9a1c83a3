// The simulated ad creatives seen from outside: the game's executable runs
// headless from a script that shows them through the runner's test path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

using ::testing::HasSubstr;

// Runs the executable on fixed scripts and compares its printed output, or its error text, with
// what the simulated ads should report. One script shows creatives over the main menu, another
// drives the ad manager in a scene of its own, and the last test writes scripts with a bad action
// to see them refused. Each test makes its own scratch folder for the settings store, and the
// repeat runs get a second one so that nothing saved by the first can affect them.
GameRun runCreatives(const ScratchDir& folder) {
    return runGame({"--headless", "--scene", "MyMenu", "--script", dataFile("scenarios/ads_creatives.script"),
                    "--settings", (folder / "settings.db").string()});
}

TEST(AdsScenario, ACreativeShowsUntilItsCloseButtonOrItsEndAndABannerTakesItsPlace) {
    ScratchDir folder("ads-scenario");
    const GameRun run = runCreatives(folder);
    // Stops here on failure, since output from a run that broke off would only add misleading
    // mismatches below; the program's error text is shown instead.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("[3] print $ads.shown = scenario:interstitial 2.983 s left\n"));
    // The ads clock reads 0.500 at frame 30, so the close button is pressed there and the print at
    // frame 32 already finds no ad.
    EXPECT_THAT(run.out, HasSubstr("ads 0.500 scenario:interstitial close button\n"));
    EXPECT_THAT(run.out, HasSubstr("[32] print $ads.shown = none\n"));
    EXPECT_THAT(run.out, HasSubstr("[42] print $ads.shown = scenario:video"));
    EXPECT_THAT(run.out, HasSubstr("scenario:video closed early\n"));
    EXPECT_THAT(run.out, HasSubstr("[80] print $ads.shown = none\n"));
    // The main menu's own small banner at the top left, and the script's at the bottom: 320 x 50 dp at the
    // headless screen's 96 pixels per inch (density 0.75).
    EXPECT_THAT(run.out, HasSubstr("[200] print $ads.banners = 2\n[200] ads banner#4 240x37 px at 0,0\n"
                                   "[200] ads banner#5 240x37 px at 520,682\n"));
}

GameRun runManager(const ScratchDir& folder) {
    return runGame({"--headless", "--scene", dataFile("scenarios/ad_manager.json"), "--script",
                    dataFile("scenarios/ad_manager.script"), "--settings", (folder / "settings.db").string()});
}

// Follows the manager from start to a closed interstitial: units requested, ad loaded by frame
// 149, play stopped while it shows, time scale back at 1 by frame 500.
TEST(AdsScenario, TheAdManagerShowsItsInterstitialAndPlayWaitsForItToClose) {
    ScratchDir folder("ads-manager");
    const GameRun run = runManager(folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("[1] info: START FUNCTION\n"));
    // Test mode: the network's public test units, not the scene's ids.
    EXPECT_THAT(run.out, HasSubstr("interstitial#1 made for ca-app-pub-3940256099942544/1033173712\n"));
    EXPECT_THAT(run.out, HasSubstr("banner#2 made for ca-app-pub-3940256099942544/6300978111, "));
    EXPECT_THAT(run.out, HasSubstr("rewarded#3 made for ca-app-pub-3940256099942544/5224354917\n"));
    EXPECT_THAT(run.out, HasSubstr("videoAds initialize 1234567 live\n"));
    EXPECT_THAT(run.out, HasSubstr("[149] print Ads:ZELO_ADS_PLUGIN.interstitialLoaded = true\n"));
    // 4.917 is 5 seconds less 5 frames, which puts the opening at frame 150. The time scale is
    // read in the same frame, tying the pause to the ad being on screen.
    EXPECT_THAT(run.out,
                HasSubstr("[155] print $ads.shown = interstitial#1 4.917 s left\n[155] print $time.scale = 0\n"));
    EXPECT_THAT(run.out, HasSubstr("info: HandleAdClosed event received\n"));
    EXPECT_THAT(run.out, HasSubstr("[500] print $ads.shown = none\n[500] print $time.scale = 1\n"));
    // Holds for the whole log, so a script that also played a second-network video would fail
    // here: the start of such a video is logged as a warning.
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;

    ScratchDir again("ads-manager-2");
    EXPECT_EQ(runManager(again).out, run.out) << "the same run printed different bytes";
}

TEST(AdsScenario, TwoRunsPrintTheSameBytes) {
    ScratchDir first("ads-scenario-1"), second("ads-scenario-2");
    const GameRun a = runCreatives(first), b = runCreatives(second);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // Two runs that printed nothing would be equal too, so the comparison means something only
    // with output present.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

TEST(AdsScenario, AHostileAdsActionIsRefusedNamingTheLine) {
    struct Case {
        const char* action;
        const char* problem;
    };
    // The cases fail at different stages. "nan" and 1e400, which is too large for a double, are
    // turned down as numbers, while -0.5 reads as a number and fails the range 0 to 3600. "ads
    // close" is well formed and is refused because no ad is showing.
    const Case cases[] = {
        {"ads set interstitial fill sometimes",
         "bad.script:2: ads set interstitial fill: fill is \"loaded\" or \"failed\", not \"sometimes\""},
        {"ads set banner loadSeconds nan",
         "bad.script:2: ads set banner loadSeconds: \"nan\" is not a number of seconds"},
        {"ads set rewarded showSeconds 1e400",
         "bad.script:2: ads set rewarded showSeconds: \"1e400\" is not a number of seconds"},
        {"ads set native loadSeconds -0.5",
         "bad.script:2: ads set native loadSeconds: -0.5 seconds is outside 0 to 3600"},
        {"ads set popup fill loaded",
         "bad.script:2: \"popup\" is no ad format (banner, interstitial, rewarded, native, video:PLACEMENT)"},
        {"ads set banner colour red", "bad.script:2: ads set banner colour: unknown setting"},
        {"ads close", "bad.script:2: ads close: no full-screen ad is showing"},
    };
    ScratchDir folder("ads-scenario-bad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        writeText(folder / "bad.script", std::string("at 1 print $ads.shown\nat 2 ") + c.action + "\n");
        const GameRun run = runGame({"--headless", "--scene", "MyMenu", "--script", (folder / "bad.script").string(),
                                     "--settings", (folder / "settings.db").string()});
        // A refused script must end the program with code 1 and explain itself on the error
        // stream, so a caller notices without reading the normal output.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(c.problem));
    }
}

}  // namespace
}  // namespace outrigger::testing
