// The crane on the play scene at work, through the headless runner: switched
// on, outriggers out, a crate lifted from beside the carrier, carried round
// and set down, the crane brought home and its hook stowed. The printed
// values and log lines show each step; a second run prints the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

const char* const kHookPath = "Crane/Turret/BoomBase/Section0/Section1/Section2/Section3/BoomHead/Hook";
const char* const kHookPointPath = "Crane/Turret/BoomBase/Section0/Section1/Section2/Section3/BoomHead/HookPoint";

using Vec = PrintedVec;
using Readings = ScenarioReadings;

float horizontal(Vec a, Vec b) { return std::hypot(a.x - b.x, a.z - b.z); }

class CraneWorkScenario : public ::testing::Test {
protected:
    static GameRun work(const std::string& name) {
        ScratchDir settings(name);
        return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/crane_work.script"),
                        "--settings", (settings / "settings.db").string()});
    }
    static void SetUpTestSuite() {
        first_ = new GameRun(work("crane-work-1"));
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

GameRun* CraneWorkScenario::first_ = nullptr;
Readings* CraneWorkScenario::readings_ = nullptr;

TEST_F(CraneWorkScenario, RunsCleanlyThroughEveryStepInOrder) {
    EXPECT_EQ(first_->exitCode, 0) << first_->err << first_->out;
    EXPECT_EQ(first_->out.find("warning"), std::string::npos) << first_->out;
    // Each step's log line, at the frame it belongs to.
    // The scene's ad manager starts first and hears its network's loads.
    const std::vector<std::pair<long, std::string>> expected = {{0, "info: scene \"MyGame\" loaded"},
                                                                {1, "info: START FUNCTION"},
                                                                {1, "info: Car On"},
                                                                {61, "info: HandleAdLoaded event received"},
                                                                {61, "info: Ad Height: 67.5, width: 1279.5"},
                                                                {91, "info: HandleAdLoaded event received"},
                                                                {121, "info: HandleRewardedAdLoaded event received"},
                                                                {1842, "info: HOok TOuch"},
                                                                {2010, "info: Pick"},
                                                                {3000, "info: drop"},
                                                                {3124, "info: HOok Not TOuch"},
                                                                {3861, "setting LevelSelected = 2"}};
    ASSERT_EQ(r().logs.size(), expected.size()) << first_->out;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r().logs[i].frame, expected[i].first) << expected[i].second;
        EXPECT_EQ(r().logs[i].text, expected[i].second);
    }
}

TEST_F(CraneWorkScenario, SwitchingOnSwapsThePanelsBlocksDrivingAndRaisesTheEnginePitch) {
    EXPECT_EQ(r().at(31, "PowerHub:ONOFFTruckCrane.keyOnCrane_Bool"), "false");
    EXPECT_EQ(r().at(31, "Controls/CranePanel.active"), "true");
    EXPECT_EQ(r().at(31, "Controls/DrivePanel.active"), "false");
    EXPECT_EQ(r().at(31, "Crane:CarControllerCrane.blockCarController"), "false");
    EXPECT_EQ(r().at(29, "Controls/CraneInfo/StateText:UiText.text"), "\"P\"");
    EXPECT_EQ(r().at(31, "Controls/CraneInfo/StateText:UiText.text"), "\"D\"");
    // Three motions at once pull the pitch up; it falls back once they stop.
    EXPECT_GT(r().number(1000, "Crane:AudioSource.pitch"), r().number(29, "Crane:AudioSource.pitch") + 0.4f);
    EXPECT_LT(r().number(1372, "Crane:AudioSource.pitch"), r().number(1000, "Crane:AudioSource.pitch"));
    // Not while the hook hangs.
    EXPECT_EQ(r().at(1401, "Crane:CraneController.onOffCrane_Bool"), "true");
    EXPECT_EQ(r().at(1401, "Controls/CranePanel.active"), "true");
    // Off by the binding: driving again at the driving idle pitch; on again.
    EXPECT_EQ(r().at(3811, "PowerHub:ONOFFTruckCrane.keyOnCrane_Bool"), "true");
    EXPECT_EQ(r().at(3811, "Controls/DrivePanel.active"), "true");
    EXPECT_EQ(r().at(3811, "Controls/CranePanel.active"), "false");
    EXPECT_EQ(r().at(3811, "Crane:CarControllerCrane.blockCarController"), "true");
    EXPECT_EQ(r().at(3811, "Crane:CarControllerCrane.minPitch"), "1");
    EXPECT_EQ(r().at(3821, "Crane:CraneController.onOffCrane_Bool"), "true");
    EXPECT_EQ(r().at(3821, "Controls/CranePanel.active"), "true");
    EXPECT_EQ(r().at(3821, "Crane:CarControllerCrane.minPitch"), "0.75");
}

