// A level's best run, kept from play and watched from the level selection:
// level 1 won by fingers and axes is kept beside the store; a slower win
// leaves it, a faster one replaces it; watched from the level selection it
// wins in the same frame with the same time left and the same pose, on any
// screen, whatever the player does meanwhile, and leaves the store as it was.
// What cannot be watched (another build's run, a cut-off file, a directory)
// hides the WATCH button with a note and a log line naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

GameRun play(const std::string& scene, const std::string& script, const ScratchDir& store,
             const std::string& size = "1280x720") {
    return runGame({"--headless", "--scene", scene, "--script", dataFile("scenarios/" + script), "--settings",
                    (store / "settings.db").string(), "--size", size});
}

std::string keptRun(const ScratchDir& store) { return readText(store / "best-runs/level-01.run"); }

// Everything in the store's folder but the best runs and the log, byte for byte.
std::string storeBytes(const ScratchDir& store) {
    std::string bytes;
    for (const auto& entry : std::filesystem::directory_iterator(store.path())) {
        const std::string name = entry.path().filename().string();
        if (name == "best-runs" || name == "outrigger.log") continue;
        bytes += name + ":" + readText(entry.path()) + "\n";
    }
    return bytes;
}

bool says(const GameRun& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

TEST(BestRunScenario, AFasterWinReplacesTheKeptRunAndASlowerOneLeavesIt) {
    ScratchDir store("best-run-order");
    const GameRun slow = play("MyGame", "best_run_level_01_slow.script", store);
    ASSERT_EQ(slow.exitCode, 0) << slow.err << slow.out;
    EXPECT_TRUE(says(slow,
                     "[515] info: best runs: level 1 won with 36.417 s left after 8.583 s (515 frames); kept "
                     "as the best in best-runs/level-01.run\n"))
        << slow.out;
    const std::string slowRun = keptRun(store);
    EXPECT_NE(slowRun.find("\nlevel-run 1 0\n"), std::string::npos) << slowRun;

    const GameRun fast = play("MyGame", "best_run_level_01.script", store);
    ASSERT_EQ(fast.exitCode, 0) << fast.err << fast.out;
    EXPECT_TRUE(says(fast,
                     "[454] info: best runs: level 1 won with 37.433 s left after 7.567 s (454 frames); kept "
                     "as the best in best-runs/level-01.run\n"))
        << fast.out;
    const std::string fastRun = keptRun(store);
    EXPECT_NE(fastRun, slowRun);

    const GameRun slowAgain = play("MyGame", "best_run_level_01_slow.script", store);
    ASSERT_EQ(slowAgain.exitCode, 0) << slowAgain.err << slowAgain.out;
    EXPECT_TRUE(says(slowAgain, "not more left than the kept best's 37.433 s; the best stays\n")) << slowAgain.out;
    EXPECT_EQ(keptRun(store), fastRun) << "a slower win replaced the best";
}

TEST(BestRunScenario, TheWatchWinsAsThePlayDidOnAnyScreenAndLeavesTheStoreAsItWas) {
    ScratchDir store("best-run-watch");
    const GameRun won = play("MyGame", "best_run_level_01.script", store);
    ASSERT_EQ(won.exitCode, 0) << won.err << won.out;
    const ScenarioReadings played = readingsOf(won.out);
    const std::string run = keptRun(store);
    const std::string bytes = storeBytes(store);

    const GameRun watched = play("LevelSelection", "best_run_watch.script", store);
    ASSERT_EQ(watched.exitCode, 0) << watched.err << watched.out;
    EXPECT_EQ(watched.out.find("warning"), std::string::npos) << watched.out;
    const ScenarioReadings r = readingsOf(watched.out);
    EXPECT_EQ(r.at(8, "Canvas/Watch.active"), "true");
    EXPECT_EQ(r.at(8, "Canvas/Watch/Caption:UiText.text"), "\"WATCH  7.6 s\"");
    EXPECT_EQ(r.at(14, "$scene.name"), "\"MyGame\"");
    EXPECT_EQ(r.at(14, "BestRunCanvas/Banner.active"), "true");
    // The play scene's first frame is 12: the win's frame 454 of the run is frame 465.
    EXPECT_TRUE(says(watched,
                     "[465] info: best runs: the watched run of level 1 won with 37.433 s left in frame "
                     "454, as recorded\n"))
        << watched.out;
    for (const char* what : {"Truck.position", "Truck.rotation", "LevelCanvas/CompletePanel.active",
                             "Levels/Level01/Countdown:Timerr.currentTime"})
        EXPECT_EQ(r.at(466, what), played.at(455, what)) << what;
    EXPECT_EQ(r.at(466, "$ads.shown"), "none");
    // The outcome shows for three seconds, then the level selection is back.
    EXPECT_TRUE(says(watched, "[646] info: scene \"LevelSelection\" loaded\n")) << watched.out;
    EXPECT_EQ(r.at(700, "$scene.name"), "\"LevelSelection\"");
    EXPECT_EQ(r.at(700, "$audio.volume"), "1") << "the win's silence outlived the watch";
    // No coins, no unlocks: the store and the kept run are as they were.
    EXPECT_EQ(storeBytes(store), bytes);
    EXPECT_EQ(keptRun(store), run);
    EXPECT_TRUE(says(watched, "[700] setting Coincount = 200\n")) << watched.out;

    EXPECT_EQ(play("LevelSelection", "best_run_watch.script", store).out, watched.out)
        << "the same watch printed different bytes";
    // On a 4:3 screen the fingers land elsewhere, the run does not: only the banner's width differs.
    const GameRun square = play("LevelSelection", "best_run_watch.script", store, "1024x768");
    ASSERT_EQ(square.exitCode, 0) << square.err;
    const ScenarioReadings s = readingsOf(square.out);
    EXPECT_TRUE(says(square,
                     "[465] info: best runs: the watched run of level 1 won with 37.433 s left in frame 454, "
                     "as recorded\n"))
        << square.out;
    EXPECT_EQ(s.at(466, "Truck.position"), played.at(455, "Truck.position"));
    EXPECT_EQ(storeBytes(store), bytes);
}

TEST(BestRunScenario, StopOrTheBackKeyLeavesTheWatchAtOnceWithoutItsWin) {
    ScratchDir store("best-run-stop");
    ASSERT_EQ(play("MyGame", "best_run_level_01.script", store).exitCode, 0);
    const std::string bytes = storeBytes(store);
    struct Leaving {
        const char* script;
        const char* loaded;  // the frame at whose end the level selection comes
    };
    for (const auto& [script, loaded] :
         {Leaving{"best_run_stop.script", "[201] info: scene \"LevelSelection\" loaded\n"},
          Leaving{"best_run_back.script", "[200] info: scene \"LevelSelection\" loaded\n"}}) {
        const GameRun stopped = play("LevelSelection", script, store);
        ASSERT_EQ(stopped.exitCode, 0) << script << stopped.err << stopped.out;
        EXPECT_TRUE(says(stopped, loaded)) << script << stopped.out;
        EXPECT_FALSE(says(stopped, "won with")) << script << stopped.out;
        const ScenarioReadings r = readingsOf(stopped.out);
        EXPECT_EQ(r.at(204, "$scene.name"), "\"LevelSelection\"") << script;
        EXPECT_EQ(r.at(204, "$time.scale"), "1") << script;
        EXPECT_EQ(r.at(204, "$audio.volume"), "1") << script;
        EXPECT_EQ(storeBytes(store), bytes) << script;
    }
}

TEST(BestRunScenario, WhatCannotBeWatchedHidesTheButtonAndTheLogNamesTheFile) {
    struct Case {
        const char* what;
        void (*spoil)(const std::filesystem::path& file);
        const char* note;
        const char* logged;  // after the file's path (a line number first for a file that was read)
    };
    const Case cases[] = {
        {"another build's run",
         [](const std::filesystem::path& file) {
             std::string text = readText(file);
             text.replace(text.find(" build ") + 7, 16, "00000000deadbeef");
             writeText(file, text);
         },
         "BEST RUN: made by another build", ":1: made by build 00000000deadbeef, and this is build "},
        {"a run cut off",
         [](const std::filesystem::path& file) {
             const std::string text = readText(file);
             writeText(file, text.substr(0, text.size() / 2));
         },
         "BEST RUN: broken", ": the file is cut off (its last line has no end)"},
        {"a directory",
         [](const std::filesystem::path& file) {
             std::filesystem::remove(file);
             std::filesystem::create_directories(file / "inside");
         },
         "BEST RUN: not a file", ": cannot read the best run: it is a directory"},
    };
    for (const Case& c : cases) {
        ScratchDir store("best-run-refused");
        ASSERT_EQ(play("MyGame", "best_run_level_01.script", store).exitCode, 0);
        const std::filesystem::path file = store / "best-runs/level-01.run";
        c.spoil(file);
        const GameRun chosen = play("LevelSelection", "best_run_refused.script", store);
        ASSERT_EQ(chosen.exitCode, 0) << c.what << chosen.err << chosen.out;
        const ScenarioReadings r = readingsOf(chosen.out);
        EXPECT_EQ(r.at(8, "Canvas/Watch.active"), "false") << c.what;
        EXPECT_EQ(r.at(8, "Canvas/WatchNote.active"), "true") << c.what;
        EXPECT_EQ(r.at(8, "Canvas/WatchNote:UiText.text"), std::string("\"") + c.note + "\"") << c.what;
        EXPECT_EQ(r.at(30, "$scene.name"), "\"LevelSelection\"") << c.what;
        const std::size_t at = chosen.out.find("warning: best runs: refused " + file.string());
        ASSERT_NE(at, std::string::npos) << c.what << chosen.out;
        const std::string line = chosen.out.substr(at, chosen.out.find('\n', at) - at);
        EXPECT_NE(line.find(c.logged), std::string::npos) << c.what << ": " << line;
    }
}

TEST(BestRunScenario, AWatchCallsOnlyWhatAButtonOfTheSceneCalls) {
    // A run edited to win the level by itself in its tenth frame: no button calls WinLevel, so the watch
    // leaves it out, says so naming the line, and plays the rest as recorded.
    ScratchDir store("best-run-calls");
    ASSERT_EQ(play("MyGame", "best_run_level_01.script", store).exitCode, 0);
    const std::filesystem::path file = store / "best-runs/level-01.run";
    std::string text = readText(file);
    std::size_t at = text.find("\nframe ");
    for (int frame = 1; frame < 10; ++frame) at = text.find("\nframe ", at + 1);
    const long line = static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n')) + 1;
    text.insert(at + 1, "operation \"LevelFlow\" \"GameHandler\" \"WinLevel\" 0\n");
    writeText(file, text);
    const GameRun watched = play("LevelSelection", "best_run_watch.script", store);
    ASSERT_EQ(watched.exitCode, 0) << watched.err << watched.out;
    EXPECT_TRUE(says(watched, "[21] warning: best runs: " + file.string() + ":" + std::to_string(line) +
                                  ": no button of the scene calls GameHandler WinLevel on \"LevelFlow\"; not called\n"))
        << watched.out;
    EXPECT_TRUE(says(watched,
                     "[465] info: best runs: the watched run of level 1 won with 37.433 s left in frame "
                     "454, as recorded\n"))
        << watched.out;
}

TEST(BestRunScenario, AKeptRunIsNoRecordingOfPlayForTheReplay) {
    ScratchDir store("best-run-replay");
    ASSERT_EQ(play("MyGame", "best_run_level_01.script", store).exitCode, 0);
    const std::string file = (store / "best-runs/level-01.run").string();
    const GameRun replayed = runGame({"--headless", "--replay", file});
    EXPECT_EQ(replayed.exitCode, 2);
    EXPECT_NE(replayed.err.find(file + ":1: a level's best run, watched from the level selection"), std::string::npos)
        << replayed.err;
}

}  // namespace
}  // namespace outrigger::testing
