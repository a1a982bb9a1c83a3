// The power hub: which engine runs and what starting and stopping one does
// (and does not) touch, the start routine's two sounds, crane operation's
// switch and its guards, the cabin view's guard, the headlights' and the
// indicators' latches and the blink phase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/vehicles/hub_test_world.hpp"
#include "vehicles/drive_handover.hpp"

namespace outrigger::testing {
namespace {

using Kind = AudioEvent::Kind;

TEST_F(HubTest, StartsTheCarrierAsTheLevelBegins) {
    frame();
    EXPECT_TRUE(hub->craneRunning());
    EXPECT_FALSE(hub->craneStartsNext());
    EXPECT_FALSE(hub->craneOff());
    EXPECT_FALSE(hub->truckRunning());
    EXPECT_TRUE(hub->startTruck_Bool);
    EXPECT_TRUE(crane->enabled());
    EXPECT_FALSE(truck->enabled());
    EXPECT_TRUE(crane->keyHorn_Bool);
    EXPECT_FALSE(orbit->cameraCraneTruck);
    EXPECT_TRUE(hub->indicatorsAllowed());
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(game.componentAt<UiImage>("Panel/I4")->enabled());  // the crane icon
    EXPECT_FALSE(plateOn());
    // The rest as constructed: crane operation off, orbit view, lights and indicators off.
    EXPECT_TRUE(hub->craneOperationOff());
    EXPECT_TRUE(hub->orbitCameraActive());
    EXPECT_TRUE(hub->headlightsOff());
    EXPECT_TRUE(hub->indicatorsOff());
    EXPECT_TRUE(hub->blinkLightsNext());
    EXPECT_FALSE(controller->onOffCrane_Bool);
}

TEST_F(HubTest, TheStarterSoundsAtOnceAndTheRunningSoundHalfASecondLater) {
    frame();  // the hub starts the carrier at 0.02 s
    EXPECT_EQ(played(Kind::OneShot, "starter"), 1);
    EXPECT_EQ(game.audio.history().back().source, "Main Camera");
    EXPECT_TRUE(hub->startRoutinePending());
    frames(24);  // 0.5 s: not yet
    EXPECT_FALSE(engineOf("Crane").isPlaying());
    frame();
    EXPECT_TRUE(engineOf("Crane").isPlaying());
    EXPECT_FALSE(engineOf("Truck").isPlaying());
    EXPECT_FALSE(hub->startRoutinePending());
    EXPECT_EQ(played(Kind::OneShot, "starter"), 1);
}

// From the carrier running, a list of start-button presses and where they lead.
struct PowerCase {
    const char* name;
    std::vector<const char*> presses;  // "truck" or "crane"
    bool truckRuns, craneRuns;
    int starters, stops;  // played by the presses (and their routines, run out)
};

class HubPower : public HubTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(HubPower, AtMostOneEngineRunsAndABlockedStartPlaysNothing) {
    const PowerCase& c = GetParam();
    frames(30);  // started and running
    const std::size_t before = heard();
    for (const char* press : c.presses) {
        if (std::string(press) == "truck")
            hub->StartTruck();
        else
            hub->StartCrane();
        frames(30);
    }
    EXPECT_EQ(hub->truckRunning(), c.truckRuns);
    EXPECT_EQ(hub->craneRunning(), c.craneRuns);
    EXPECT_EQ(hub->startTruck_Bool, !c.truckRuns);
    EXPECT_EQ(hub->truckOff(), !c.truckRuns);
    EXPECT_EQ(hub->craneStartsNext(), !c.craneRuns);
    EXPECT_EQ(hub->craneOff(), !c.craneRuns);
    EXPECT_EQ(truck->enabled(), c.truckRuns);
    EXPECT_EQ(crane->enabled(), c.craneRuns);
    EXPECT_EQ(truck->keyHorn_Bool, c.truckRuns);
    EXPECT_EQ(crane->keyHorn_Bool, c.craneRuns);
    EXPECT_EQ(engineOf("Truck").isPlaying(), c.truckRuns);
    EXPECT_EQ(engineOf("Crane").isPlaying(), c.craneRuns);
    EXPECT_EQ(plateOn(), c.truckRuns);
    EXPECT_EQ(hub->indicatorsAllowed(), c.truckRuns || c.craneRuns);
    EXPECT_EQ(panelShown(), c.craneRuns);
    EXPECT_EQ(played(Kind::OneShot, "starter", before), c.starters);
    EXPECT_EQ(played(Kind::OneShot, "engine_stop", before), c.stops);
    // The orbit rig follows the engine started last.
    if (c.truckRuns || c.craneRuns) {
        EXPECT_EQ(orbit->cameraCraneTruck, c.truckRuns);
    }
}

const PowerCase kPowerCases[] = {
    {"TruckWhileTheCarrierRuns", {"truck"}, false, true, 0, 0},
    {"CarrierStops", {"crane"}, false, false, 0, 1},
    {"TruckStarts", {"crane", "truck"}, true, false, 1, 1},
    {"CarrierWhileTheTruckRuns", {"crane", "truck", "crane"}, true, false, 1, 1},
    {"TruckStops", {"crane", "truck", "truck"}, false, false, 1, 2},
    {"CarrierAgain", {"crane", "truck", "truck", "crane"}, false, true, 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Presses, HubPower, ::testing::ValuesIn(kPowerCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HubTest, TheRunningSoundGoesToTheEngineThatRunsWhenTheWaitEnds) {
    frames(30);
    hub->StartCrane();
    frame();
    hub->StartTruck();  // a start routine waits for 0.5 s
    frames(10);
    hub->StartTruck();  // stopped again within the wait
    frames(5);
    hub->StartCrane();  // its own routine plays its starter and waits too
    const std::size_t before = heard();
    frames(11);  // the truck's routine ends: it reads the flags now
    EXPECT_FALSE(engineOf("Truck").isPlaying());
    EXPECT_TRUE(engineOf("Crane").isPlaying());
    EXPECT_EQ(played(Kind::Play, "engine", before), 1);
}

TEST_F(HubTest, StoppingTheCarrierClearsOnlyTheCraneControlsAndShowsNothingElse) {
    frames(30);
    press(kHeadlightsKey);
    press(kIndicatorKey);
    hub->checkOoOffCraneTruck = true;
    press(kCraneKey);
    ASSERT_FALSE(hub->craneOperationOff());
    ASSERT_TRUE(controller->onOffCrane_Bool);
    const std::string letter = game.componentAt<UiText>("Panel/T3")->text;

    hub->StartCrane();
    frame();
    EXPECT_FALSE(controller->onOffCrane_Bool);
    EXPECT_FALSE(engineOf("Crane").isPlaying());
    // Kept: the operation latch, the carrier's block and idle pitch, the letter, the panels, the lights.
    EXPECT_FALSE(hub->craneOperationOff());
    EXPECT_FALSE(crane->blockCarController);
    EXPECT_FLOAT_EQ(crane->minPitch, 0.75f);
    EXPECT_EQ(game.componentAt<UiText>("Panel/T3")->text, letter);
    EXPECT_TRUE(operationPanelShown());
    EXPECT_FALSE(hub->headlightsOff());
    EXPECT_TRUE(lit("Crane/BeamL"));
    EXPECT_TRUE(glass("Crane"));
    // The indicators go on blinking with nothing to light, icon and ticking included.
    EXPECT_FALSE(hub->indicatorsOff());
    EXPECT_TRUE(cameraAudio().isPlaying());
    const Color32 icon = blinkIcon->color;
    frames(18);
    EXPECT_NE(blinkIcon->color, icon);
    for (int i = 0; i < 40; ++i, frame()) EXPECT_FALSE(lit("Crane/IndicatorL") || lit("Truck/IndicatorL"));
}

TEST_F(HubTest, StartingTheCarrierAgainSwitchesTheCraneControlsOnOnlyWithTheHookHanging) {
    frames(30);
    for (const bool stowed : {true, false}) {
        SCOPED_TRACE(stowed ? "stowed" : "hanging");
        hub->StartCrane();
        controller->onOffCrane_Bool = false;
        controller->onHook_Bool = stowed;
        hub->StartCrane();
        EXPECT_EQ(controller->onOffCrane_Bool, !stowed);
        hub->CheckONHook();  // the same rule, called on its own
        EXPECT_EQ(controller->onOffCrane_Bool, !stowed);
    }
}

// Crane operation's key, under each guard.
struct OperationCase {
    const char* name;
    std::function<void(HubTest&)> setUp;
    bool switches;
};

class HubOperation : public HubTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(HubOperation, SwitchesOnlyWhileTheCarrierRunsWithTheHookStowed) {
    frames(30);
    GetParam().setUp(*this);
    frame();
    press(kCraneKey);
    EXPECT_EQ(hub->craneOperationOff(), !GetParam().switches);
    EXPECT_EQ(controller->onOffCrane_Bool, GetParam().switches);
    EXPECT_EQ(operationPanelShown(), GetParam().switches);
    EXPECT_EQ(crane->blockCarController, !GetParam().switches);
    EXPECT_FLOAT_EQ(crane->minPitch, GetParam().switches ? 0.75f : 0.8f);
    EXPECT_EQ(game.componentAt<UiText>("Panel/T3")->text, GetParam().switches ? "D" : "P");
}

const OperationCase kOperationCases[] = {
    {"CarrierRunsHookStowed", [](HubTest&) {}, true},
    {"HookNotStowed", [](HubTest& test) { test.hub->checkOoOffCraneTruck = false; }, false},
    {"NoEngine", [](HubTest& test) { test.hub->StartCrane(); }, false},
    {"TruckRuns",
     [](HubTest& test) {
         test.hub->StartCrane();
         test.hub->StartTruck();
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Guards, HubOperation, ::testing::ValuesIn(kOperationCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HubTest, TheCraneKeySwitchesOperationOnAndOffAgain) {
    frames(30);
    press(kCraneKey);
    frame();
    press(kCraneKey);
    EXPECT_TRUE(hub->craneOperationOff());
    EXPECT_FALSE(controller->onOffCrane_Bool);
    EXPECT_TRUE(crane->blockCarController);
    EXPECT_FLOAT_EQ(crane->minPitch, 1.0f);  // not the scene's value any more
    EXPECT_FALSE(operationPanelShown());
    EXPECT_TRUE(world.findPath("DrivePanel")->activeSelf());
    EXPECT_EQ(game.componentAt<UiText>("Panel/T3")->text, "P");
}

TEST_F(HubTest, TheCabinViewCannotBeEnteredWhileTheTruckRunsButCanAlwaysBeLeft) {
    frames(30);
    press(kCameraKey);  // carrier running: in
    EXPECT_FALSE(hub->orbitCameraActive());
    EXPECT_FALSE(orbitCamera->enabled());
    EXPECT_TRUE(cabinCamera->enabled());
    hub->StartCrane();
    hub->StartTruck();  // the view stays where it is
    frame();
    EXPECT_TRUE(cabinCamera->enabled());
    press(kCameraKey);  // out, whatever runs
    EXPECT_TRUE(hub->orbitCameraActive());
    EXPECT_TRUE(orbitCamera->enabled());
    EXPECT_FALSE(cabinCamera->enabled());
    press(kCameraKey);  // the truck runs: not in
    EXPECT_TRUE(hub->orbitCameraActive());
    EXPECT_TRUE(orbitCamera->enabled());
    EXPECT_FALSE(cabinCamera->enabled());
    hub->StartTruck();
    frame();
    press(kCameraKey);  // no engine: in
    EXPECT_TRUE(cabinCamera->enabled());
}

TEST_F(HubTest, TheHeadlightsLightOnlyTheRunningVehicleAndGoOutOnTheNextPress) {
    frames(30);
    press(kHeadlightsKey);
    EXPECT_FALSE(hub->headlightsOff());
    EXPECT_TRUE(lit("Crane/BeamL") && lit("Crane/BeamR"));
    EXPECT_FALSE(lit("Crane/Beam3"));  // entries 0 and 1 only
    EXPECT_TRUE(glass("Crane"));
    EXPECT_FALSE(lit("Truck/BeamL") || lit("Truck/BeamR") || glass("Truck"));
    EXPECT_EQ(lightsIcon->color, ONOFFTruckCrane::kIconFull);
    // Starting and stopping engines leaves them as they are.
    hub->StartCrane();
    hub->StartTruck();
    frame();
    EXPECT_TRUE(lit("Crane/BeamL") && glass("Crane"));
    EXPECT_FALSE(lit("Truck/BeamL"));
    press(kHeadlightsKey);
    EXPECT_TRUE(hub->headlightsOff());
    for (const char* lamp : {"Crane/BeamL", "Crane/BeamR", "Truck/BeamL", "Truck/BeamR"}) EXPECT_FALSE(lit(lamp));
    EXPECT_FALSE(glass("Crane") || glass("Truck"));
    EXPECT_EQ(lightsIcon->color, ONOFFTruckCrane::kIconDimmed);
    press(kHeadlightsKey);  // the truck runs now
    EXPECT_TRUE(lit("Truck/BeamL") && lit("Truck/BeamR") && glass("Truck"));
    EXPECT_FALSE(lit("Crane/BeamL") || glass("Crane"));
}

TEST_F(HubTest, TheHeadlightsKeyWithNoEngineLightsNothingButFlipsTheLatch) {
    frames(30);
    hub->StartCrane();
    frame();
    lightsIcon->color = Color32{1, 2, 3, 4};
    press(kHeadlightsKey);
    EXPECT_FALSE(hub->headlightsOff());
    EXPECT_FALSE(lit("Crane/BeamL") || lit("Truck/BeamL") || glass("Crane") || glass("Truck"));
    EXPECT_EQ(lightsIcon->color, (Color32{1, 2, 3, 4}));
    press(kHeadlightsKey);  // HeadlightsOFF
    EXPECT_TRUE(hub->headlightsOff());
    EXPECT_EQ(lightsIcon->color, ONOFFTruckCrane::kIconDimmed);
}

TEST_F(HubTest, TheIndicatorsCannotStartWithNoEngineRunning) {
    frames(30);
    hub->StartCrane();
    frame();
    press(kIndicatorKey);
    EXPECT_TRUE(hub->indicatorsOff());
    EXPECT_FALSE(cameraAudio().isPlaying());
    frames(40);
    EXPECT_FALSE(lit("Crane/IndicatorL") || lit("Truck/IndicatorL"));
    EXPECT_EQ(blinkIcon->color, ONOFFTruckCrane::kIconFull);
}

TEST_F(HubTest, TheIndicatorsBlinkInStepsOfAThirdOfASecondWithTheIconTheOtherWayRound) {
    frames(30);
    press(kIndicatorKey);  // the first step runs at once
    EXPECT_FALSE(hub->indicatorsOff());
    EXPECT_TRUE(lit("Crane/IndicatorL") && lit("Crane/IndicatorR"));
    EXPECT_FALSE(lit("Truck/IndicatorL"));
    EXPECT_EQ(blinkIcon->color, ONOFFTruckCrane::kIconDimmed);
    EXPECT_FALSE(hub->blinkLightsNext());
    EXPECT_EQ(cameraAudio().clip(), AudioClip("indicator"));
    EXPECT_TRUE(cameraAudio().isPlaying());
    // 0.35 s a step: lit through the next 17 frames of 0.02 s, dark at the 18th, lit again 18 later.
    frames(17);
    EXPECT_TRUE(lit("Crane/IndicatorL"));
    frame();
    EXPECT_FALSE(lit("Crane/IndicatorL") || lit("Crane/IndicatorR"));
    EXPECT_EQ(blinkIcon->color, ONOFFTruckCrane::kIconFull);
    EXPECT_TRUE(hub->blinkLightsNext());
    frames(17);
    EXPECT_FALSE(lit("Crane/IndicatorL"));
    frame();
    EXPECT_TRUE(lit("Crane/IndicatorL"));

    press(kIndicatorKey);  // off, while lit
    EXPECT_TRUE(hub->indicatorsOff());
    EXPECT_FALSE(lit("Crane/IndicatorL") || lit("Crane/IndicatorR"));
    EXPECT_EQ(blinkIcon->color, ONOFFTruckCrane::kIconDimmed);
    EXPECT_FALSE(cameraAudio().isPlaying());
    frames(40);
    EXPECT_FALSE(lit("Crane/IndicatorL"));
    // The next start goes on from the phase it stopped in: a dark step first.
    EXPECT_FALSE(hub->blinkLightsNext());
    press(kIndicatorKey);
    EXPECT_FALSE(lit("Crane/IndicatorL"));
    EXPECT_EQ(blinkIcon->color, ONOFFTruckCrane::kIconFull);
    frames(18);
    EXPECT_TRUE(lit("Crane/IndicatorL"));
}

TEST_F(HubTest, TheIndicatorsBlinkTheTruckOnceItRuns) {
    frames(30);
    hub->StartCrane();
    hub->StartTruck();
    frame();
    press(kIndicatorKey);
    EXPECT_TRUE(lit("Truck/IndicatorL") && lit("Truck/IndicatorR"));
    EXPECT_FALSE(lit("Crane/IndicatorL"));
}

TEST_F(HubTest, TheDesktopHandOverKeyStopsTheRunningEngineAndStartsTheOther) {
    DriveHandover& handover = world.createObject("Handover").addComponent<DriveHandover>();
    handover.hub = hub;
    frames(30);
    press(KeyCode::F9);
    EXPECT_TRUE(hub->truckRunning());
    EXPECT_FALSE(hub->craneRunning());
    press(KeyCode::F9);
    EXPECT_FALSE(hub->truckRunning());
    EXPECT_TRUE(hub->craneRunning());
    hub->StartCrane();  // neither runs: the carrier starts
    handover.HandOver();
    EXPECT_TRUE(hub->craneRunning());
    EXPECT_FALSE(hub->truckRunning());
}

}  // namespace
}  // namespace outrigger::testing
