// Bad input from outside reaches the game's executable: each gets one clear
// message and a non-zero exit, never a crash, and stored progress survives.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

// Each test starts the game headless through runGame and judges it from outside, by its exit code
// and the text it left on out and err. Input files are written into a ScratchDir first, and the
// settings path points there too, so a run given one works on the test's own store. A broken
// scene, script or command line must end in exit code 2 with the reason on err. A corrupt settings
// store is tolerated instead: the run exits 0 and warns on out. The persistence test needs its two
// runs in order, as the second reads what the first stored.
TEST(BadInputScenario, BrokenSceneFilesGetOneMessageNamingFileObjectAndField) {
    struct Case {
        const char* name;
        const char* scene;
        // Each part is searched for on its own, so the order and the words between them are free
        // to change.
        std::vector<std::string> mustSay;
    };
    // Objects are named by their path from the root: Cab is a child of Truck, so its message must
    // say "Truck/Cab". In the bad JSON case the doubled comma comes after one line break, hence
    // ":2:".
    const Case cases[] = {
        {"wrong type",
         R"({"objects": [{"name": "Truck", "children": [{"name": "Cab",
              "components": [{"type": "FrameProbe", "fields": {"tickSeconds": "fast"}}]}]}]})",
         {"object \"Truck/Cab\"", "FrameProbe", "field \"tickSeconds\"", "expected a finite number"}},
        {"unknown field",
         R"({"objects": [{"name": "Truck", "components": [{"type": "FrameProbe", "fields": {"speed": 1}}]}]})",
         {"object \"Truck\"", "unknown field \"speed\""}},
        {"unknown component",
         R"({"objects": [{"name": "Truck", "components": [{"type": "Teleporter"}]}]})",
         {"object \"Truck\"", "unknown component class \"Teleporter\""}},
        {"bad JSON", "{\"objects\": [\n  {\"name\": \"Truck\",,}\n]}", {":2:", "bad JSON"}},
        {"duplicate path", R"({"objects": [{"name": "Truck"}, {"name": "Truck"}]})",
         {"object \"Truck\"", "duplicate object path"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch("broken-scene");
        const auto sceneFile = scratch / "broken.json";
        writeText(sceneFile, c.scene);
        GameRun run = runGame({"--headless", "--scene", sceneFile.string(), "--settings",
                               (scratch / "settings.db").string()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");  // nothing of the scene ran
        EXPECT_NE(run.err.find(sceneFile.string()), std::string::npos) << run.err;
        for (const auto& part : c.mustSay) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
        // Exactly one line break: a second message fails this, and so does a message that lacks
        // its final newline.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(BadInputScenario, BadScriptLineNamesFileAndLine) {
    ScratchDir scratch("bad-script");
    const auto script = scratch / "broken.script";
    writeText(script, "# fine\nat 1 print $time.scale\nat 2 jump high\n");
    GameRun run = runGame({"--headless", "--scene", dataFile("scenarios/frame_model.json"), "--script",
                           script.string(), "--settings", (scratch / "settings.db").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(script.string() + ":3: unknown action \"jump\""), std::string::npos) << run.err;
}

TEST(BadInputScenario, BadCommandLineGetsUsage) {
    GameRun run = runGame({"--headless", "--frames", "many"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--frames"), std::string::npos);
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
}

TEST(BadInputScenario, SettingsWrittenByOneRunAreReadByTheNext) {
    ScratchDir scratch("settings-persist");
    // Both runs get this same path; it is all that links them.
    const auto settings = (scratch / "settings.db").string();
    const auto store = scratch / "store.script";
    writeText(store, "at 1 store Coincount 200\nat 1 store LevelSelected 3\n");
    GameRun first = runGame({"--headless", "--scene", dataFile("scenarios/frame_model_next.json"), "--frames", "2",
                             "--script", store.string(), "--settings", settings});
    // Stops here on failure, since the second run's readings would mean nothing without the first.
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("setting Coincount = 200"), std::string::npos);

    const auto read = scratch / "read.script";
    // This script stores nothing, so the 200 and 3 it prints have to come from the settings file.
    writeText(read, "at 1 print $settings.Coincount\nat 1 print $settings.LevelSelected\n");
    GameRun second = runGame({"--headless", "--scene", dataFile("scenarios/frame_model_next.json"), "--frames", "1",
                              "--script", read.string(), "--settings", settings});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("[1] print $settings.Coincount = 200"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("[1] print $settings.LevelSelected = 3"), std::string::npos) << second.out;
    // The log file sits beside the store.
    EXPECT_NE(readText(scratch / "outrigger.log").find("scene \"frame_model_next\" loaded"), std::string::npos);
}

TEST(BadInputScenario, CorruptStoreIsMovedAsideAndTheRunStillStarts) {
    ScratchDir scratch("settings-corrupt");
    const auto settings = scratch / "settings.db";
    // The control bytes contain no zero, which would end the literal early and shorten the string.
    const std::string garbage = "this is not a settings store, just bytes\x01\x02\x03";
    writeText(settings, garbage);
    GameRun run = runGame({"--headless", "--scene", dataFile("scenarios/frame_model_next.json"), "--frames", "3",
                           "--settings", settings.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("warning:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("newcomer: started"), std::string::npos);
    // Whole contents are compared, so a shortened or altered copy fails as well as a lost one.
    EXPECT_EQ(readText(scratch / "settings.db.corrupt-1"), garbage);  // the old bytes are kept
}

}  // namespace
}  // namespace outrigger::testing
