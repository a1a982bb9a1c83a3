// The power hub on the play scene, through the headless runner: the level
// starts with the carrier's engine, the truck's button does nothing while it
// runs; the carrier is stopped and the truck started, driven with its lights
// and indicators on and stopped; the carrier started again and crane
// operation switched on and off. Then a finger and the mouse turn and size the
// orbit camera. The sounds are those the headless audio twin recorded; a
// second run prints the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

using Readings = ScenarioReadings;
const std::string kHub = "PowerHub:ONOFFTruckCrane.";
const std::string kOrbit = "Main Camera:CameraOrbitCar.";

class PowerHubScenario : public ::testing::Test {
protected:
    static GameRun run(const std::string& name) {
        ScratchDir settings(name);
        return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/power_hub.script"),
                        "--settings", (settings / "settings.db").string()});
    }
    static void SetUpTestSuite() {
        first_ = new GameRun(run("power-hub-1"));
        readings_ = new Readings(readingsOf(first_->out));
    }
    static void TearDownTestSuite() {
        delete first_;
        delete readings_;
    }
    static const Readings& r() { return *readings_; }
    // The audio record printed at a frame: its lines in order, those of the vehicles' sound layers
    // (which play over the game's own sources) apart from the others.
    static std::vector<std::string> audioAt(long frame, bool layers = false) {
        std::vector<std::string> lines;
        for (const OutputLine& line : r().logs)
            if (line.frame == frame && line.text.rfind("audio frame ", 0) == 0 && isLayerLine(line.text) == layers)
                lines.push_back(line.text);
        return lines;
    }
    static bool isLayerLine(const std::string& text) {
        for (const char* layer : {"/EngineLoad \"", "/Tyres/", "/Beeper \"", "/CraneMotors/", "/Thump \""})
            if (text.find(layer) != std::string::npos) return true;
        return false;
    }

    static GameRun* first_;
    static Readings* readings_;
};

GameRun* PowerHubScenario::first_ = nullptr;
Readings* PowerHubScenario::readings_ = nullptr;

const std::string kTruckLamp = "Controls/DrivePanel/TruckLamp:UiImage.color";
const std::string kCarrierLamp = "Controls/DrivePanel/CarrierLamp:UiImage.color";
const std::string kLampLit = "[92, 214, 92, 255]";
const std::string kLampDark = "[40, 44, 48, 255]";

TEST_F(PowerHubScenario, RunsCleanly) {
    EXPECT_EQ(first_->exitCode, 0) << first_->err << first_->out;
    EXPECT_EQ(first_->out.find("warning"), std::string::npos) << first_->out;
    ASSERT_FALSE(r().logs.empty());
    EXPECT_EQ(r().logs.front().text, "info: scene \"MyGame\" loaded");
}

TEST_F(PowerHubScenario, TheLevelStartsWithTheCarriersEngineAndTheOrbitCameraOnIt) {
    EXPECT_EQ(r().at(2, kHub + "startEngineIE_Sound_Crane"), "true");
    EXPECT_EQ(r().at(2, kHub + "startEngineIE_Sound_Truck"), "false");
    EXPECT_EQ(r().at(2, "Crane:CarControllerCrane.keyHorn_Bool"), "true");
    EXPECT_EQ(r().at(2, kOrbit + "cameraCraneTruck"), "false");
    EXPECT_EQ(r().at(2, "$cursor.lockState"), "Locked");
    // The start buttons' lamps: the carrier's lit, the truck's dark.
    EXPECT_EQ(r().at(2, kCarrierLamp), kLampLit);
    EXPECT_EQ(r().at(2, kTruckLamp), kLampDark);
    // Behind the carrier (at z 0), to its right and above it.
    const PrintedVec eye = r().vec(2, "Main Camera.position");
    EXPECT_GT(eye.x, 6.0f);
    EXPECT_GT(eye.y, 5.0f);
    EXPECT_LT(eye.z, -10.0f);
    // The starter in frame 1, the running engine 30 frames (0.5 s) later; the truck's button played nothing.
    EXPECT_EQ(r().at(31, "Crane:AudioSource.playing"), "false");
    EXPECT_EQ(r().at(32, "Crane:AudioSource.playing"), "true");
    EXPECT_EQ(r().at(41, kHub + "startEngineIE_Sound_Truck"), "false");
    EXPECT_EQ(audioAt(41),
              (std::vector<std::string>{"audio frame 1: one-shot Main Camera \"starter\" volume 1 pitch 1",
                                        "audio frame 31: play Crane \"engine\" volume 0.8 pitch 0.89123744 loop"}));
}

