// The truck driven on the play scene through the headless runner: straight
// on, then steering, then the hand brake. Its printed numbers show that it
// moved, turned and stopped, and a second run prints the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

using Readings = ScenarioReadings;

// "(x, y, z)" -> one of its components.
float component(const Readings& readings, long frame, const std::string& target, int index) {
    // Index 0 is x and 1 is y; any other index gives z.
    const PrintedVec v = readings.vec(frame, target);
    return index == 0 ? v.x : index == 1 ? v.y : v.z;
}

// One run serves the suite, and the tests read different stretches of it: standing to frame 60,
// throttle to 361, steering to 481, then the brake to 721.
class TruckDriveScenario : public ::testing::Test {
protected:
    static GameRun drive(const std::string& name) {
        ScratchDir settings(name);
        // The last readings are taken at frame 721, so the run must not be shorter than that.
        return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/truck_drive.script"),
                        "--frames", "721", "--settings", (settings / "settings.db").string()});
    }
    static void SetUpTestSuite() {
        // The readings are parsed from this run's output, so it has to exist first.
        first_ = new GameRun(drive("truck-drive-1"));
        readings_ = new Readings(readingsOf(first_->out));
    }
    static void TearDownTestSuite() {
        delete first_;
        delete readings_;
    }
    static const Readings& r() { return *readings_; }

    static GameRun* first_;
    static Readings* readings_;
};

GameRun* TruckDriveScenario::first_ = nullptr;
Readings* TruckDriveScenario::readings_ = nullptr;

TEST_F(TruckDriveScenario, RunsCleanly) {
    EXPECT_EQ(first_->exitCode, 0) << first_->err << first_->out;
    EXPECT_EQ(first_->out.find("warning"), std::string::npos) << first_->out;
}

TEST_F(TruckDriveScenario, StandsStillOnItsWheelsBeforeItStarts) {
    EXPECT_LT(r().number(60, "Truck:Rigidbody.speed"), 0.05f);
    // A height near zero shows that the wheels carry the truck: it neither sank nor fell.
    EXPECT_NEAR(component(r(), 60, "Truck.position", 1), 0.0f, 0.1f);
}

TEST_F(TruckDriveScenario, FullThrottleDrivesItStraightOn) {
    // Checks frames 121, 181, 241, 301 and 361, each against the reading 60 frames earlier. The
    // first is compared with frame 60 and not 61.
    for (long frame = 121; frame <= 361; frame += 60)
        EXPECT_GT(r().number(frame, "Truck:Rigidbody.speed"),
                  r().number(frame == 121 ? 60 : frame - 60, "Truck:Rigidbody.speed") + 0.5f)
            << frame;
    // Along +z, hardly a sideways drift, heading unchanged.
    EXPECT_GT(component(r(), 361, "Truck.position", 2), 15.0f);
    // Sideways drift is measured from the standing position, not from x = 0.
    EXPECT_NEAR(component(r(), 361, "Truck.position", 0), component(r(), 60, "Truck.position", 0), 0.3f);
    const float heading = component(r(), 361, "Truck.eulerAngles", 1);
    // A slight turn to the left reads just under 360, so both ends of the range are accepted.
    EXPECT_TRUE(heading < 2.0f || heading > 358.0f) << heading;
    // The rear wheels roll with the ground: rpm = speed / (2 pi r) * 60 at r = 0.5.
    const float speed = r().number(361, "Truck:Rigidbody.speed");
    // At 10 m/s the circumference of about 3.14 m gives roughly 191 rpm. The 10% tolerance leaves
    // room for some slip, but not for spinning or locked wheels.
    const float rolling = speed / (2.0f * 3.14159265f * 0.5f) * 60.0f;
    EXPECT_NEAR(r().number(361, "Truck/WheelColliders/BL:WheelCollider.rpm"), rolling, rolling * 0.1f);
}

TEST_F(TruckDriveScenario, SteeringTurnsItRight) {
    const float heading = component(r(), 481, "Truck.eulerAngles", 1);
    EXPECT_GT(heading, 30.0f);
    EXPECT_LT(heading, 330.0f);
    // The heading range alone would also take a left turn of 40 degrees, which reads 320. The
    // growth in x settles that it went right.
    EXPECT_GT(component(r(), 481, "Truck.position", 0), component(r(), 361, "Truck.position", 0) + 1.0f);
}

TEST_F(TruckDriveScenario, TheHandBrakeStopsItAndHoldsItStill) {
    // First it must be slowing 60 frames after the steering check, then at rest by 721.
    EXPECT_LT(r().number(541, "Truck:Rigidbody.speed"), r().number(481, "Truck:Rigidbody.speed"));
    EXPECT_LT(r().number(721, "Truck:Rigidbody.speed"), 0.02f);
    // The rear wheels must stand as well, since a body at rest does not prove that they stopped
    // turning.
    EXPECT_NEAR(r().number(721, "Truck/WheelColliders/BL:WheelCollider.rpm"), 0.0f, 0.5f);
    EXPECT_NEAR(r().number(721, "Truck/WheelColliders/BR:WheelCollider.rpm"), 0.0f, 0.5f);
    EXPECT_EQ(r().at(721, "Truck/WheelColliders/BR:WheelCollider.brakeTorque"), "6000");
}

TEST_F(TruckDriveScenario, TwoRunsPrintTheSameBytes) {
    const GameRun second = drive("truck-drive-2");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, first_->out);
}

}  // namespace
}  // namespace outrigger::testing
