// The trailer on the play scene through the headless runner: the truck
// reverses under its kingpin until the hint shows, couples it, tows it 30 m
// forward and leaves it standing on its legs. A second run prints the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

using Readings = ScenarioReadings;

// The script is played once for the suite and the tests only read its output, so they can run in
// any order. Only the last test plays it again.
class TrailerCouplingScenario : public ::testing::Test {
protected:
    static GameRun drive(const std::string& name) {
        ScratchDir settings(name);
        return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/trailer_coupling.script"),
                        "--frames", "1530", "--settings", (settings / "settings.db").string()});
    }
    // gtest calls this once before the suite's first test. The readings are parsed from the run's
    // output, so the run has to come first.
    static void SetUpTestSuite() {
        first_ = new GameRun(drive("trailer-coupling-1"));
        readings_ = new Readings(readingsOf(first_->out));
    }
    static void TearDownTestSuite() {
        delete first_;
        delete readings_;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, as the pointer is null before.
    static const Readings& r() { return *readings_; }
    // This is the distance the Trailer component itself reports, not one worked out here from the
    // two coupling points.
    static float gap(long frame) { return r().number(frame, "Trailer:Trailer.dist"); }

    static GameRun* first_;
    static Readings* readings_;
};

GameRun* TrailerCouplingScenario::first_ = nullptr;
Readings* TrailerCouplingScenario::readings_ = nullptr;

TEST_F(TrailerCouplingScenario, RunsCleanly) {
    EXPECT_EQ(first_->exitCode, 0) << first_->err << first_->out;
    EXPECT_EQ(first_->out.find("warning"), std::string::npos) << first_->out;
}

TEST_F(TrailerCouplingScenario, StandsOnItsLegsBehindTheTruckWithItsKingpinAboveTheFifthWheel) {
    const PrintedVec kingpin = r().vec(100, "Trailer/CouplingPoint.position");
    const PrintedVec plate = r().vec(100, "Truck/CouplingPoint.position");
    EXPECT_NEAR(kingpin.x, plate.x, 0.01f);
    // The plate is 3 m further along +z than the kingpin, so the truck has to reverse to reach it.
    EXPECT_NEAR(plate.z - kingpin.z, 3.0f, 0.05f);
    // High enough for the plate to slide under it, low enough to couple.
    EXPECT_GT(kingpin.y - plate.y, 0.01f);
    EXPECT_LT(kingpin.y - plate.y, 0.06f);
    EXPECT_EQ(r().at(100, "Trailer:Trailer.onKey"), "false");
    // The flag reads "true" while uncoupled: it turns "false" after the coupling at frame 403 and
    // "true" again at 1223.
    EXPECT_EQ(r().at(112, "Trailer:Trailer.key_joinTrailer_Bool"), "true");  // too far to couple
}

TEST_F(TrailerCouplingScenario, ReversingUnderTheKingpinShowsTheHintAndTheKeyCouples) {
    // Frame 400 is the last reading before the coupling: close enough, hint showing, truck at
    // rest.
    EXPECT_LT(gap(400), 0.1f);
    EXPECT_EQ(r().at(400, "Trailer:Trailer.onKey"), "true");
    EXPECT_LT(r().number(400, "Truck:Rigidbody.speed"), 0.05f);
    EXPECT_EQ(r().at(403, "Trailer:Trailer.key_joinTrailer_Bool"), "false");
    EXPECT_EQ(r().at(403, "Trailer:Trailer.onKey"), "false");
    // Readings are compared as printed text, so this needs exactly "0.01". The wheel's motorTorque
    // shows the same number while towing, and both go back to "0" after the uncoupling.
    EXPECT_EQ(r().at(403, "Trailer:Trailer.motorTrailer"), "0.01");
    // The legs' height is 0.35 when coupled and -0.025 when standing, a travel of 0.375.
    EXPECT_EQ(r().at(403, "Trailer/StandLegs.localPosition"), "(0, 0.35, 0.8)");
    // The trailer's front comes down onto the plate and rides on it.
    const PrintedVec kingpin = r().vec(450, "Trailer/CouplingPoint.position");
    const PrintedVec plate = r().vec(450, "Truck/CouplingPoint.position");
    // The kingpin stood 0.01 to 0.06 above the plate at frame 100. By frame 450 the joint has had
    // 47 frames since the last check to pull the two together.
    EXPECT_NEAR(kingpin.y, plate.y, 0.03f);
}

TEST_F(TrailerCouplingScenario, TheTrailerFollowsTheTruckThirtyMetresOnItsFifthWheel) {
    // These frames spread over the tow up to 1220, just before the uncoupling, so a joint that
    // lets go for good on the way shows up as a gap.
    for (const long frame : {600L, 750L, 900L, 1120L, 1220L}) EXPECT_LT(gap(frame), 0.05f) << frame;
    EXPECT_NEAR(r().number(750, "Trailer:Rigidbody.speed"), r().number(750, "Truck:Rigidbody.speed"), 0.05f);
    const PrintedVec start = r().vec(100, "Trailer.position");
    const PrintedVec towed = r().vec(1220, "Trailer.position");
    // Start and end are the trailer's own positions, so the range measures how far it was towed,
    // not how far the truck drove.
    EXPECT_GT(towed.z - start.z, 29.0f);
    EXPECT_LT(towed.z - start.z, 34.0f);
    EXPECT_NEAR(towed.x, start.x, 0.1f);
    const PrintedVec heading = r().vec(1220, "Trailer.eulerAngles");
    // Angles wrap at 360: a heading half a degree to the left reads 359.5, so both ends of the
    // range count as straight.
    EXPECT_TRUE(heading.y < 1.0f || heading.y > 359.0f) << heading.y;
    EXPECT_EQ(r().at(1220, "Trailer/WheelColliders/L1:WheelCollider.motorTorque"), "0.01");
    EXPECT_LT(r().number(1220, "Truck:Rigidbody.speed"), 0.05f);
}

