// Touch comfort on the play scene, through the headless runner: the pause
// panel's steering choice (the wheel or two buttons, for the run, never
// stored), and the vibration pulses of crane work (the hook touching the
// crate, the crate let go).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(TouchComfortScenario, SteeringButtonsTakeTheWheelsPlaceSteerWhileHeldAndLastAcrossARetry) {
    ScratchDir folder("touch-comfort");
    const auto run = [&] {
        return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/touch_comfort.script"),
                        "--settings", (folder / "settings.db").string()});
    };
    const GameRun first = run();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string& out = first.out;
    EXPECT_THAT(out, HasSubstr("[5] print Controls/DrivePanel/Steering.active = true\n"
                               "[5] print Controls/DrivePanel/SteerButtons.active = false\n"));
    EXPECT_THAT(out, HasSubstr("Steering/Label:UiText.text = \"STEERING: BUTTONS\"\n"
                               "[11] print TouchComfort:TouchComfort.steering = 1\n"));
    EXPECT_THAT(out, HasSubstr("[15] print Controls/DrivePanel/Steering.active = false\n"
                               "[15] print Controls/DrivePanel/SteerButtons.active = true\n"));
    EXPECT_THAT(out, HasSubstr("[22] print $input.axis.Horizontal = 1\n[32] print $input.axis.Horizontal = 0\n"
                               "[42] print $input.axis.Horizontal = -1\n"));
    // Retried: a new scene, the same choice.
    EXPECT_THAT(out, HasSubstr("[54] info: scene \"MyGame\" loaded\n"));
    EXPECT_THAT(out, HasSubstr("[60] print Controls/DrivePanel/Steering.active = false\n"
                               "[60] print Controls/DrivePanel/SteerButtons.active = true\n"));
    EXPECT_THAT(out, Not(HasSubstr("setting "))) << "the choice is not stored";
    EXPECT_EQ(run().out, out) << "the same run printed different bytes";
}

TEST(TouchComfortScenario, TheHookTouchingACrateAndTheCrateLetGoEachVibrateOnce) {
    std::ifstream base(dataFile("scenarios/crane_work.script"));
    std::string script((std::istreambuf_iterator<char>(base)), std::istreambuf_iterator<char>());
    script += "at 1841 print $platform.vibrations\nat 1843 print $platform.vibrations\n"
              "at 2990 print $platform.vibrations\nat end print $platform.vibrations\n";
    ScratchDir folder("cargo-haptics");
    writeText(folder / "work.script", script);
    const GameRun run = runGame({"--headless", "--scene", "MyGame", "--script", (folder / "work.script").string(),
                                 "--settings", (folder / "settings.db").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("[1841] print $platform.vibrations = 0\n"));
    EXPECT_THAT(run.out, HasSubstr("[1842] info: HOok TOuch\n[1843] print $platform.vibrations = 1 (0.6 for 0.06 s)\n"));
    // Attached and carried round: no more pulses until it is let go.
    EXPECT_THAT(run.out, HasSubstr("[2990] print $platform.vibrations = 1 (0.6 for 0.06 s)\n"));
    EXPECT_THAT(run.out, HasSubstr("print $platform.vibrations = 2 (0.6 for 0.06 s) (0.6 for 0.15 s)\n"));
}

}  // namespace
}  // namespace outrigger::testing