TEST_F(PowerHubScenario, TheTruckStartsOnceTheCarrierIsStoppedAndTheCameraFollowsIt) {
    EXPECT_EQ(r().at(61, kHub + "startEngineIE_Sound_Crane"), "false");
    EXPECT_EQ(r().at(61, "Crane:AudioSource.playing"), "false");
    EXPECT_EQ(r().at(61, "Crane:CarControllerCrane.keyHorn_Bool"), "false");
    EXPECT_EQ(r().at(71, kHub + "startEngineIE_Sound_Truck"), "true");
    EXPECT_EQ(r().at(71, "Truck:CarControllerTruck.keyHorn_Bool"), "true");
    EXPECT_EQ(r().at(61, kCarrierLamp), kLampDark);
    EXPECT_EQ(r().at(71, kTruckLamp), kLampLit);
    EXPECT_EQ(r().at(71, kOrbit + "cameraCraneTruck"), "true");
    EXPECT_EQ(r().at(100, "Truck:AudioSource.playing"), "true");
    // The camera moves with the truck as it drives 7 m on, by the same amount.
    const PrintedVec before = r().vec(100, "Truck.position"), after = r().vec(281, "Truck.position");
    EXPECT_GT(after.z - before.z, 5.0f);
    const PrintedVec eyeBefore = r().vec(100, "Main Camera.position"), eyeAfter = r().vec(281, "Main Camera.position");
    EXPECT_NEAR(eyeAfter.z - eyeBefore.z, after.z - before.z, 0.05f);
    EXPECT_LT(r().number(400, "Truck:Rigidbody.speed"), 0.05f);
}

TEST_F(PowerHubScenario, LightsAndIndicatorsOutlastTheEngineUntilTheirKeys) {
    EXPECT_EQ(r().at(102, "Truck/Headlights/HeadlightL:MeshRenderer.emission"), "true");
    EXPECT_EQ(r().at(102, kHub + "keyTurnIndicator_Bool"), "false");
    EXPECT_EQ(r().at(102, "Controls/DrivePanel/Indicators:UiImage.color"), "[255, 255, 255, 50]");  // dimmed while lit
    EXPECT_EQ(r().at(411, kHub + "startEngineIE_Sound_Truck"), "false");
    EXPECT_EQ(r().at(411, "Truck:AudioSource.playing"), "false");
    EXPECT_EQ(r().at(411, "Truck/Headlights/HeadlightL:MeshRenderer.emission"), "true");
    EXPECT_EQ(r().at(411, kHub + "keyTurnIndicator_Bool"), "false");
    EXPECT_EQ(r().at(421, kHub + "keyTurnIndicator_Bool"), "true");
    EXPECT_EQ(r().at(422, "Truck/Headlights/HeadlightL:MeshRenderer.emission"), "false");
}

TEST_F(PowerHubScenario, CraneOperationSwitchesOnAndOffWithTheReadoutsAtZero) {
    EXPECT_EQ(r().at(431, kOrbit + "cameraCraneTruck"), "false");
    for (const char* text : {"RotationText", "TelescopeText", "LuffingText"})
        EXPECT_EQ(r().at(470, std::string("Controls/CraneInfo/") + text + ":UiText.text"), "\"0\"") << text;
    const struct {
        long frame;
        const char *latch, *controls, *blocked, *pitch, *cranePanel, *drivePanel, *letter;
    } steps[] = {{471, "false", "true", "false", "0.75", "true", "false", "\"D\""},
                 {491, "true", "false", "true", "1", "false", "true", "\"P\""}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.frame);
        EXPECT_EQ(r().at(step.frame, kHub + "keyOnCrane_Bool"), step.latch);
        EXPECT_EQ(r().at(step.frame, "Crane:CraneController.onOffCrane_Bool"), step.controls);
        EXPECT_EQ(r().at(step.frame, "Crane:CarControllerCrane.blockCarController"), step.blocked);
        EXPECT_EQ(r().at(step.frame, "Crane:CarControllerCrane.minPitch"), step.pitch);
        EXPECT_EQ(r().at(step.frame, "Controls/CranePanel.active"), step.cranePanel);
        EXPECT_EQ(r().at(step.frame, "Controls/DrivePanel.active"), step.drivePanel);
        EXPECT_EQ(r().at(step.frame, "Controls/CraneInfo/StateText:UiText.text"), step.letter);
    }
}

