// Each of the play scene's levels played to a win headless, as a player's
// fingers would: the level stored as chosen before the scene starts, the
// vehicles driven and the crane worked through the bindings and axes only
// (the vehicles' start buttons' operations aside). Each win comes within the
// level's countdown, adds 200 coins once and unlocks the next level; and the
// first level left alone fails once. Each run prints the same bytes twice.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

GameRun runLevel(const std::string& script, const std::string& scratchName) {
    ScratchDir settings(scratchName);
    return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/" + script), "--settings",
                    (settings / "settings.db").string()});
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The level's object: Levels/Level01 ... Levels/Level20.
std::string levelPath(int level) {
    return std::string("Levels/Level") + (level < 10 ? "0" : "") + std::to_string(level);
}

// A run that fails to bring its load or vehicle home: by the frame, no complete panel, the next level still
// locked and no win's line in the log.
void expectNotWon(const GameRun& run, const ScenarioReadings& r, long frame, int level) {
    EXPECT_EQ(r.at(frame, "LevelCanvas/CompletePanel.active"), "false") << "level " << level;
    EXPECT_EQ(r.at(frame, "$settings.Level" + std::to_string(level + 1)), "0") << "level " << level;
    EXPECT_EQ(run.out.find("after the win"), std::string::npos) << run.out;
}

// Where a run leaves what it brought: inside the bay's or square's painted edges.
struct Placed {
    const char* what;   // an object's position; "{level}/" stands for the level's path
    float x, z, reach;  // the square's centre and how far from it the centre may lie
};

struct LevelWin {
    int level;
    const char* script;
    long checkedAt;             // the frame of the script's closing prints, after the win
    const char* countdownText;  // the countdown shown in frame 1: the level's own limit
    Placed placed;              // none (no `what`): the level's own test looks at where its load ends
};

class LevelWinScenario : public ::testing::TestWithParam<LevelWin> {};

TEST_P(LevelWinScenario, IsWonWithinTheCountdownForTwoHundredCoinsAndTheNextLevel) {
    const LevelWin& c = GetParam();
    const std::string name = levelPath(c.level);
    const GameRun run = runLevel(c.script, "level-win-" + std::to_string(c.level) + "-1");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
    const ScenarioReadings r = readingsOf(run.out);

    EXPECT_EQ(r.at(2, name + ".active"), "true");
    EXPECT_EQ(r.at(2, "LevelCanvas/Readouts/TimerText:UiText.text"), std::string("\"") + c.countdownText + "\"");
    EXPECT_EQ(r.at(c.checkedAt, "LevelCanvas/CompletePanel.active"), "true");
    EXPECT_EQ(r.at(c.checkedAt, "$time.scale"), "0");
    const float left = r.number(c.checkedAt, name + "/Countdown:Timerr.currentTime");
    EXPECT_GT(left, 0.0f) << "won after the countdown ran out";
    std::cout << "level " << c.level << " won with " << left << " s of " << c.countdownText << " left\n";

    // One win: 200 coins on a fresh store, the next level open, and nothing else stored.
    EXPECT_EQ(occurrences(run.out, "info: Stored coin count read after the win: 200\n"), 1u) << run.out;
    EXPECT_EQ(r.at(c.checkedAt, "$settings.Coincount"), "200");
    const std::string next = "Level" + std::to_string(c.level + 1);
    EXPECT_EQ(r.at(c.checkedAt, "$settings." + next), "1");
    const std::string stored = "[" + std::to_string(c.checkedAt) + "] setting Coincount = 200\n[" +
                               std::to_string(c.checkedAt) + "] setting " + next + " = 1\n[" +
                               std::to_string(c.checkedAt) + "] setting LevelSelected = " + std::to_string(c.level) +
                               "\n";
    EXPECT_NE(run.out.find(stored), std::string::npos) << run.out;

    if (c.placed.what) {
        std::string what = c.placed.what;
        if (what.starts_with("{level}/")) what = name + what.substr(7);
        const PrintedVec at = r.vec(c.checkedAt, what);
        EXPECT_LT(std::hypot(at.x - c.placed.x, at.z - c.placed.z), c.placed.reach) << what << " is off its square";
    }

    EXPECT_EQ(runLevel(c.script, "level-win-" + std::to_string(c.level) + "-2").out, run.out)
        << "the same run printed different bytes";
}