TEST_F(CraneWorkScenario, HandingTheDrivingOverStopsTheCraneControlsButKeepsTheOperationLatch) {
    EXPECT_EQ(r().at(3831, "PowerHub:ONOFFTruckCrane.startEngineIE_Sound_Truck"), "true");
    EXPECT_EQ(r().at(3831, "Truck:CarControllerTruck.keyHorn_Bool"), "true");
    EXPECT_EQ(r().at(3831, "Crane:CraneController.onOffCrane_Bool"), "false");
    EXPECT_EQ(r().at(3831, "PowerHub:ONOFFTruckCrane.keyOnCrane_Bool"), "false");
    EXPECT_EQ(r().at(3831, "Controls/CranePanel.active"), "true");
    // The binding does nothing while the truck runs.
    EXPECT_EQ(r().at(3841, "PowerHub:ONOFFTruckCrane.keyOnCrane_Bool"), "false");
    // Back on the carrier with the hook stowed: its controls stay off; the binding then switches off.
    EXPECT_EQ(r().at(3851, "PowerHub:ONOFFTruckCrane.startEngineIE_Sound_Crane"), "true");
    EXPECT_EQ(r().at(3851, "Crane:CraneController.onOffCrane_Bool"), "false");
    EXPECT_EQ(r().at(3861, "PowerHub:ONOFFTruckCrane.keyOnCrane_Bool"), "true");
    EXPECT_EQ(r().at(3861, "Controls/DrivePanel.active"), "true");
    EXPECT_EQ(r().at(3861, "Crane:CarControllerCrane.blockCarController"), "true");
}

TEST_F(CraneWorkScenario, TheOutriggersGoOutAndTheirPadsDownToTheGround) {
    EXPECT_EQ(r().at(601, "Crane/RackFL.localPosition"), "(-2.019992, 1, 2.65)");
    EXPECT_EQ(r().at(601, "Crane/RackBR.localPosition"), "(2.019992, 1, -4.1)");
    EXPECT_EQ(r().at(601, "Crane/RackFL/SupportFL.localPosition"), "(-1.05, -0.905, 0)");
    EXPECT_EQ(r().at(601, "Crane/RackBR/SupportBR.localPosition"), "(1.05, -0.985, 0)");
    // Each pad (6 cm under the jack's foot) on the ground, 3 m out from the carrier's middle.
    for (const char* corner : {"FL", "FR", "BL", "BR"}) {
        const Vec foot = r().vec(601, std::string("Crane/Rack") + corner + "/Support" + corner + ".position");
        EXPECT_NEAR(foot.y - 0.06f, 0.0f, 0.01f) << corner;
        EXPECT_NEAR(std::fabs(foot.x - 6.0f), 3.07f, 0.01f) << corner;
    }
}