TEST_F(TrailerCouplingScenario, UncouplingLowersTheLegsAndTheTruckDrivesAwayFromIt) {
    EXPECT_EQ(r().at(1223, "Trailer:Trailer.key_joinTrailer_Bool"), "true");
    EXPECT_EQ(r().at(1223, "Trailer:Trailer.motorTrailer"), "0");
    EXPECT_EQ(r().at(1223, "Trailer/StandLegs.localPosition"), "(0, -0.025, 0.8)");
    const PrintedVec towed = r().vec(1220, "Trailer.position");
    const PrintedVec left = r().vec(1420, "Trailer.position");
    EXPECT_NEAR(left.z, towed.z, 0.05f);  // it stays where it was left
    EXPECT_LT(r().number(1420, "Trailer:Rigidbody.speed"), 0.05f);
    // Back up on its legs, level as it started.
    EXPECT_NEAR(r().vec(1420, "Trailer/CouplingPoint.position").y, r().vec(100, "Trailer/CouplingPoint.position").y,
                0.01f);
    // The gap shows that the truck left, while the unchanged z above shows that the trailer did
    // not follow.
    EXPECT_GT(gap(1420), 2.0f);
    EXPECT_EQ(r().at(1420, "Trailer/WheelColliders/L1:WheelCollider.motorTorque"), "0");
}

TEST_F(TrailerCouplingScenario, TheCouplingSoundPlaysAtTheCouplingAndAtTheUncouplingOnly) {
    // The lines are collected in log order and compared as a whole list, so an extra, missing or
    // late sound fails the test.
    std::vector<std::string> coupling;
    for (const OutputLine& line : r().logs)
        if (line.text.find("\"coupling\"") != std::string::npos) coupling.push_back(line.text);
    EXPECT_EQ(coupling, (std::vector<std::string>{"audio frame 401: one-shot Trailer \"coupling\" volume 1 pitch 1",
                                                  "audio frame 1221: one-shot Trailer \"coupling\" volume 1 pitch 1"}));
}

TEST_F(TrailerCouplingScenario, ThenTheCarrierTakesOverAndItsCraneSwitchesOnAndOff) {
    // The switch from truck to carrier has happened by frame 1500, but the crane itself is still
    // off.
    EXPECT_EQ(r().at(1500, "PowerHub:ONOFFTruckCrane.startTruck_Bool"), "true");
    EXPECT_EQ(r().at(1500, "PowerHub:ONOFFTruckCrane.startCrane_Bool"), "false");
    for (const char* readout : {"RotationText", "TelescopeText", "LuffingText"})
        EXPECT_EQ(r().at(1500, std::string("Controls/CraneInfo/") + readout + ":UiText.text"), "\"0\"") << readout;
    // The four states are kept as printed text, because at() returns text.
    struct Step {
        long frame;
        const char *operating, *blocked, *cranePanel, *drivePanel;
    };
    // All four states flip between the two steps: at 1503 the crane operates with its own panel
    // shown, and at 1523 the drive panel is back.
    for (const Step& step :
         {Step{1503, "true", "false", "true", "false"}, Step{1523, "false", "true", "false", "true"}}) {
        SCOPED_TRACE(step.frame);
        EXPECT_EQ(r().at(step.frame, "Crane:CraneController.onOffCrane_Bool"), step.operating);
        EXPECT_EQ(r().at(step.frame, "Crane:CarControllerCrane.blockCarController"), step.blocked);
        EXPECT_EQ(r().at(step.frame, "Controls/CranePanel.active"), step.cranePanel);
        EXPECT_EQ(r().at(step.frame, "Controls/DrivePanel.active"), step.drivePanel);
    }
    // The truck's stop and the carrier's start, heard on the orbit camera (a call runs before its frame,
    // so the audio log, counting frames run, gives the one before).
    std::vector<std::string> hub;
    // The prefix "audio frame 14" matches frames 14, 140 to 149 and 1400 to 1499. The run has 1530
    // frames, so this narrows the camera's sounds to the time of the switch without naming exact
    // frames.
    for (const OutputLine& line : r().logs)
        if (line.text.find("one-shot Main Camera") != std::string::npos && line.text.find("audio frame 14") == 0)
            hub.push_back(line.text);
    // The order matters too: the stop at 1429 comes before the starter at 1431.
    EXPECT_EQ(hub, (std::vector<std::string>{"audio frame 1429: one-shot Main Camera \"engine_stop\" volume 1 pitch 1",
                                             "audio frame 1431: one-shot Main Camera \"starter\" volume 1 pitch 1"}));
}

TEST_F(TrailerCouplingScenario, TwoRunsPrintTheSameBytes) {
    const GameRun second = drive("trailer-coupling-2");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, first_->out);
}

}  // namespace
}  // namespace outrigger::testing