// The river's levels follow level 6.
constexpr int kRiverReachLevel = 7;
constexpr int kRiverBridgeLevel = 8;
constexpr int kRiverQuayLevel = 9;
// The trailer's levels follow them.
constexpr int kTrailerLoadLevel = 10;
constexpr int kTrailerLanesLevel = 11;
constexpr int kDockRampLevel = 12;
// The levels among the container stacks follow the trailer levels.
constexpr int kStackTopLevel = 13;
constexpr int kStackSlotLevel = 14;
constexpr int kStackLaneLevel = 15;
// The far levels follow the stacks' levels.
constexpr int kGateLevel = 16;
constexpr int kWorkshopLevel = 17;
constexpr int kDeliveryLevel = 18;
// The quay's levels close the list.
constexpr int kQuayStackLevel = 19;
constexpr int kQuayBargeLevel = 20;

INSTANTIATE_TEST_SUITE_P(
    EachLevel, LevelWinScenario,
    ::testing::Values(
        LevelWin{1, "level_01.script", 480, "45", {"Truck.position", -11.0f, 24.0f, 2.0f}},
        LevelWin{2, "level_02.script", 3000, "150", {"CargoCrate.position", 13.2f, -5.7f, 0.9f}},
        LevelWin{3, "level_03.script", 3400, "180", {"CargoPipes.position", -0.8f, 11.2f, 0.9f}},
        LevelWin{4, "level_04.script", 1450, "60", {"Trailer/ReachPoint.position", -8.3f, 30.0f, 1.0f}},
        LevelWin{5, "level_05.script", 3300, "120", {"CargoContainer.position", 19.1f, 8.8f, 0.9f}},
        LevelWin{6, "level_06.script", 3700, "100", {"CargoCrate.position", 13.8f, 4.9f, 0.3f}},
        LevelWin{kRiverReachLevel, "level_07.script", 1000, "30", {"Truck.position", -5.0f, 131.0f, 2.5f}},
        LevelWin{kRiverBridgeLevel, "level_08.script", 4800, "120", {}},
        LevelWin{
            kRiverQuayLevel, "level_09.script", 5120, "95", {"{level}/BarrierBlock.position", -3.0f, 135.4f, 0.6f}},
        LevelWin{kTrailerLoadLevel, "level_10.script", 3000, "70", {"CargoCrate.position", 11.87f, -7.47f, 0.6f}},
        LevelWin{
            kTrailerLanesLevel, "level_11.script", 1800, "38", {"Trailer/ReachPoint.position", 107.0f, 2.0f, 1.0f}},
        LevelWin{kDockRampLevel, "level_12.script", 900, "18", {"Truck.position", -15.0f, 56.0f, 1.5f}},
        LevelWin{kStackTopLevel, "level_13.script", 3300, "75", {"CargoContainer.position", 19.8f, -8.45f, 0.5f}},
        LevelWin{kStackSlotLevel, "level_14.script", 4500, "100", {"CargoPipes.position", 2.45f, 11.0f, 0.4f}},
        LevelWin{
            kStackLaneLevel, "level_15.script", 3490, "70", {"{level}/Generator.position", 71.886f, -11.498f, 0.4f}},
        LevelWin{kGateLevel, "level_16.script", 1300, "26", {"Truck.position", 11.0f, -129.5f, 1.0f}},
        LevelWin{kWorkshopLevel, "level_17.script", 3300, "70", {"{level}/Generator.position", -106.0f, -89.0f, 0.5f}},
        LevelWin{kDeliveryLevel, "level_18.script", 6000, "120", {"{level}/Machine.position", -30.0f, 46.0f, 1.0f}},
        LevelWin{kQuayStackLevel, "level_19.script", 3550, "70", {"CargoContainer.position", 17.14f, 9.54f, 0.3f}},
        LevelWin{
            kQuayBargeLevel, "level_20.script", 3150, "60", {"{level}/GeneratorSet.position", 16.01f, 146.27f, 0.5f}}),
    [](const auto& entry) { return "Level" + std::to_string(entry.param.level); });