TEST_F(CraneWorkScenario, TheBoomReachesOverTheCrateAndTheHookComesDownOntoIt) {
    EXPECT_NEAR(r().vec(1500, "Crane/Turret.eulerAngles").y, 90.0f, 0.1f);
    EXPECT_NEAR(r().vec(1500, "Crane/Turret/BoomBase.localEulerAngles").x, 329.0f, 0.1f);  // 30 degrees up
    EXPECT_EQ(r().at(1500, "Controls/CraneInfo/RotationText:UiText.text"), "\"-90\"");
    EXPECT_EQ(r().at(1500, "Controls/CraneInfo/TelescopeText:UiText.text"), "\"750\"");
    EXPECT_EQ(r().at(1500, "Controls/CraneInfo/LuffingText:UiText.text"), "\"736\"");
    const Vec crate = r().vec(1500, "CargoCrate.position");
    const Vec hook = r().vec(1500, "Hook.position");
    EXPECT_LT(horizontal(hook, crate), 0.5f);
    EXPECT_GT(hook.y, 8.0f);
    // Down to 0.8 m above its top (1.4 m), inside its trigger volume: the hook's collider reaches 0.5 m
    // below its origin.
    const Vec over = r().vec(2000, "Hook.position");
    EXPECT_NEAR(over.y - 0.5f, 1.4f + 0.8f, 0.05f);
    EXPECT_EQ(r().at(2000, "CargoCrate:Props.onKey"), "true");
}

TEST_F(CraneWorkScenario, TheCrateIsLiftedCarriedRoundAndSetDown) {
    const Vec start = r().vec(2020, "CargoCrate.position");
    EXPECT_EQ(r().at(2011, "CargoCrate:Props.cargoCapture_Bool"), "false");
    const Vec lifted = r().vec(2200, "CargoCrate.position");
    EXPECT_NEAR(lifted.y - start.y, 2.0f, 0.1f);
    EXPECT_EQ(r().at(2200, "CargoCrate:Props.lineHook_Bool"), "true");
    // 45 degrees round at 10 m: about 7.7 m away, still hanging 2 m up.
    const Vec carried = r().vec(2800, "CargoCrate.position");
    EXPECT_NEAR(horizontal(carried, start), 7.7f, 0.5f);
    EXPECT_NEAR(carried.y, lifted.y, 0.1f);
    const Vec down = r().vec(3000, "CargoCrate.position");
    EXPECT_NEAR(down.y, 0.7f, 0.03f);
    EXPECT_EQ(r().at(3001, "CargoCrate:Props.cargoCapture_Bool"), "true");
    EXPECT_EQ(r().at(3001, "CargoCrate:Props.lineHook_Bool"), "false");
    // Let go where it was set down: it stays there.
    const Vec after = r().vec(3800, "CargoCrate.position");
    EXPECT_LT(horizontal(after, down), 0.05f);
    EXPECT_NEAR(after.y, 0.7f, 0.01f);
}

TEST_F(CraneWorkScenario, BackAtZeroTheHookIsStowedAtItsPoint) {
    for (const char* text : {"RotationText", "TelescopeText", "LuffingText"})
        EXPECT_EQ(r().at(3780, std::string("Controls/CraneInfo/") + text + ":UiText.text"), "\"0\"") << text;
    EXPECT_EQ(r().at(3780, "Controls/CraneInfo:InfoPanelCrane.OnOffHoohIndicator_Bool"), "true");
    EXPECT_LT(r().number(3780, "Crane:CraneController.limitHook"), 0.0f);
    EXPECT_EQ(r().at(3780, "Crane/Turret/BoomBase.localEulerAngles"), "(359, 0, 0)");
    EXPECT_EQ(r().at(3780, "Crane/Turret/BoomBase/Section0.localPosition"), "(0, 0, 0.65)");
    EXPECT_EQ(r().at(3800, "Crane:CraneController.onHook_Bool"), "true");
    const Vec hook = r().vec(3800, std::string(kHookPath) + ".position");
    const Vec point = r().vec(3800, std::string(kHookPointPath) + ".position");
    EXPECT_LT(horizontal(hook, point) + std::fabs(hook.y - point.y), 0.001f);
}

TEST_F(CraneWorkScenario, TwoRunsPrintTheSameBytes) {
    const GameRun second = work("crane-work-2");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, first_->out);
}

}  // namespace
}  // namespace outrigger::testing
