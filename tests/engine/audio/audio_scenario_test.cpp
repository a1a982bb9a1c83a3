// Sound seen from outside: the game's executable runs a scene headless from a
// script and prints what its sources played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

// Runs the executable on a two-source scene and checks the lines it prints. One source waits for
// the script to play it; the other loops from the start. The scene and a script are written to a
// scratch folder, the run is made with a fixed frame length, and its output is then picked apart
// by frame number and line start. One test follows a good script to its end, the other gives one
// bad action per run.
constexpr const char* kScene = R"({"objects": [
    {"name": "Truck", "children": [{"name": "SoundSus", "components": [
        {"type": "AudioSource", "fields": {"clip": "suspension", "playOnAwake": false}}]}]},
    {"name": "Engine", "components": [{"type": "AudioSource", "fields": {"clip": "engine", "loop": true}}]}
]})";

// Frames of 1/8 s: the half-second suspension clip lasts four frames.
constexpr const char* kScript = R"(
at 1 set $audio.clipLength.suspension 0.5
at 1 set $audio.defaultClipLength 4
at 1 call Truck/SoundSus:AudioSource Play
at 4 print Truck/SoundSus:AudioSource.playing
at 5 print Truck/SoundSus:AudioSource.playing
at 5 print Engine:AudioSource.time
at 5 set Engine:AudioSource.pitch 2
at 7 print Engine:AudioSource.time
at 7 activate Engine false
at 8 print Engine:AudioSource.oneShots
at end print $audio.voices
at end print $audio.log
)";

// Ten frames of 0.125 s make a run of 1.25 s. That frame length is an exact binary fraction, so
// the times printed can be compared as text.
GameRun runAudioScript(const std::string& script, const std::string& name) {
    ScratchDir scratch(name);
    writeText(scratch / "scene.json", kScene);
    writeText(scratch / "audio.script", script);
    return runGame({"--headless", "--scene", (scratch / "scene.json").string(), "--script",
                    (scratch / "audio.script").string(), "--frames", "10", "--dt", "0.125", "--settings",
                    (scratch / "settings.db").string()});
}

// Searching backwards from position 0 can match only at the start of the line, which makes rfind a
// "starts with" test. Lines keep the order they were printed in, so comparing the whole list also
// catches extra or misplaced ones.
std::vector<std::string> linesFrom(const GameRun& run, long frame, const std::string& start) {
    std::vector<std::string> found;
    for (const auto& line : outputLines(run.out))
        if (line.frame == frame && line.text.rfind(start, 0) == 0) found.push_back(line.text);
    return found;
}

TEST(AudioScenario, RunnerPrintsSourceStateVoicesAndTheRecordOfWhatPlayed) {
    const GameRun run = runAudioScript(kScript, "audio-scenario");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The clip was started before frame 1, so three frames, 0.375 s of its 0.5 s, have played when
    // frame 4's actions run. By frame 5's actions the fourth has ended it.
    EXPECT_EQ(linesFrom(run, 4, "print"),
              (std::vector<std::string>{"print Truck/SoundSus:AudioSource.playing = true"}));
    EXPECT_EQ(linesFrom(run, 5, "print"), (std::vector<std::string>{"print Truck/SoundSus:AudioSource.playing = false",
                                                                      "print Engine:AudioSource.time = 0.5"}));
    // A field the script writes reaches the voice at the frame's late update, so frame 5 still
    // plays at pitch 1 and frame 6 at pitch 2: 0.5 + 0.125 + 0.25.
    EXPECT_EQ(linesFrom(run, 7, "print"), (std::vector<std::string>{"print Engine:AudioSource.time = 0.875"}));
    EXPECT_EQ(linesFrom(run, 8, "print"), (std::vector<std::string>{"print Engine:AudioSource.oneShots = 0"}));
    // Stopped sources stay in the list. Their time is back at 0, but the engine keeps the pitch of
    // 2 that the script gave it.
    EXPECT_EQ(linesFrom(run, 10, "voice"),
              (std::vector<std::string>{"voice Engine \"engine\" stopped loop volume 1 pitch 2 time 0 one-shots 0",
                                        "voice Truck/SoundSus \"suspension\" stopped once volume 1 pitch 1 time 0 "
                                        "one-shots 0"}));
    // Actions run before their frame, so the engine counts them in the frame before.
    EXPECT_EQ(linesFrom(run, 10, "print $audio"),
              (std::vector<std::string>{"print $audio.voices = 2", "print $audio.log = 4"}));
    // A clip that runs out is recorded as "end", one cut off as "stop". The engine was switched
    // off by an action at frame 7, which counts as frame 6.
    EXPECT_EQ(linesFrom(run, 10, "audio"),
              (std::vector<std::string>{"audio frame 0: play Engine \"engine\" volume 1 pitch 1 loop",
                                        "audio frame 0: play Truck/SoundSus \"suspension\" volume 1 pitch 1 once",
                                        "audio frame 4: end Truck/SoundSus \"suspension\"",
                                        "audio frame 6: stop Engine \"engine\""}));
}

TEST(AudioScenario, BadAudioActionsStopTheRunWithTheScriptLine) {
    struct Case {
        std::string line;
        std::string error;
    };
    // Each line is the entire script of its run, so no earlier action can be the cause of the
    // error.
    const Case cases[] = {
        {"at 2 set $audio.clipLength.horn -1", "a clip length must be a number of seconds above 0, got -1"},
        {"at 2 set $audio.defaultClipLength \"long\"", "\"$audio.defaultClipLength\" takes a number, got \"long\""},
        {"at 2 set $audio.loudness 1", "unknown value \"$audio.loudness\""},
        {"at 2 print Engine:AudioSource.loudness", "AudioSource has no field \"loudness\""},
        {"at 2 set Engine:AudioSource.clip 5",
         "field \"clip\": expected a clip name string or null, got an integer"},
    };
    for (const Case& c : cases) {
        const GameRun run = runAudioScript(c.line + "\n", "audio-bad-action");
        EXPECT_EQ(run.exitCode, 1) << c.line;
        // The 1 is the script's line number. Only the end of the path's message is matched, since
        // the scratch folder's path comes before it.
        EXPECT_NE(run.err.find(":1: " + c.error), std::string::npos) << c.line << "\n" << run.err;
    }
}

}  // namespace
}  // namespace outrigger::testing