TEST(LevelsPlayedScenario, TheTowingBaysAreWonByTheTrailerNotByTheTruckAhead) {
    // In the frame given the truck's chassis (tagged "Reach" for the first level) stands over the bay's square
    // with the trailer still short of it: the raised trigger lets it by, and only the trailer wins, once.
    struct TruckAhead {
        const char* script;
        long frame;  // the truck over the bay
        float x, z;  // the bay's centre
        long won;    // the frame in which the trailer wins
    };
    for (const TruckAhead& c : {TruckAhead{"level_04.script", 1250, -8.3f, 30.0f, 1334},
                                TruckAhead{"level_11.script", 1560, 107.0f, 2.0f, 1668}}) {
        const GameRun run = runLevel(c.script, "level-tow");
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        const ScenarioReadings r = readingsOf(run.out);
        const PrintedVec truck = r.vec(c.frame, "Truck.position");
        EXPECT_LT(std::hypot(truck.x - c.x, truck.z - c.z), 2.0f) << c.script << ": the truck is not over the bay";
        const std::string won = "[" + std::to_string(c.won) + "] info: Level COmpleter With Load Bridge\n";
        EXPECT_NE(run.out.find(won), std::string::npos) << run.out;
        EXPECT_EQ(occurrences(run.out, "info: Level COmpleter With Load Bridge\n"), 1u) << run.out;
        EXPECT_EQ(r.at(c.frame, "LevelCanvas/CompletePanel.active"), "false") << c.script;
    }
}

TEST(LevelsPlayedScenario, TheStackedContainersHoldBackACrateLiftedTooLittle) {
    // The winning run's moves with the crate lifted 2 m instead of 6: it comes up against the stack,
    // 20 degrees round, and stays on the near side of it, up off the ground and short of its square.
    const GameRun run = runLevel("level_06_low.script", "level-low");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const ScenarioReadings r = readingsOf(run.out);
    const PrintedVec held = r.vec(3700, "CargoCrate.position");
    const float bearing = std::atan2(held.z - -1.6f, held.x - 6.0f) * 180.0f / 3.14159265f;
    EXPECT_LT(bearing, 13.0f) << "the crate is not held on the near side of the stack";
    EXPECT_GT(held.y, 2.0f) << "the crate is not resting against the stack";
    expectNotWon(run, r, 3700, 6);
}

TEST(LevelsPlayedScenario, ThePipeBundleGoesIntoTheSlotBetweenTheStacksOnlyLiftedOverThem) {
    // The slot runs between level 14's two stacks, 4.94 m apart centre to centre (a 2.5 m slot between boxes
    // 2.44 m wide), two containers (5.18 m) high. Lifted over them, the bundle ends in the slot on the
    // ground; hoisted too little, it is held against the far stack's outer side, short of the slot.
    struct Run {
        const char* script;
        bool won;
    };
    const std::string level = levelPath(kStackSlotLevel);
    for (const Run& c : {Run{"level_14.script", true}, Run{"level_14_low.script", false}}) {
        const GameRun run = runLevel(c.script, "level-slot");
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        const ScenarioReadings r = readingsOf(run.out);
        const PrintedVec nearStack = r.vec(2, level + "/StackNear.position");
        const PrintedVec farStack = r.vec(2, level + "/StackFar.position");
        const float apart = std::hypot(farStack.x - nearStack.x, farStack.z - nearStack.z);
        EXPECT_NEAR(apart, 4.94f, 0.01f) << c.script;
        // How far across the slot the bundle lies from its middle, towards the far stack.
        const PrintedVec bundle = r.vec(4500, "CargoPipes.position");
        const float across = ((bundle.x - (nearStack.x + farStack.x) / 2) * (farStack.x - nearStack.x) +
                              (bundle.z - (nearStack.z + farStack.z) / 2) * (farStack.z - nearStack.z)) /
                             apart;
        EXPECT_EQ(r.at(4500, "LevelCanvas/CompletePanel.active"), c.won ? "true" : "false") << c.script;
        if (c.won) {
            EXPECT_LT(std::fabs(across), 0.5f) << "the bundle is not in the slot";
            EXPECT_LT(bundle.y, 0.5f) << "the bundle is not down on the slot's floor";
        } else {
            EXPECT_GT(across, apart / 2 + 1.22f) << "the bundle got past the far stack";
            EXPECT_LT(bundle.y, 5.18f) << "the bundle is not below the stack's top";
            EXPECT_EQ(r.at(4500, "$settings.Level15"), "0");
            EXPECT_EQ(run.out.find("after the win"), std::string::npos) << run.out;
        }
    }
}

