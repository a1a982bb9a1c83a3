// The pause panel's touch comfort choices: steering cycles through the wheel,
// the buttons and, only where the device has an accelerometer, tilt; the
// control size cycles small, normal, large and scales every group it is given.
#include "controls/touch_comfort.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/controls/control_test_world.hpp"

namespace outrigger::testing {
namespace {

using Steering = TouchComfort::Steering;

// Covers all six pairs of current choice and device ability. Tilt without an accelerometer is a
// real case, not a filler: the choice can outlast the sensor, and it must then lead back to the
// wheel.
TEST(TouchComfortChoice, SteeringCyclesThroughTiltOnlyWhereTheDeviceCanBeTilted) {
    struct Case {
        Steering from;
        bool canTilt;
        Steering to;
    };
    const Case cases[] = {
        {Steering::Wheel, false, Steering::Buttons}, {Steering::Buttons, false, Steering::Wheel},
        {Steering::Tilt, false, Steering::Wheel},    {Steering::Wheel, true, Steering::Buttons},
        {Steering::Buttons, true, Steering::Tilt},   {Steering::Tilt, true, Steering::Wheel},
    };
    // The enum is scoped and does not convert to a number by itself, hence the cast for the
    // failure message.
    for (const Case& c : cases)
        EXPECT_EQ(TouchComfort::nextSteering(c.from, c.canTilt), c.to)
            << static_cast<int>(c.from) << (c.canTilt ? " with" : " without") << " an accelerometer";
}

// The choices are static and outlive both scene and component, so the fixture clears them around
// each test while enterScene() keeps them.
class TouchComfortTest : public ::testing::Test {
protected:
    // The choice is forgotten before the scene is entered, because the component applies the
    // remembered choice as the scene starts.
    void SetUp() override {
        TouchComfort::forgetChoice();
        enterScene();
    }
    // The scene again, as a retry or the next level brings it.
    void enterScene() {
        // The starting values are picked to show what gets overwritten: CranePanel begins at scale
        // 3, which matches none of the three sizes. The two scaledControls entries also cover both
        // forms of reference, with and without the component type.
        ASSERT_EQ(world_.enterText(R"({"objects": [
            {"name": "Wheel"}, {"name": "Buttons", "active": false}, {"name": "Tilt", "active": false},
            {"name": "SteeringText", "components": [{"type": "UiText"}]},
            {"name": "SizeText", "components": [{"type": "UiText"}]},
            {"name": "DrivePanel", "components": [{"type": "UiCornerScale"}]},
            {"name": "CranePanel", "components": [{"type": "UiCornerScale", "fields": {"scale": 3}}]},
            {"name": "Comfort", "components": [{"type": "TouchComfort", "fields": {
                "wheel": "Wheel", "steerButtons": "Buttons", "tilt": "Tilt", "steeringText": "SteeringText",
                "controlSizeText": "SizeText", "scaledControls": ["DrivePanel:UiCornerScale", "CranePanel"],
                "smallScale": 0.8, "largeScale": 1.3}}]}]})"),
                  "");
        // One frame lets the component apply its choices, so the texts and scales are set before a
        // test reads them.
        world_.frame();
        // Looked up after each entry, since the earlier component went with the scene that was
        // replaced.
        comfort_ = world_.componentAt<TouchComfort>("Comfort");
        ASSERT_NE(comfort_, nullptr);
    }
    // Leaves no choice behind for other tests in the same process.
    void TearDown() override { TouchComfort::forgetChoice(); }
    HeadlessPlatform& platform() { return world_.host.headlessPlatform(); }
    // Which of the three steering objects are shown, and what the button says.
    std::string shown() {
        // Names of visible objects are joined with a plus sign, so two shown at once would read
        // "Wheel+Buttons" and fail the comparison. One string thus checks both visibility and
        // label.
        std::string which;
        for (const char* name : {"Wheel", "Buttons", "Tilt"})
            if (world_.world.findPath(name)->activeSelf()) which += std::string(which.empty() ? "" : "+") + name;
        return which + " / " + world_.componentAt<UiText>("SteeringText")->text;
    }
    // std::to_string writes six decimals, so 1.3 becomes "1.300000" and is cut to "1.30". Four
    // characters give two decimals only while the scale stays below 10.
    std::string sized() {
        return std::to_string(world_.componentAt<UiCornerScale>("DrivePanel")->scale).substr(0, 4) + " " +
               std::to_string(world_.componentAt<UiCornerScale>("CranePanel")->scale).substr(0, 4) + " / " +
               world_.componentAt<UiText>("SizeText")->text;
    }

