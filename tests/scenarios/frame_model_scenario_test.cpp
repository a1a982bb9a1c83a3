// The frame model seen from outside: the game's executable runs a scene
// headless from a script, and its printed log shows each rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

class FrameModelScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ScratchDir settings("frame-model");
        run_ = new GameRun(runGame({"--headless", "--scene", dataFile("scenarios/frame_model.json"), "--script",
                                    dataFile("scenarios/frame_model.script"), "--frames", "305", "--settings",
                                    (settings / "settings.db").string()}));
        lines_ = new std::vector<OutputLine>(outputLines(run_->out));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete lines_;
    }

    // Printed values match as they stand; log lines also without their "info: ".
    static bool matches(const OutputLine& line, const std::string& text) {
        return line.text == text || line.text == "info: " + text;
    }
    // Frame of the first line that matches text, or -1.
    static long frameOf(const std::string& text, long from = 0) {
        for (const auto& line : *lines_)
            if (line.frame >= from && matches(line, text)) return line.frame;
        return -1;
    }
    static std::vector<OutputLine> between(long first, long last) {
        std::vector<OutputLine> found;
        for (const auto& line : *lines_)
            if (line.frame >= first && line.frame <= last) found.push_back(line);
        return found;
    }
    static bool has(const std::string& text) { return frameOf(text) >= 0; }
    // Position of a line in the whole output.
    static long indexOf(const std::string& text) {
        for (std::size_t i = 0; i < lines_->size(); ++i)
            if (matches((*lines_)[i], text)) return static_cast<long>(i);
        return -1;
    }

    static GameRun* run_;
    static std::vector<OutputLine>* lines_;
};

GameRun* FrameModelScenario::run_ = nullptr;
std::vector<OutputLine>* FrameModelScenario::lines_ = nullptr;

TEST_F(FrameModelScenario, RunsToTheEnd) {
    EXPECT_EQ(run_->exitCode, 0) << run_->err;
    EXPECT_EQ(run_->err, "");
}

TEST_F(FrameModelScenario, StartedRunsOnceBeforeTheFirstUpdate) {
    EXPECT_EQ(frameOf("alpha: created"), 0);
    EXPECT_EQ(frameOf("alpha: enabled"), 0);
    EXPECT_LT(indexOf("alpha: created"), indexOf("alpha: enabled"));
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.updates = 0"), 1);  // before frame 1: no update yet
    EXPECT_EQ(frameOf("alpha: started"), 1);
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.updates = 1"), 2);
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.starts = 1"), 2);
}

TEST_F(FrameModelScenario, InactiveObjectIsCreatedWhenFirstActivated) {
    EXPECT_EQ(frameOf("sleeper: created"), 3);
    EXPECT_EQ(frameOf("sleeper: enabled"), 3);
    EXPECT_EQ(frameOf("sleeper: started"), 3);
}

TEST_F(FrameModelScenario, ReactivationRunsEnabledAgainButNotStarted) {
    EXPECT_EQ(frameOf("alpha: disabled"), 4);
    EXPECT_EQ(frameOf("alpha: enabled", 1), 5);
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.starts = 1"), 2);
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.starts = 1", 6), 6);
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.enables = 2"), 6);
    const long startedLines = std::count_if(lines_->begin(), lines_->end(),
                                            [](const OutputLine& line) { return matches(line, "alpha: started"); });
    EXPECT_EQ(startedLines, 1);
}

TEST_F(FrameModelScenario, RoutineFirstStepRunsInsideTheStartingCall) {
    const long starting = indexOf("alpha: starting ticker");
    const long firstTick = indexOf("alpha: tick 1 at t=0.150");
    const long returned = indexOf("alpha: ticker start returned");
    ASSERT_GE(starting, 0);
    EXPECT_LT(starting, firstTick);
    EXPECT_LT(firstTick, returned);
    EXPECT_EQ(frameOf("alpha: tick 1 at t=0.150"), 10);
}

TEST_F(FrameModelScenario, WaitsAndInvocationsStandStillAtTimeScaleZero) {
    // Scale 0 from frame 20 to 99: game time stops at 19 frames' worth, nothing fires.
    EXPECT_EQ(frameOf("print $time.time = 0.316667"), 60);
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.ticks = 1"), 60);
    for (const auto& line : between(20, 99)) {
        EXPECT_EQ(line.text.find("alpha: tick"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("ping at"), std::string::npos) << line.text;
    }
    // Back at scale 1 they resume where they stood: the 0.5 s waits and the 1 s delay
    // count game time only, so they fire 80 frames later than they would have.
    EXPECT_EQ(frameOf("alpha: tick 2 at t=0.650"), 119);
    EXPECT_EQ(frameOf("alpha: tick 3 at t=1.150"), 149);
    EXPECT_EQ(frameOf("beta: ping asked for at t=0.167"), 11);
    EXPECT_EQ(frameOf("beta: ping at t=1.167"), 150);
}

TEST_F(FrameModelScenario, DeactivationEndsRoutines) {
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.ticks = 4"), 200);
    EXPECT_EQ(frameOf("alpha: disabled", 100), 200);
    EXPECT_EQ(frameOf("alpha: enabled", 100), 201);
    EXPECT_EQ(frameOf("print Alpha:FrameProbe.ticks = 4", 201), 260);
    for (const auto& line : between(200, 299)) EXPECT_EQ(line.text.find("alpha: tick"), std::string::npos) << line.text;
}

TEST_F(FrameModelScenario, SceneLoadTakesEffectAfterTheFrameAndKeptObjectSurvives) {
    const long asked = indexOf("loader: asking for scene \"frame_model_next\"");
    ASSERT_GE(asked, 0);
    EXPECT_EQ((*lines_)[asked].frame, 300);
    // The rest of frame 300 still runs in the old scene: the loader's late update comes after the request.
    EXPECT_LT(asked, indexOf("loader: late update 300"));
    EXPECT_LT(indexOf("loader: late update 300"), indexOf("loader: destroyed"));
    EXPECT_LT(indexOf("loader: destroyed"), indexOf("scene \"frame_model_next\" loaded"));
    EXPECT_LT(indexOf("scene \"frame_model_next\" loaded"), indexOf("newcomer: created"));
    EXPECT_EQ(frameOf("print $scene.name = \"frame_model_next\""), 301);
    // The kept object was neither destroyed by the load nor restarted, and goes on updating.
    EXPECT_GT(indexOf("keeper: destroyed"), indexOf("newcomer: started"));
    EXPECT_EQ(frameOf("print Keeper:FrameProbe.updates = 300"), 301);
    EXPECT_EQ(frameOf("print Keeper:FrameProbe.updates = 304"), 305);
}

TEST_F(FrameModelScenario, TwoRunsPrintIdenticalBytes) {
    ScratchDir settings("frame-model-again");
    GameRun again = runGame({"--headless", "--scene", dataFile("scenarios/frame_model.json"), "--script",
                             dataFile("scenarios/frame_model.script"), "--frames", "305", "--settings",
                             (settings / "settings.db").string()});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, run_->out);
}

}  // namespace
}  // namespace outrigger::testing