TEST(LevelsPlayedScenario, TheShortStackInTheLaneHoldsBackAGeneratorHoistedTooLittle) {
    // Level 15's winning moves with the generator hoisted 2 m instead of 6: slewed forward from its pocket,
    // 35 degrees round from the carrier's front, it comes up against the nearer short stack (20 degrees round,
    // 5.18 m high) and stays on the pocket's side of it, below the stack's top and short of its square.
    const GameRun run = runLevel("level_15_low.script", "level-lane-low");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const ScenarioReadings r = readingsOf(run.out);
    const PrintedVec held = r.vec(3490, levelPath(kStackLaneLevel) + "/Generator.position");
    // Clockwise from the carrier's front (+x) about the slewing axis where the carrier stops in the lane.
    const float bearing = std::atan2(-(held.z - -10.6f), held.x - 61.625f) * 180.0f / 3.14159265f;
    EXPECT_GT(bearing, 25.0f) << "the generator got past the nearer stack";
    EXPECT_LT(held.y, 5.18f) << "the generator is over the stack";
    expectNotWon(run, r, 3490, 15);
}

TEST(LevelsPlayedScenario, TheDeliveryBayIsWonByTheLoadOnTheTrailerNotByTheTrailer) {
    // The winning run brings the machine there on the trailer's deck; the same work with the machine never
    // hooked on leaves it on its stand and stops the empty deck in the bay, under the raised trigger, for nothing.
    const std::string machine = levelPath(kDeliveryLevel) + "/Machine.position";
    const GameRun loaded = runLevel("level_18.script", "level-deliver");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << loaded.out;
    EXPECT_GT(readingsOf(loaded.out).vec(6000, machine).y, 2.3f) << "the machine is not on the trailer's deck";

    const GameRun empty = runLevel("level_18_empty.script", "level-deliver-empty");
    ASSERT_EQ(empty.exitCode, 0) << empty.err << empty.out;
    const ScenarioReadings r = readingsOf(empty.out);
    const PrintedVec left = r.vec(6000, machine);
    EXPECT_LT(std::hypot(left.x - 4.3f, left.z - 2.2f), 0.1f) << "the machine has left its stand";
    const PrintedVec deck = r.vec(6000, "Trailer/ReachPoint.position");
    EXPECT_LT(std::hypot(deck.x - -30.0f, deck.z - 46.0f), 1.0f) << "the empty trailer is not in the bay";
    expectNotWon(empty, r, 6000, 18);
}

TEST(LevelsPlayedScenario, TheBridgeSectionLetIntoTheGapSwapsTheBridgesPieces) {
    const GameRun run = runLevel("level_08.script", "level-bridge");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const ScenarioReadings r = readingsOf(run.out);
    EXPECT_EQ(r.at(2, "Bridge/PieceOne.active"), "false");
    EXPECT_EQ(r.at(2, "Bridge/PieceTwo.active"), "true");
    EXPECT_EQ(r.at(4800, "Bridge/PieceOne.active"), "true");
    EXPECT_EQ(r.at(4800, "Bridge/PieceTwo.active"), "false");
    EXPECT_EQ(occurrences(run.out, "info: Level COmpleter With Load Bridge\n"), 1u) << run.out;
    // The section rests on the finished deck (its top at 0) at the gap's near end, over the river.
    const std::string section = levelPath(kRiverBridgeLevel) + "/BridgeSection.position";
    const PrintedVec at = r.vec(4800, section);
    EXPECT_GT(at.z, 140.0f) << "not over the river";
    EXPECT_LT(std::hypot(at.x - 2.0f, at.z - 141.0f), 1.0f);
    EXPECT_NEAR(at.y, 0.4f, 0.1f) << "not resting on the deck";
}

TEST(LevelsPlayedScenario, TheCrateRestsOnTheParkedTrailersDeck) {
    // The zone's trigger lies on the deck, 1.84 m up: the crate won there stands on the deck (its middle 0.7 m
    // above it), and the trailer it stands on has not been pushed from where the level parked it.
    const GameRun run = runLevel("level_10.script", "level-deck");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const ScenarioReadings r = readingsOf(run.out);
    EXPECT_NEAR(r.vec(3000, "CargoCrate.position").y, 1.84f + 0.7f, 0.06f) << "not resting on the deck";
    const PrintedVec parked = r.vec(2, "Trailer.position");
    const PrintedVec after = r.vec(3000, "Trailer.position");
    EXPECT_NEAR(parked.x, 12.36f, 0.01f) << "the level did not park the trailer";
    EXPECT_NEAR(parked.z, -6.97f, 0.01f) << "the level did not park the trailer";
    EXPECT_LT(std::hypot(after.x - parked.x, after.z - parked.z), 0.1f) << "the trailer was pushed";
}

