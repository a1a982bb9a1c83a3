// The simulated ad creatives seen from outside: the game's executable runs
// headless from a script that shows them through the runner's test path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

using ::testing::HasSubstr;

GameRun runCreatives(const ScratchDir& folder) {
    return runGame({"--headless", "--scene", "MyMenu", "--script", dataFile("scenarios/ads_creatives.script"),
                    "--settings", (folder / "settings.db").string()});
}

TEST(AdsScenario, ACreativeShowsUntilItsCloseButtonOrItsEndAndABannerTakesItsPlace) {
    ScratchDir folder("ads-scenario");
    const GameRun run = runCreatives(folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("[3] print $ads.shown = scenario:interstitial 2.983 s left\n"));
    EXPECT_THAT(run.out, HasSubstr("ads 0.500 scenario:interstitial close button\n"));
    EXPECT_THAT(run.out, HasSubstr("[32] print $ads.shown = none\n"));
    EXPECT_THAT(run.out, HasSubstr("[42] print $ads.shown = scenario:video"));
    EXPECT_THAT(run.out, HasSubstr("scenario:video closed early\n"));
    EXPECT_THAT(run.out, HasSubstr("[80] print $ads.shown = none\n"));
    // 320 x 50 dp at the headless screen's 96 pixels per inch (density 0.75).
    EXPECT_THAT(run.out, HasSubstr("[200] print $ads.banners = 1\n[200] ads banner#1 240x37 px at 520,682\n"));
}

TEST(AdsScenario, TwoRunsPrintTheSameBytes) {
    ScratchDir first("ads-scenario-1"), second("ads-scenario-2");
    const GameRun a = runCreatives(first), b = runCreatives(second);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

TEST(AdsScenario, AHostileAdsActionIsRefusedNamingTheLine) {
    struct Case {
        const char* action;
        const char* problem;
    };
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
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(c.problem));
    }
}

}  // namespace
}  // namespace outrigger::testing
