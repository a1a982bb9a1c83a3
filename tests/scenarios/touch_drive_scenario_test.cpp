// The play scene driven through its touch overlay by the headless runner: a
// finger on the GAS pedal speeds the crane carrier up while a second finger
// holds the horn's key, and both let go when lifted. The controls are found
// by their path at any screen size; a second run prints the same bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

// "frame target" -> the printed text after " = ".
std::map<std::string, std::string> printsOf(const std::string& out) {
    std::map<std::string, std::string> prints;
    for (const auto& line : outputLines(out)) {
        // rfind from position 0 can match only at the start of the text, so this is a prefix test.
        if (line.text.rfind("print ", 0) != 0) continue;
        // The first " = " ends the target, so a value may hold another one but a target may not.
        const std::size_t equals = line.text.find(" = ");
        // 6 is the length of "print ". At frame 60, "print $input.held.H = false" has its " = " at
        // 19, which gives the key "60 $input.held.H" and the value "false". A repeated print of
        // one target in one frame overwrites the earlier value.
        prints[std::to_string(line.frame) + " " + line.text.substr(6, equals - 6)] = line.text.substr(equals + 3);
    }
    return prints;
}

GameRun drive(const std::string& name, const std::string& script, const std::string& size = "1280x720") {
    ScratchDir settings(name);
    return runGame({"--headless", "--scene", "MyGame", "--script", script, "--size", size, "--settings",
                    (settings / "settings.db").string()});
}

// The parameter is the screen size as text. gtest builds a new fixture for each test, so SetUp
// plays the whole script again per test and size, and no test depends on another's run.
class TouchDriveScenario : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        run_ = drive(std::string("touch-drive-") + GetParam(), dataFile("scenarios/touch_drive.script"), GetParam());
        prints_ = printsOf(run_.out);
    }
    // operator[] adds an empty string for a target that was not printed at that frame, so
    // comparing it with an expected text fails instead of throwing.
    const std::string& at(long frame, const std::string& target) {
        return prints_[std::to_string(frame) + " " + target];
    }
    // A missing print reads as -1, where std::stof would throw on the empty string.
    float speed(long frame) {
        const std::string& text = at(frame, "Crane:Rigidbody.speed");
        return text.empty() ? -1.0f : std::stof(text);
    }

    GameRun run_;
    std::map<std::string, std::string> prints_;
};

TEST_P(TouchDriveScenario, TheGasPedalSpeedsTheCraneCarrierUpWhileASecondFingerHoldsTheHorn) {
    // Stops here when the run failed, since the readings below would then say nothing about the
    // pedal.
    ASSERT_EQ(run_.exitCode, 0) << run_.err << run_.out;
    EXPECT_EQ(run_.out.find("warning"), std::string::npos) << run_.out;

    // Frame 60 is the baseline before the touches: standing still, key up, axis at zero.
    EXPECT_LT(speed(60), 0.05f);
    EXPECT_EQ(at(60, "$input.held.H"), "false");
    EXPECT_EQ(at(60, "$input.axis.Vertical"), "0");

    EXPECT_EQ(at(62, "$input.held.H"), "true");
    EXPECT_EQ(at(62, "$input.axis.Vertical"), "1");
    // The gains are relative, 0.5 per 60 frames, so the test pins steady acceleration and not an
    // exact speed.
    EXPECT_GT(speed(120), speed(60) + 0.5f);
    EXPECT_GT(speed(180), speed(120) + 0.5f);
    EXPECT_EQ(at(180, "$input.held.H"), "true") << "the horn stays held while the pedal is pressed";
    EXPECT_EQ(at(180, "$input.axis.Vertical"), "1");
}

TEST_P(TouchDriveScenario, LiftedFingersLetGo) {
    EXPECT_EQ(at(182, "$input.held.H"), "false");
    EXPECT_EQ(at(182, "$input.axis.Vertical"), "0");
    // It only has to be slower 118 frames after the lift, not at rest.
    EXPECT_LT(speed(300), speed(182) - 0.3f) << "no more gas: it rolls out";
}

