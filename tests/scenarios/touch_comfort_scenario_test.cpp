// Touch comfort on the play scene, through the headless runner: the pause
// panel's steering choice (the wheel, two buttons or tilting the device, for
// the run, never stored), its control size (LARGE controls act where they
// have grown to), and the vibration pulses of crane work (the hook touching
// the crate, the crate let go).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(TouchComfortScenario, SteeringButtonsTakeTheWheelsPlaceSteerWhileHeldAndLastAcrossARetry) {
    ScratchDir folder("touch-comfort");
    // Each call opens the same settings.db, so a second run also starts from whatever the first
    // one left in the store.
    const auto run = [&] {
        return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/touch_comfort.script"),
                        "--settings", (folder / "settings.db").string()});
    };
    const GameRun first = run();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string& out = first.out;
    // Adjacent literals join into one string, so the two prints must follow each other directly in
    // the output. The wheel showing is the starting state that the later swap is measured against.
    EXPECT_THAT(out, HasSubstr("[5] print Controls/DrivePanel/Steering.active = true\n"
                               "[5] print Controls/DrivePanel/SteerButtons.active = false\n"));
    // The match starts mid-line, leaving out the frame and the front of the label's path; the line
    // after it pins the frame to 11.
    EXPECT_THAT(out, HasSubstr("Steering/Label:UiText.text = \"STEERING: BUTTONS\"\n"
                               "[11] print TouchComfort:TouchComfort.steering = 1\n"));
    EXPECT_THAT(out, HasSubstr("[15] print Controls/DrivePanel/Steering.active = false\n"
                               "[15] print Controls/DrivePanel/SteerButtons.active = true\n"));
    EXPECT_THAT(out, HasSubstr("[22] print $input.axis.Horizontal = 1\n[32] print $input.axis.Horizontal = 0\n"
                               "[42] print $input.axis.Horizontal = -1\n"));
    // Retried: a new scene, the same choice.
    EXPECT_THAT(out, HasSubstr("[54] info: scene \"MyGame\" loaded\n"));
    // Frame 5 showed that a fresh scene starts with the wheel, so buttons here mean the choice
    // outlived the scene it was made in.
    EXPECT_THAT(out, HasSubstr("[60] print Controls/DrivePanel/Steering.active = false\n"
                               "[60] print Controls/DrivePanel/SteerButtons.active = true\n"));
    // Without a sensor the choice goes 0, 1 and back to 0; the tilt test below sees 2 after 1.
    EXPECT_THAT(out,
                HasSubstr("[67] print $platform.accelerometer = off\n"
                          "[67] print LevelCanvas/PausePanel/Box/Steering/Label:UiText.text = \"STEERING: WHEEL\"\n"
                          "[67] print TouchComfort:TouchComfort.steering = 0\n"))
        << "no accelerometer: no TILT after BUTTONS";
    EXPECT_THAT(out, Not(HasSubstr("setting "))) << "the choice is not stored";
    EXPECT_EQ(run().out, out) << "the same run printed different bytes";
}

// The printed value of target at frame, as a number (NaN when it was not printed).
float printed(const std::string& out, long frame, const std::string& target) {
    // The bracketed frame and the closing " = " make the match exact: asking for frame 60 finds
    // neither 160 nor 600, and a longer target name does not match a shorter one.
    const std::string head = "[" + std::to_string(frame) + "] print " + target + " = ";
    const std::size_t at = out.find(head);
    // NaN compares false with everything, so a missing print fails the caller's expectation
    // instead of passing as some default number.
    if (at == std::string::npos) return std::nanf("");
    // std::stof stops at the end of the number, so the output that follows does no harm; a value
    // that does not begin with a number throws.
    return std::stof(out.substr(at + head.size()));
}

TEST(TouchComfortScenario, TiltingTheDeviceSteersTheTruckEasedInAndNeutralOnceTheSensorStops) {
    ScratchDir folder("tilt-steering");
    const auto run = [&] {
        return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/tilt_steering.script"),
                        "--settings", (folder / "settings.db").string()});
    };
    const GameRun first = run();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string& out = first.out;
    EXPECT_THAT(out, HasSubstr("Steering/Label:UiText.text = \"STEERING: TILT\"\n"
                               "[13] print TouchComfort:TouchComfort.steering = 2\n"))
        << "with an accelerometer, TILT follows BUTTONS";
    EXPECT_THAT(out, HasSubstr("[17] print Controls/DrivePanel/Steering.active = false\n"
                               "[17] print Controls/DrivePanel/SteerButtons.active = false\n"
                               "[17] print Controls/DrivePanel/Tilt.active = true\n"));
    // The axis is what the tilt asks for and the steer angle what the wheel does with it; reading
    // both tells an input failure from a vehicle one.
    const std::string axis = "$input.axis.Horizontal", steer = "Truck/WheelColliders/FL:WheelCollider.steerAngle";
    EXPECT_EQ(printed(out, 60, axis), 0.0f) << "held level";
    EXPECT_EQ(printed(out, 60, steer), 0.0f);
    // 20 degrees: (20 - 3) / (30 - 3) of full lock, eased in.
    EXPECT_GT(printed(out, 92, axis), 0.0f);
    // Under half of the settled 0.63, so an axis that jumped straight to its target would fail
    // here.
    EXPECT_LT(printed(out, 92, axis), 0.3f);
    // 17 / 27 is about 0.63: the first 3 degrees count for nothing and 30 would be full lock. By
    // this frame the easing has to be within 0.01 of it.
    EXPECT_NEAR(printed(out, 120, axis), 17.0f / 27.0f, 0.01f);
    EXPECT_GT(printed(out, 120, steer), 10.0f) << "the truck's front wheels turn right";
    // A vector prints as "(x, y, z)", which printed() cannot read because of the bracket. The text
    // after the first ", " is y, the heading: "(0, 12.5, 0)" gives 12.5.
    const auto yaw = [&](long frame) {
        const std::string head = "[" + std::to_string(frame) + "] print Truck.eulerAngles = (";
        const std::size_t at = out.find(head);
        return at == std::string::npos ? std::nanf("") : std::stof(out.substr(out.find(", ", at) + 2));
    };
    // The headings are compared as plain numbers, which holds only while the turn does not carry
    // the printed angle past its wrap.
    EXPECT_GT(yaw(200), yaw(120) + 5.0f) << "and it turns right";
    EXPECT_LT(std::fabs(printed(out, 240, axis)), 0.01f) << "level again";
    EXPECT_LT(std::fabs(printed(out, 240, steer)), 0.5f);
    EXPECT_NEAR(printed(out, 280, axis), -17.0f / 27.0f, 0.01f) << "the left end down steers left alike";
    // Only three frames after about -0.63 the axis must print exactly 0, so losing the sensor
    // skips the easing.
    EXPECT_THAT(out, HasSubstr("[283] print $input.axis.Horizontal = 0\n[283] print $platform.tilt = none\n"))
        << "the sensor stopped: neutral at once";
    EXPECT_THAT(out, Not(HasSubstr("setting "))) << "the choice is not stored";
    EXPECT_EQ(run().out, out) << "the same run printed different bytes";
}