    ControlTestWorld world_;
    TouchComfort* comfort_ = nullptr;
};

TEST_F(TouchComfortTest, WithoutAnAccelerometerTheWheelAndTheButtonsTakeTurns) {
    EXPECT_EQ(shown(), "Wheel / STEERING: WHEEL");
    comfort_->NextSteering();
    EXPECT_EQ(shown(), "Buttons / STEERING: BUTTONS");
    comfort_->NextSteering();
    EXPECT_EQ(shown(), "Wheel / STEERING: WHEEL");
}

TEST_F(TouchComfortTest, WithAnAccelerometerTiltComesAfterTheButtonsAndHidesBoth) {
    // Set after the scene has started: the cycle must take up the sensor without a new scene.
    platform().setAccelerometer(true);
    comfort_->NextSteering();
    comfort_->NextSteering();
    EXPECT_EQ(shown(), "Tilt / STEERING: TILT");
    EXPECT_EQ(TouchComfort::chosenSteering(), Steering::Tilt);
    comfort_->NextSteering();
    EXPECT_EQ(shown(), "Wheel / STEERING: WHEEL");
    // Chosen, then the accelerometer is gone: the wheel again, not a car that cannot steer.
    comfort_->NextSteering();
    // Two steps from the wheel reach tilt again, which sets up the loss of the sensor.
    comfort_->NextSteering();
    platform().setAccelerometer(false);
    // No button is pressed here; the frame alone must bring the wheel back.
    world_.frame();
    EXPECT_EQ(shown(), "Wheel / STEERING: WHEEL");
}

// The cycle starts at normal, so the first step is large, then small, then normal again. Scales
// are set, not multiplied: CranePanel goes from 3 to 1.00 and then to 1.30, never 3.90.
TEST_F(TouchComfortTest, TheControlSizeCyclesAndScalesEveryGroupAlike) {
    EXPECT_EQ(sized(), "1.00 1.00 / CONTROLS: NORMAL") << "a run starts at normal size, whatever the scene held";
    comfort_->NextControlSize();
    EXPECT_EQ(sized(), "1.30 1.30 / CONTROLS: LARGE");
    EXPECT_EQ(TouchComfort::chosenControlSize(), TouchComfort::ControlSize::Large);
    comfort_->NextControlSize();
    EXPECT_EQ(sized(), "0.80 0.80 / CONTROLS: SMALL");
    comfort_->NextControlSize();
    EXPECT_EQ(sized(), "1.00 1.00 / CONTROLS: NORMAL");
    EXPECT_EQ(shown(), "Wheel / STEERING: WHEEL") << "the size leaves the steering alone";
}

TEST_F(TouchComfortTest, BothChoicesLastIntoTheNextSceneOfTheRun) {
    platform().setAccelerometer(true);
    comfort_->NextSteering();
    comfort_->NextSteering();
    comfort_->NextControlSize();
    // The new scene starts with the wheel shown and CranePanel at scale 3, so tilt and 1.30 can
    // only come from the remembered choices.
    enterScene();
    EXPECT_EQ(shown(), "Tilt / STEERING: TILT");
    EXPECT_EQ(sized(), "1.30 1.30 / CONTROLS: LARGE");
}

}  // namespace
}  // namespace outrigger::testing
