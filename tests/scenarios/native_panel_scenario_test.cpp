// The native ad panel in the game's executable, beside the ad manager in one
// scene: refused once before the manager has started, then filled, hidden by
// a button's operation and shown again by the retry's ad.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

using ::testing::HasSubstr;

GameRun runNativePanel(const ScratchDir& folder) {
    return runGame({"--headless", "--scene", dataFile("scenarios/native_panel.json"), "--script",
                    dataFile("scenarios/native_panel.script"), "--settings", (folder / "settings.db").string()});
}

TEST(NativePanelScenario, ThePanelShowsEachArrivingAdAndHidesOnRequest) {
    ScratchDir folder("native-panel");
    const GameRun run = runNativePanel(folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("[0] info: Native. Check internet connection!\n[1] info: START FUNCTION\n"));
    EXPECT_THAT(run.out, HasSubstr("[30] print Canvas/Panel.active = false\n"));
    EXPECT_THAT(run.out, HasSubstr("[80] print Canvas/Panel.active = true\n"
                                   "[80] print Canvas/Panel/Headline:UiText.text = \"TEST AD: Heavy Haul Cranes\"\n"
                                   "[80] print Canvas/Panel/Icon:UiRawImage.texture = \"ads.icon\"\n"
                                   "[81] print Canvas/Panel.active = false\n"));
    EXPECT_THAT(run.out,
                HasSubstr("[150] print Canvas/Panel.active = false\n[190] print Canvas/Panel.active = true\n"));
    // Test mode: the network's native test unit, for the started hook's request and the retry's.
    EXPECT_THAT(run.out, HasSubstr("ads 0.017 adloader#4 made for ca-app-pub-3940256099942544/2247696110\n"));
    EXPECT_THAT(run.out, HasSubstr("ads 2.000 adloader#6 made for ca-app-pub-3940256099942544/2247696110\n"));
    EXPECT_THAT(run.out, HasSubstr("ads 3.000 native#7 icon registered\n"
                                   "[190] ads 3.000 native#7 AdChoices logo registered\n"
                                   "[190] ads 3.000 native#7 headline registered\n"
                                   "[190] ads 3.000 native#7 call to action registered\n"
                                   "[190] ads 3.000 native#7 advertiser registered\n"));
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;

    ScratchDir again("native-panel-2");
    EXPECT_EQ(runNativePanel(again).out, run.out) << "the same run printed different bytes";
}

}  // namespace
}  // namespace outrigger::testing
