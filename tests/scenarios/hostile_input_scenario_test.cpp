// Hostile input from outside, through the game's own executable: each family
// is refused with one message naming the file and the place and a non-zero
// exit, never a crash (the sanitizer build runs this too) or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

// Feeds the game executable broken or extreme scene files and scripts and checks how it turns them
// down. Tables hold one row per family of bad input; a loop writes the row's text to a scratch
// file, runs the game on it and compares the exit code and stderr with what the row demands. Bad
// scenes exit with 2, bad scripts with 2 or 1 depending on when the fault shows. The last test is
// the counterpart: an extreme but legal value that must run through.
std::string nestedChildren(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    // Closes as many levels as were opened, so the text stays well formed and only its depth can
    // be refused. One level gives {"objects": [{"name": "N", "children": []}]}.
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// Wraps the number 1 in the given count of brackets: a depth of 2 makes the value [[1]].
std::string deepFieldValue(int depth) {
    return R"({"objects": [{"name": "P", "components": [{"type": "FrameProbe", "fields": {"tickSeconds": )" +
           std::string(static_cast<std::size_t>(depth), '[') + "1" + std::string(static_cast<std::size_t>(depth), ']') +
           "}}]}]}";
}

// One row of the scene table. A row fills either scene or path; the loop goes by path, so a row
// with both would ignore its scene text.
struct SceneCase {
    const char* family;
    std::string scene;                 // written to the scene file; empty: `path` is used as it is
    std::string path;                  // a special file given as the scene
    std::vector<std::string> mustSay;  // fragments of the one line on stderr
};

TEST(HostileInputScenario, EachFamilyOfBadSceneFileIsRefusedWithFileAndPlace) {
    // The numbers are picked to fail at different stages. 1e309 exceeds the largest double, about
    // 1.8e308, and fails as JSON; 1e300 parses but exceeds the largest float, about 3.4e38, and
    // fails at its field; 3e38 fits a float, so only the range check can refuse it.
    const std::vector<SceneCase> cases = {
        {"number past a double", R"({"objects": [{"name": "P", "position": [0, 1e309, 0]}]})", "",
         {":1:", "bad JSON", "number overflow parsing '1e309'"}},
        {"number past a float", R"({"objects": [{"name": "P", "position": [0, 1e300, 0]}]})", "",
         {"object \"P\"", "field \"position\""}},
        {"children nested 10000 deep", nestedChildren(10000), "", {":1:", "nested deeper than 64 levels"}},
        {"array value nested 100000 deep", deepFieldValue(100000), "", {":1:", "nested deeper than 64 levels"}},
        {"key given twice", R"({"objects": [{"name": "P", "name": "Q"}]})", "",
         {"/objects/0: the key \"name\" is given twice"}},
        {"a box size past physical sense",
         R"({"objects": [{"name": "P", "components": [{"type": "BoxCollider", "fields": {"size": [1, 1e30, 1]}}]}]})",
         "", {"object \"P\"", "BoxCollider", "field \"size\": 1e+30 is outside the sensible range 0 to 10000"}},
        {"a mass past physical sense",
         R"({"objects": [{"name": "P", "components": [{"type": "Rigidbody", "fields": {"mass": 3e38}}]}]})", "",
         {"field \"mass\": 3e+38 is outside the sensible range 0 to 1e+07"}},
        {"a negative mass",
         R"({"objects": [{"name": "P", "components": [{"type": "Rigidbody", "fields": {"mass": -5}}]}]})", "",
         {"field \"mass\": -5 is outside the sensible range 0 to 1e+07"}},
        {"a spring past physical sense",
         R"({"objects": [{"name": "P", "components": [{"type": "WheelCollider", "fields": {"spring": 1e30}}]}]})", "",
         {"WheelCollider", "field \"spring\": 1e+30 is outside the sensible range"}},
        {"a joint axis past physical sense",
         R"({"objects": [{"name": "P", "components": [{"type": "Rigidbody"},
              {"type": "ConfigurableJoint", "fields": {"axis": [3e38, 0, 0]}}]}]})", "",
         {"ConfigurableJoint", "field \"axis\": 3e+38 is outside the sensible range -1000 to 1000"}},
        {"endless file", "", "/dev/zero", {"/dev/zero: cannot read the scene file: it is a character device"}},
        {"a directory", "", "/tmp", {"/tmp: cannot read the scene file: it is a directory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // Made anew for each row, so no settings or scene file carries over from the row before.
        ScratchDir scratch("hostile-scene");
        std::string sceneFile = c.path;
        if (sceneFile.empty()) {
            sceneFile = (scratch / "hostile.json").string();
            writeText(sceneFile, c.scene);
        }
        GameRun run = runGame({"--headless", "--scene", sceneFile, "--settings", (scratch / "settings.db").string()});
        EXPECT_EQ(run.exitCode, 2);
        // Nothing on stdout shows the refusal came before the run printed anything.
        EXPECT_EQ(run.out, "");
        // rfind with position 0 can match only at the very start, so the message must begin with
        // the file's name.
        EXPECT_EQ(run.err.rfind(sceneFile, 0), 0u) << run.err;
        for (const auto& part : c.mustSay) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err.substr(0, 500);
        // The deepest row's scene is over 200000 bytes long, so echoing it would break this limit
        // at once.
        EXPECT_LT(run.err.size(), 400u);  // no whole value in the message
    }
}

