// The sound layers on the play scene through the headless runner. The crane
// carrier backing up, standing and driving forward: its reverse beeper sounds
// only while it rolls backwards in reverse, its engine's load layer only while
// it pulls. The crane at work (the crane work
// script): the slewing and winch motors play only while their motions move,
// and the crate thumps once, when it is set down, not when it is lifted or
// when the scene starts.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

// One line of the audio record: its frame, what happened and to which source.
struct AudioEvent {
    long frame = 0;
    std::string action, source;
};

// The record printed at the end of a run, for the sources whose path is given.
std::vector<AudioEvent> audioOf(const GameRun& run, const std::string& source) {
    static const std::regex line(R"(\] audio frame (\d+): (play|stop|one-shot) (.+?) ("|$))");
    std::vector<AudioEvent> events;
    std::smatch match;
    std::string::const_iterator from = run.out.begin();
    while (std::regex_search(from, run.out.end(), match, line)) {
        if (match[3].str() == source) events.push_back({std::stol(match[1].str()), match[2].str(), match[3].str()});
        from = match.suffix().first;
    }
    return events;
}

// Each play and the stop after it, checked against the frames in which it may start and stop.
struct Span {
    long playFrom, playTo, stopFrom, stopTo;
};
void expectSpans(const std::vector<AudioEvent>& events, const std::vector<Span>& spans) {
    ASSERT_EQ(events.size(), 2 * spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE("span " + std::to_string(i));
        const AudioEvent &play = events[2 * i], &stop = events[2 * i + 1];
        EXPECT_EQ(play.action, "play");
        EXPECT_GE(play.frame, spans[i].playFrom);
        EXPECT_LE(play.frame, spans[i].playTo);
        EXPECT_EQ(stop.action, "stop");
        EXPECT_GE(stop.frame, spans[i].stopFrom);
        EXPECT_LE(stop.frame, spans[i].stopTo);
    }
}

class SoundLayersScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ScratchDir scratch("sound-layers");
        reverse_ = new GameRun(
            runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/carrier_reverse.script"),
                     "--frames", "600", "--settings", (scratch / "reverse.db").string()}));
        // The crane work, with the record and the crate's thumps printed at its end.
        const std::filesystem::path script = scratch / "crane_work.script";
        writeText(script, readText(dataFile("scenarios/crane_work.script")) +
                              "\nat 3900 print $audio.log\nat 3900 print CargoCrate/Thump:LoadThump.thumps\n");
        work_ = new GameRun(runGame({"--headless", "--scene", "MyGame", "--script", script.string(), "--frames", "3900",
                                     "--settings", (scratch / "work.db").string()}));
    }
    static void TearDownTestSuite() {
        delete reverse_;
        delete work_;
    }
    static GameRun* reverse_;
    static GameRun* work_;
};

GameRun* SoundLayersScenario::reverse_ = nullptr;
GameRun* SoundLayersScenario::work_ = nullptr;

TEST_F(SoundLayersScenario, TheCarriersBeeperSoundsOnlyWhileItBacksUpInReverse) {
    ASSERT_EQ(reverse_->exitCode, 0) << reverse_->err;
    EXPECT_EQ(reverse_->out.find("warning"), std::string::npos) << reverse_->out;
    const ScenarioReadings r = readingsOf(reverse_->out);
    EXPECT_EQ(r.at(39, "Crane/Beeper:AudioSource.playing"), "false");  // standing
    EXPECT_LT(r.vec(100, "Crane:Rigidbody.velocity").z, -0.5f);
    EXPECT_EQ(r.at(100, "Crane/Beeper:AudioSource.playing"), "true");   // backing up
    EXPECT_EQ(r.at(200, "Crane/Beeper:AudioSource.playing"), "false");  // stopped on the hand brake
    EXPECT_EQ(r.at(300, "Crane/Beeper:AudioSource.playing"), "false");  // driving forward
    EXPECT_GT(r.number(300, "Crane/EngineLoad:AudioSource.volume"), 0.2f);
    EXPECT_GT(r.vec(400, "Crane:Rigidbody.velocity").z, 0.5f);
    EXPECT_EQ(r.at(400, "Crane/Beeper:AudioSource.playing"), "false");  // reverse, still rolling forward
    EXPECT_EQ(r.at(600, "Crane/Beeper:AudioSource.playing"), "false");
    // The engine's load: none idling or held on the brake; most pulling off (backwards or forwards),
    // less once moving.
    EXPECT_EQ(r.number(39, "Crane/EngineLoad:AudioSource.volume"), 0.0f);
    EXPECT_GT(r.number(60, "Crane/EngineLoad:AudioSource.volume"), 0.5f);
    EXPECT_EQ(r.number(200, "Crane/EngineLoad:AudioSource.volume"), 0.0f);
    EXPECT_GT(r.number(250, "Crane/EngineLoad:AudioSource.volume"), 0.5f);  // pulling off again
    EXPECT_LT(r.number(300, "Crane/EngineLoad:AudioSource.volume"),
              r.number(60, "Crane/EngineLoad:AudioSource.volume"));
    // Once it rolls back from the reverse at 40, until the throttle goes at 160; again once the reverse
    // from 380 has stopped the forward roll and turned it round, until 520.
    expectSpans(audioOf(*reverse_, "Crane/Beeper"), {{41, 90, 160, 163}, {420, 519, 520, 523}});
}

TEST_F(SoundLayersScenario, TheCraneMotorsPlayWhileTheirMotionsMoveAndTheCrateThumpsOnceWhenSetDown) {
    ASSERT_EQ(work_->exitCode, 0) << work_->err;
    EXPECT_EQ(work_->out.find("warning"), std::string::npos) << work_->out;
    // Slewed 620 to 1295, 2200 to 2537 and 3020 to 3358; each fades out within a few frames.
    expectSpans(audioOf(*work_, "Crane/CraneMotors/Slew"),
                {{620, 622, 1295, 1300}, {2200, 2202, 2537, 2542}, {3020, 3022, 3358, 3363}});
    // The winch: down to the crate, the lift, the setting down, and hauling in until the hook is home,
    // before the keys are let go at 3772.
    expectSpans(
        audioOf(*work_, "Crane/CraneMotors/Winch"),
        {{1500, 1502, 1865, 1870}, {2020, 2022, 2140, 2145}, {2800, 2802, 2938, 2943}, {3020, 3022, 3100, 3771}});
    const std::vector<AudioEvent> thumps = audioOf(*work_, "CargoCrate/Thump");
    ASSERT_EQ(thumps.size(), 1u);
    EXPECT_EQ(thumps[0].action, "one-shot");
    EXPECT_GT(thumps[0].frame, 2800);  // while it is winched down, not before
    EXPECT_LT(thumps[0].frame, 2938);
    EXPECT_EQ(readingsOf(work_->out).at(3900, "CargoCrate/Thump:LoadThump.thumps"), "1");
}

}  // namespace
}  // namespace outrigger::testing
