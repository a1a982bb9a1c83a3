// Play recorded and played back: scripted runs of driving (fingers on the
// touch controls) and of crane work (the keys of its bindings) on the play
// scene are recorded, then replayed headless beside a script that only
// prints; the replay prints the same bytes, the recording does not change the
// run it records, and a recording stripped of its input does not replay it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

struct Split {
    std::string input;   // the script without its stored settings
    std::string prints;  // its prints alone
    std::string seed;    // its stored settings, to put in the stores before either run
};

// Scripts here name their frames with "at" only, so lines can be taken out one by one.
Split split(const std::string& script) {
    Split parts;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const bool store = line.find(" store ") != std::string::npos;
        if (store)
            parts.seed += line + "\n";
        else
            parts.input += line + "\n";
        if (line.find(" print ") != std::string::npos) parts.prints += line + "\n";
    }
    return parts;
}

struct Case {
    const char* name;
    const char* script;
    const char* mustRecord;  // a line the recording must hold: the input came through
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ReplayScenario : public ::testing::TestWithParam<Case> {};

TEST_P(ReplayScenario, TheReplayPrintsWhatTheRecordedRunPrinted) {
    const Case& c = GetParam();
    ScratchDir dir(std::string("replay-") + c.name);
    const Split parts = split(readText(dataFile(std::string("scenarios/") + c.script)));
    writeText(dir / "input.script", parts.input);
    writeText(dir / "prints.script", parts.prints);
    writeText(dir / "seed.script", parts.seed);
    // Three stores alike: settings are not recorded, so each run starts from the same one.
    for (const char* store : {"plain.db", "recorded.db", "replayed.db"}) {
        const GameRun seeded = runGame({"--headless", "--scene", "MyMenu", "--script", (dir / "seed.script").string(),
                                        "--frames", "1", "--settings", (dir / store).string()});
        ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
    }
    const std::string recording = (dir / "run.replay").string();
    const GameRun plain = runGame({"--headless", "--scene", "MyGame", "--script", (dir / "input.script").string(),
                                   "--settings", (dir / "plain.db").string()});
    const GameRun recorded = runGame({"--headless", "--scene", "MyGame", "--script", (dir / "input.script").string(),
                                      "--settings", (dir / "recorded.db").string(), "--record", recording});
    const GameRun replayed = runGame({"--headless", "--replay", recording, "--script", (dir / "prints.script").string(),
                                      "--settings", (dir / "replayed.db").string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(recorded.out, plain.out) << "recording changed the run";
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(replayed.err, "");
    const std::string text = readText(recording);
    EXPECT_NE(text.find(c.mustRecord), std::string::npos) << text.substr(0, 2000);

    // Without its key and finger lines the recording plays another game.
    std::istringstream lines(text);
    std::string stripped;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("key ", 0) != 0 && line.rfind("finger ", 0) != 0) stripped += line + "\n";
    writeText(dir / "stripped.replay", stripped);
    const GameRun without = runGame(
        {"--headless", "--replay", (dir / "stripped.replay").string(), "--script", (dir / "prints.script").string()});
    // (A print may find nothing to print: the hook never left its rest.)
    EXPECT_TRUE(without.exitCode != 0 || without.out != recorded.out) << without.out;
}

INSTANTIATE_TEST_SUITE_P(Play, ReplayScenario,
                         ::testing::Values(Case{"touch-drive", "touch_drive.script", "\nfinger down "},
                                           Case{"crane-work", "crane_work.script", "\nkey down "}),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// The same recording drawn offscreen: the game passes through the same log lines in the same
// frames' order as the headless replay, and the picture of its last frame is written.
TEST(ReplayScenarioPicture, AnOffscreenReplayLogsWhatTheHeadlessOneLogs) {
    ScratchDir dir("replay-picture");
    writeText(dir / "drive.script", "at 20 touch down 0 on Controls/DrivePanel/Gas\nat 80 touch up 0\n");
    const std::string recording = (dir / "run.replay").string();
    const GameRun recorded =
        runGame({"--headless", "--scene", "MyGame", "--script", (dir / "drive.script").string(), "--frames", "120",
                 "--settings", (dir / "store.db").string(), "--record", recording});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const GameRun headless = runGame({"--headless", "--replay", recording});
    const GameRun drawn = runGame({"--replay", recording, "--screenshot", (dir / "last.png").string()});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    std::string expected;
    for (const OutputLine& line : outputLines(headless.out))
        if (line.text.rfind("setting ", 0) != 0) expected += line.text + "\n";
    std::string logged;
    std::istringstream lines(drawn.err + drawn.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("info: drawing with", 0) != 0 && line.rfind("info: screenshot written", 0) != 0)
            logged += line + "\n";
    EXPECT_EQ(logged, expected);
    EXPECT_GT(std::filesystem::file_size(dir / "last.png"), 1000u);
}

}  // namespace
}  // namespace outrigger::testing