TEST(HostileInputScenario, AnOversizedSceneFileIsRefusedBeforeItIsRead) {
    ScratchDir scratch("hostile-big");
    const auto big = scratch / "big.json";
    {
        // The enclosing block closes the stream, so the last bytes are flushed before the game
        // opens the file.
        std::ofstream out(big, std::ios::binary);
        out << R"({"objects": [{"name": "P", "tag": ")";
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 50; ++i) out << block;  // 50 MiB
        // Ends the text as valid JSON, which leaves size as the only ground for refusal.
        out << R"("}]})";
    }
    GameRun run = runGame({"--headless", "--scene", big.string(), "--settings", (scratch / "settings.db").string()});
    EXPECT_EQ(run.exitCode, 2);
    // Compared for equality, so this must be the only thing on stderr.
    EXPECT_EQ(run.err, big.string() + ": the scene file is larger than 16 MiB, the most it may be\n");
}

struct ScriptCase {
    const char* family;
    std::string script;
    std::string mustSay;  // after "<script>:"
    int exitCode;         // 2: refused before the run; 1: an action that failed stops it
};

TEST(HostileInputScenario, EachFamilyOfBadScriptIsRefusedWithFileAndLine) {
    // 9223372036854775807 is the largest signed 64-bit number. The first row names it directly; in
    // the second it counts from frame 1000000000, and that sum would not fit in 64 bits.
    const std::vector<ScriptCase> cases = {
        {"frame past the limit", "at 1 print $time.frame\nat 9223372036854775807 quit\n",
         "2: frame 9223372036854775807 is past the last frame a script may name (1000000000)", 2},
        {"after past a late at", "at 1000000000 quit\nafter 9223372036854775807 quit\n",
         "2: frame 9223372036854775807 after frame 1000000000 is past the last frame a script may name", 2},
        {"a value past a double", "at 1 set Alpha:FrameProbe.tickSeconds 1e309\n",
         "1: field \"tickSeconds\": expected a finite number", 1},
        {"a value nested 100000 deep",
         "at 1 set Alpha:FrameProbe.tickSeconds " + std::string(100000, '[') + std::string(100000, ']') + "\n",
         "1: field \"tickSeconds\": expected a finite number", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        ScratchDir scratch("hostile-script");
        const auto script = scratch / "hostile.script";
        writeText(script, c.script);
        // The scene is a good one, so a failure can only come from the script.
        GameRun run = runGame({"--headless", "--scene", dataFile("scenarios/frame_model.json"), "--script",
                               script.string(), "--settings", (scratch / "settings.db").string()});
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Each mustSay starts with the line number, so the joined text reads as path, line,
        // message. It is searched for anywhere in stderr, not just at the start.
        EXPECT_NE(run.err.find(script.string() + ":" + c.mustSay), std::string::npos) << run.err.substr(0, 500);
        EXPECT_LT(run.err.size(), 400u);
    }
}

TEST(HostileInputScenario, AHugeTimeScaleRunsItsFramesWithCappedSteps) {
    ScratchDir scratch("hostile-timescale");
    const auto script = scratch / "fast.script";
    // 3e38 is just below the largest float, so it is accepted as a finite scale.
    writeText(script, "at 1 timescale 3e38\nat 5 print $time.frame\nat 6 quit\n");
    GameRun run = runGame({"--headless", "--scene", dataFile("scenarios/frame_model.json"), "--script",
                           script.string(), "--settings", (scratch / "settings.db").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // An action at frame 5 runs before that frame does, so the counter reads 4: frames are still
    // counted one by one at this scale.
    EXPECT_NE(run.out.find("[5] print $time.frame = 4"), std::string::npos) << run.out.substr(0, 2000);
}

}  // namespace
}  // namespace outrigger::testing