TEST_F(PowerHubScenario, AFingerOnFreeScreenTurnsTheOrbitCameraAndTheWheelAndAPinchSizeIt) {
    EXPECT_EQ(r().at(500, kOrbit + "x"), "-30");
    EXPECT_EQ(r().at(500, kOrbit + "y"), "18");
    EXPECT_EQ(r().at(500, kOrbit + "distance"), "18");
    // 60 pixels right and 40 up: "Mouse X" 6, turned 6 x 250 x 0.02 degrees; the pitch down 4 x 120 x 0.02.
    EXPECT_EQ(r().at(502, "$input.axis.Mouse X"), "6");
    EXPECT_FLOAT_EQ(r().number(502, kOrbit + "x"), 0.0f);
    EXPECT_NEAR(r().number(502, kOrbit + "y"), 8.4f, 1e-4f);
    EXPECT_EQ(r().at(511, "$input.axis.Mouse ScrollWheel"), "0.1");
    EXPECT_EQ(r().at(511, kOrbit + "distance"), "17");
    EXPECT_GT(r().number(522, "$input.axis.Mouse ScrollWheel"), 0.0f);  // fingers spread
    EXPECT_EQ(r().at(522, kOrbit + "distance"), "16");
    // Yaw 0, pitch 8.4: straight behind the carrier's pivot (0.2 m ahead of the carrier's origin), 16 m
    // out, raised by YPos.
    const PrintedVec eye = r().vec(530, "Main Camera.position"), carrier = r().vec(530, "Crane.position");
    EXPECT_NEAR(eye.x, carrier.x, 0.01f);
    const float pitch = 8.4f * 3.14159265f / 180.0f;
    EXPECT_NEAR(carrier.z + 0.2f - eye.z, 16.0f * std::cos(pitch) - 1.5f * std::sin(pitch), 0.1f);
}

TEST_F(PowerHubScenario, TheSoundsAreTheStartersRunningEnginesStopsAndTicking) {
    EXPECT_EQ(audioAt(530),
              (std::vector<std::string>{"audio frame 1: one-shot Main Camera \"starter\" volume 1 pitch 1",
                                        "audio frame 31: play Crane \"engine\" volume 0.8 pitch 0.89123744 loop",
                                        "audio frame 59: stop Crane \"engine\"",
                                        "audio frame 59: one-shot Main Camera \"engine_stop\" volume 1 pitch 1",
                                        "audio frame 69: one-shot Main Camera \"starter\" volume 1 pitch 1",
                                        "audio frame 99: play Truck \"engine\" volume 0.8 pitch 0.89357686 loop",
                                        "audio frame 101: play Main Camera \"indicator\" volume 1 pitch 1 loop",
                                        "audio frame 409: stop Truck \"engine\"",
                                        "audio frame 409: one-shot Main Camera \"engine_stop\" volume 1 pitch 1",
                                        "audio frame 420: stop Main Camera \"indicator\"",
                                        "audio frame 429: one-shot Main Camera \"starter\" volume 1 pitch 1",
                                        "audio frame 459: play Crane \"engine\" volume 0.8 pitch 0.8210107 loop"}));
}

// Over them, the layers: each engine's load layer starts and stops with its engine (its volume
// follows the load); the truck's tyres roll from walking pace until it has stopped, and squeal only
// while the coasting brake drags the rear wheels to a stop; each starts from silence. The carrier,
// standing, plays no tyres.
TEST_F(PowerHubScenario, TheLayersFollowTheEnginesTheTyresAndTheBrake) {
    EXPECT_EQ(audioAt(530, true),
              (std::vector<std::string>{
                  "audio frame 31: play Crane/EngineLoad \"engine\" volume 0 pitch 0.89123744 loop",
                  "audio frame 60: stop Crane/EngineLoad \"engine\"",
                  "audio frame 99: play Truck/EngineLoad \"engine\" volume 0 pitch 0.89357686 loop",
                  "audio frame 111: play Truck/Tyres/Rolling \"tyre\" volume 0 pitch 0.7009588 loop",
                  "audio frame 294: play Truck/Tyres/Skid \"skid\" volume 0 pitch 1 loop",
                  "audio frame 334: stop Truck/Tyres/Skid \"skid\"",
                  "audio frame 345: stop Truck/Tyres/Rolling \"tyre\"",
                  "audio frame 410: stop Truck/EngineLoad \"engine\"",
                  "audio frame 459: play Crane/EngineLoad \"engine\" volume 0 pitch 0.8210107 loop"}));
}

TEST_F(PowerHubScenario, TwoRunsPrintTheSameBytes) {
    const GameRun second = run("power-hub-2");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, first_->out);
}

}  // namespace
}  // namespace outrigger::testing
