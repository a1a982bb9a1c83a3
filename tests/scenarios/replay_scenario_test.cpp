// Play recorded and played back: scripted runs of driving (fingers on the
// touch controls) and of crane work (the keys of its bindings) on the play
// scene are recorded, then replayed headless beside a script that only
// prints; the replay prints the same bytes, the recording does not change the
// run it records, and a recording stripped of its input does not replay it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay_file.hpp"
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
                                           Case{"crane-work", "crane_work.script", "\nkey down "},
                                           Case{"tilt-drive", "tilt_drive.script", "\ntilt 9.218 3.355 0\n"}),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// The same recording drawn offscreen: the game passes through the same log lines in the same
// frames' order as the headless replay (past the renderer's own), and the picture of its last frame
// is written.
TEST(ReplayPicture, AnOffscreenReplayLogsWhatTheHeadlessOneLogs) {
    ScratchDir dir("replay-picture");
    writeText(dir / "drive.script", "at 20 touch down 0 on Controls/DrivePanel/Gas\nat 80 touch up 0\n");
    const std::string recording = (dir / "run.replay").string();
    const GameRun recorded =
        runGame({"--headless", "--scene", "MyGame", "--script", (dir / "drive.script").string(), "--frames", "120",
                 "--settings", (dir / "store.db").string(), "--record", recording});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const GameRun headless = runGame({"--headless", "--replay", recording});
    const GameRun drawn = runGame({"--replay", recording, "--screenshot", (dir / "last.png").string(),
                                   "--shader-cache", (dir / "shader-cache").string()});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    std::string expected;
    for (const OutputLine& line : outputLines(headless.out))
        if (line.text.rfind("setting ", 0) != 0) expected += line.text + "\n";
    std::string logged;
    std::istringstream lines(drawn.err + drawn.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("info: drawing with", 0) != 0 && line.rfind("info: screenshot written", 0) != 0 &&
            line.rfind("info: shader cache", 0) != 0 && line.rfind("info: graphics quality", 0) != 0)
            logged += line + "\n";
    EXPECT_EQ(logged, expected);
    EXPECT_GT(std::filesystem::file_size(dir / "last.png"), 1000u);
}

// Files the game will not replay, and scripts that do not go with a recording: each refused
// before the first frame, naming the file and the line, with exit code 2.
TEST(ReplayScenarioRefusals, BadRecordingsAndScriptsAreRefusedBeforeTheFirstFrame) {
    ScratchDir dir("replay-refusals");
    const std::string good = (dir / "good.replay").string();
    const GameRun made = runGame({"--headless", "--scene", "MyMenu", "--frames", "3", "--settings",
                                  (dir / "store.db").string(), "--record", good});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string text = readText(good);
    const std::size_t firstLineEnd = text.find('\n');
    // The same file from another build: its id differs.
    writeText(dir / "foreign.replay", "outrigger-replay 1 build 0" + text.substr(firstLineEnd));
    writeText(dir / "truncated.replay", text.substr(0, text.size() - 4));
    writeText(dir / "version.replay", "outrigger-replay 9" + text.substr(text.find(" build")));
    writeText(dir / "badline.replay",
              text.substr(0, firstLineEnd + 1) + "scene \"MyMenu\"\nscreen 1280 720 96\n" + "frame NaN\nend 1\n");
    std::filesystem::create_directory(dir / "folder.replay");
    {
        std::ofstream big(dir / "big.replay");
        big << text;
    }
    std::filesystem::resize_file(dir / "big.replay", kMaximumReplayBytes + 1);  // sparse: costs no disk
    writeText(dir / "hold.script", "at 2 hold Space\n");
    writeText(dir / "call.script", "at 2 call Flow:Main SelectLevel 4\n");
    writeText(dir / "late.script", "at end press Space\n");

    const std::string path = dir.path().string() + "/";
    struct Refusal {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::vector<Refusal> cases = {
        {{"--replay", path + "foreign.replay"}, path + "foreign.replay:1: recorded by build 0, and this is build "},
        {{"--replay", path + "truncated.replay"}, path + "truncated.replay:"},
        {{"--replay", path + "version.replay"},
         path + "version.replay:1: format version 9; this build reads version 1 only"},
        {{"--replay", path + "badline.replay"},
         path + "badline.replay:4: the frame length \"NaN\" is not a finite number"},
        {{"--replay", path + "folder.replay"}, path + "folder.replay"},
        {{"--replay", path + "big.replay"}, path + "big.replay"},
        {{"--replay", path + "missing.replay"}, path + "missing.replay"},
        {{"--replay", good, "--frames", "4"}, good + ": the recording holds 3 frames, fewer than the 4 asked for"},
        {{"--replay", good, "--script", path + "hold.script"},
         path + "hold.script:1: a script played beside a recording may only print"},
        {{"--scene", "MyGame", "--script", path + "call.script", "--record", path + "new.replay"},
         path + "call.script:1: a recorded run takes input and prints only; this action changes the game otherwise"},
        {{"--scene", "MyGame", "--script", path + "late.script", "--record", path + "new.replay"},
         path + "late.script:1: a recorded run takes input and prints only"},
        {{"--scene", "MyGame", "--record", path + "folder.replay"}, path + "folder.replay: it is a directory"},
    };
    for (const Refusal& c : cases) {
        std::vector<std::string> arguments{"--headless"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(c.arguments[1]);
        const GameRun run = runGame(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "") << "refused after it started";
    }
    const std::string folderError = runGame({"--headless", "--replay", path + "folder.replay"}).err;
    EXPECT_NE(folderError.find("directory"), std::string::npos) << folderError;
    const std::string bigError = runGame({"--headless", "--replay", path + "big.replay"}).err;
    EXPECT_NE(bigError.find("larger than"), std::string::npos) << bigError;
    const std::string truncatedError = runGame({"--headless", "--replay", path + "truncated.replay"}).err;
    EXPECT_NE(truncatedError.find("cut off"), std::string::npos) << truncatedError;
}

}  // namespace
}  // namespace outrigger::testing