TEST_P(TouchDriveScenario, TheInstanceSlotsAreFilledWhenTheirComponentsStart) {
    // Frames 1 and 2 lie on either side of the start. The quotes belong to the printed form of a
    // filled slot, while null is printed bare.
    EXPECT_EQ(at(1, "$instance.Cntrl_OnOff._instance"), "null");
    EXPECT_EQ(at(2, "$instance.Cntrl_OnOff._instance"), "\"ControlsSwitch:Cntrl_OnOff\"");
    EXPECT_EQ(at(2, "$instance.UISpeedTractor.thisSpeed"), "\"Controls/Speedometer:UISpeedTractor\"");
    // The orbit camera's rig locks and hides the cursor when it starts.
    EXPECT_EQ(at(1, "$cursor.lockState"), "None");
    EXPECT_EQ(at(2, "$cursor.lockState"), "Locked");
    EXPECT_EQ(at(2, "$cursor.visible"), "false");
}

TEST_P(TouchDriveScenario, TwoRunsPrintTheSameBytes) {
    // The different directory name keeps this run's settings apart from those of the run made in
    // SetUp.
    const GameRun second =
        drive(std::string("touch-drive-again-") + GetParam(), dataFile("scenarios/touch_drive.script"), GetParam());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, run_.out);
}

// The desktop size, and a phone's in landscape.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, TouchDriveScenario, ::testing::Values("1280x720", "2340x1080"));

// Pixels are the screen's own: the GAS pedal's middle at 1280x720 is no pedal on a larger screen.
TEST(TouchScripts, APlaceInPixelsDependsOnTheScreenSize) {
    ScratchDir scratch("touch-pixels");
    const auto script = scratch / "pixels.script";
    writeText(script, "at 10 touch down 0 1212 620\nat 12 print $input.axis.Vertical\n");
    for (const auto& [size, vertical] : {std::pair{"1280x720", "1"}, std::pair{"2340x1080", "0"}}) {
        SCOPED_TRACE(size);
        const GameRun run = drive(std::string("touch-pixels-") + size, script.string(), size);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // A missing print would read as an empty string and match neither "1" nor "0", so "0"
        // proves that the axis was really printed.
        EXPECT_EQ(printsOf(run.out)["12 $input.axis.Vertical"], vertical);
    }
}

TEST(TouchScripts, BadPointerLinesAreRefusedWithFileAndLine) {
    // The problem text starts with the line number and is appended to the script's path below. In
    // these cases exit code 2 goes with lines that are wrong whatever the scene holds, and 1 with
    // lines that fail against the scene's objects.
    struct Case {
        const char* script;
        int exitCode;
        std::string problem;
    };
    const Case cases[] = {
        {"at 1 print $time.frame\nat 5 touch down 10 on Controls/DrivePanel/Gas\n", 2,
         R"(:2: "10" is not a finger number (0 to 9))"},
        {"at 5 touch up 0\n", 2, ":1: finger 0 is not down"},
        {"at 5 touch down 0 640 inf\n", 2, R"(:1: "inf" is not a coordinate (a finite number of pixels))"},
        {"at 5 mouse up left\n", 2, ":1: the left button is not down"},
        {"at 1 print $time.frame\nat 5 touch down 0 on Controls/GAS\n", 1,
         R"(:2: no object "Controls/GAS" in the scene)"},
        {"at 5 touch down 0 on Controls/DrivePanel/Gas/Label\n", 1,
         R"(:1: "Controls/DrivePanel/Gas/Label" is no control: it takes no pointers)"},
        {"at 2 call ControlsSwitch:Cntrl_OnOff Off_CF\nat 3 touch down 0 on Controls/DrivePanel/Gas\n", 1,
         R"(:2: "Controls/DrivePanel/Gas" is not on the screen (not active under an active canvas))"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The running index gives each case its own script directory.
        ScratchDir scratch("touch-bad-" + std::to_string(index++));
        const auto script = scratch / "bad.script";
        writeText(script, c.script);
        const GameRun run = drive("touch-bad-run", script.string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(script.string() + c.problem), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace outrigger::testing