TEST(TouchComfortScenario, LargeControlsActWhereTheyHaveGrownTo) {
    ScratchDir folder("large-controls");
    // The window size is fixed because it decides whether a touched spot falls on a control.
    const GameRun run =
        runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/large_controls.script"), "--size",
                 "1280x720", "--settings", (folder / "settings.db").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& out = run.out;
    // The control case: without this miss at normal size, the hit at frame 22 would not show that
    // the growth made the difference.
    EXPECT_THAT(out, HasSubstr("[4] print $input.held.beepSound = false\n"))
        << "at normal size the spot is not the horn";
    // Size 2 goes with a scale of 1.15, so a control 100 pixels wide then covers 115.
    EXPECT_THAT(out, HasSubstr("ControlSize/Label:UiText.text = \"CONTROLS: LARGE\"\n"
                               "[11] print TouchComfort:TouchComfort.controlSize = 2\n"
                               "[11] print Controls/DrivePanel:UiCornerScale.scale = 1.15\n"));
    EXPECT_THAT(out, HasSubstr("[22] print $input.held.beepSound = true\n"));
    EXPECT_THAT(out, HasSubstr("[26] print $input.held.beepSound = false\n"));
    EXPECT_THAT(out, HasSubstr("[32] print $input.axis.Vertical = 1\n"));
    EXPECT_THAT(out, HasSubstr("[64] print Controls/CranePanel.active = true\n"
                               "[64] print Controls/CranePanel/Outriggers.active = true\n"))
        << "the grown CRANE switch switched crane operation on";
    EXPECT_THAT(out,
                HasSubstr("[72] print $input.held.supportsFL_B = true\n[72] print $input.held.supportsFL_AB = true\n"));
    EXPECT_THAT(out, HasSubstr("[76] print $input.held.supportsFL_B = false\n"));
    EXPECT_THAT(out, Not(HasSubstr("setting "))) << "the size is not stored";
}

TEST(TouchComfortScenario, TheHookTouchingACrateAndTheCrateLetGoEachVibrateOnce) {
    std::ifstream base(dataFile("scenarios/crane_work.script"));
    // The extra brackets round the first argument keep this from being parsed as a function
    // declaration. A file that fails to open gives an empty script, which the expectations below
    // then catch.
    std::string script((std::istreambuf_iterator<char>(base)), std::istreambuf_iterator<char>());
    // Frames 1841 and 1843 straddle the touch, and 2990 falls while the crate is carried. The text
    // starts straight with "at", so the base script must end in a newline.
    script += "at 1841 print $platform.vibrations\nat 1843 print $platform.vibrations\n"
              "at 2990 print $platform.vibrations\nat end print $platform.vibrations\n";
    ScratchDir folder("cargo-haptics");
    writeText(folder / "work.script", script);
    const GameRun run = runGame({"--headless", "--scene", "MyGame", "--script", (folder / "work.script").string(),
                                 "--settings", (folder / "settings.db").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("[1841] print $platform.vibrations = 0\n"));
    // The joined lines put the pulse no later than the frame after the logged touch. The print
    // gives the count, then each pulse's strength and length.
    EXPECT_THAT(run.out, HasSubstr("[1842] info: HOok TOuch\n[1843] print $platform.vibrations = 1 (0.6 for 0.06 s)\n"));
    // Attached and carried round: no more pulses until it is let go.
    EXPECT_THAT(run.out, HasSubstr("[2990] print $platform.vibrations = 1 (0.6 for 0.06 s)\n"));
    // The list is cumulative, so a total of 2 at the end proves one pulse for each event; the
    // release is as strong but longer, 0.15 s against 0.06 s.
    EXPECT_THAT(run.out, HasSubstr("print $platform.vibrations = 2 (0.6 for 0.06 s) (0.6 for 0.15 s)\n"));
}

}  // namespace
}  // namespace outrigger::testing
