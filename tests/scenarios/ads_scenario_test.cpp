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

TEST(AdsScenario, ABadAdsActionNamesTheLine) {
    ScratchDir folder("ads-scenario-bad");
    writeText(folder / "bad.script", "at 1 ads set interstitial fill sometimes\n");
    const GameRun run = runGame({"--headless", "--scene", "MyMenu", "--script", (folder / "bad.script").string(),
                                 "--settings", (folder / "settings.db").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("bad.script:1: ads set interstitial fill: fill is \"loaded\" or \"failed\", not "
                                   "\"sometimes\""));
}

}  // namespace
}  // namespace outrigger::testing