TEST(LevelsPlayedScenario, ATruckOffTheRampsLineRollsOverItsEdgeShortOfTheDock) {
    // The winning drive steered out too little: 4 m right of the ramp's middle on the way up, the truck's
    // right wheels leave the 8 m wide ramp and it ends on its side against it, below the platform's bay.
    const GameRun run = runLevel("level_12_off_line.script", "level-off-line");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const ScenarioReadings r = readingsOf(run.out);
    EXPECT_GT(r.vec(510, "Truck.position").x, -12.0f) << "not off the ramp's line";
    const PrintedVec turned = r.vec(900, "Truck.eulerAngles");
    const float roll = std::fabs(std::remainder(turned.z, 360.0f));
    EXPECT_GT(roll, 45.0f) << "the truck did not roll over";
    EXPECT_LT(r.vec(900, "Truck.position").y, 1.5f) << "the truck is up on the platform";
    expectNotWon(run, r, 900, 12);
}

TEST(LevelsPlayedScenario, TheQuaysLoadsRestOnTheStacksTopAndOnTheBargesDeck) {
    // Won on their squares, the loads lie at rest at the squares' heights: the container on the stack two
    // high (its top 5.18 m up), the generator set on the moored barge's deck 1.8 m below the quay, so the
    // barge's hull carries it over the river (the Placed rows have it on its square there).
    struct Resting {
        const char* script;
        long frame;
        std::string what;
        float y;  // the load's centre: the surface under it plus half the load's height
    };
    for (const Resting& p :
         {Resting{"level_19.script", 3550, "CargoContainer.position", 5.18f + 1.295f},
          Resting{"level_20.script", 3150, levelPath(kQuayBargeLevel) + "/GeneratorSet.position", -1.8f + 1.15f}}) {
        const GameRun run = runLevel(p.script, "level-resting");
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        const ScenarioReadings r = readingsOf(run.out);
        EXPECT_NEAR(r.vec(p.frame, p.what).y, p.y, 0.1f) << p.script << ": not resting on its surface";
    }
}

TEST(LevelsPlayedScenario, TheFirstLevelLeftAloneFailsOnce) {
    const GameRun run = runLevel("level_01_timeout.script", "level-fail-1");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
    const ScenarioReadings r = readingsOf(run.out);
    // 45 s are 2700 frames: failed in frame 2700, with time and sound stopped.
    EXPECT_EQ(r.at(2698, "LevelCanvas/FailedPanel.active"), "false");
    EXPECT_EQ(r.at(2702, "LevelCanvas/FailedPanel.active"), "true");
    EXPECT_EQ(r.at(2702, "Levels/Level01/Countdown:Timerr.currentTime"), "0");
    EXPECT_EQ(r.at(2702, "Levels/Level01/Countdown:Timerr._execOnce"), "true");
    EXPECT_EQ(r.at(2702, "$time.scale"), "0");
    EXPECT_EQ(r.at(2702, "$audio.volume"), "0");
    // Time and sound back: the countdown runs on below zero and a second fail would show the panel and
    // silence the sound again.
    EXPECT_EQ(r.at(2900, "LevelCanvas/Readouts/TimerText:UiText.text"), "\"-3\"");
    EXPECT_EQ(r.at(2900, "LevelCanvas/FailedPanel.active"), "false");
    EXPECT_EQ(r.at(2900, "$audio.volume"), "1");
    EXPECT_EQ(r.at(2900, "$time.scale"), "1");
    EXPECT_EQ(run.out.find("after the win"), std::string::npos) << "a level left alone is not won";
    EXPECT_NE(run.out.find("[2900] setting LevelSelected = 1\n"), std::string::npos) << run.out;
    EXPECT_EQ(occurrences(run.out, "setting "), 1u) << "a fail stores nothing";

    EXPECT_EQ(runLevel("level_01_timeout.script", "level-fail-2").out, run.out)
        << "the same run printed different bytes";
}

}  // namespace
}  // namespace outrigger::testing
