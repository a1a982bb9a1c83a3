// The best runs' files: where they go, the rule that replaces one, the
// atomic write, and every way a file in a level's place is refused.
#include "app/best_run_store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

// Sixteen hex digits, the same form replayBuildId gives. The stores and runText's default share
// this id, so a run is refused for its build just where a test passes another one.
constexpr const char* kBuild = "0123456789abcdef";

// The level and the time left are the arguments; the rest is fixed. Two results for one level
// therefore differ in secondsLeft alone, and a comparison of them can turn on nothing else.
LevelRunFacts runOf(std::int32_t level, float left) {
    LevelRunFacts facts;
    facts.level = level;
    facts.vehicle = 2;
    facts.secondsTaken = 12.5f;
    facts.secondsLeft = left;
    facts.fixedStepRemainder = 0.0125;
    facts.stored = {{"Coincount", 400}, {"LevelSelected", level}};
    return facts;
}

// A level's run of two frames, as the keeper writes one.
std::string runText(std::int32_t level, float left, const std::string& build = kBuild) {
    // The fields go by position: build id, scene, the quit question, ad settings, then the level's
    // run.
    ReplayFacts facts{build, "MyGame", false, "", runOf(level, left)};
    std::string text = formatReplayHeader(facts) + "\n";
    for (const std::string& line : formatReplayFacts(facts)) text += line + "\n";
    ReplayEvent frame;
    frame.kind = ReplayEventKind::Frame;
    frame.value = 0.016666668f;
    ReplayEvent operation;
    operation.kind = ReplayEventKind::Operation;
    operation.name = "PowerHub";
    operation.className = "ONOFFTruckCrane";
    operation.operation = "StartTruck";
    text += formatReplayEvent(operation) + "\n" + formatReplayEvent(frame) + "\n" + formatReplayEvent(frame) + "\n";
    // The count must equal the frame lines above, or the parser refuses the text.
    return text + formatReplayEnd(2) + "\n";
}

TEST(BestRunStore, LivesInAFolderBesideTheSettingsFile) {
    EXPECT_EQ(bestRunFolderFor("/home/pat/.local/share/outrigger/settings.db"),
              std::filesystem::path("/home/pat/.local/share/outrigger/best-runs"));
    // A bare file name has no parent folder, so the runs go beside it in the current one.
    EXPECT_EQ(bestRunFolderFor("settings.db"), std::filesystem::path("./best-runs"));
    // An empty path stands for no folder, and a store built on one says below that it does not
    // keep runs.
    EXPECT_TRUE(bestRunFolderFor("").empty()) << "settings in memory keep no runs";
    const BestRunStore store("/data/best-runs", kBuild);
    // The level is padded to two digits: 7 gives level-07 and 20 stays level-20.
    EXPECT_EQ(store.fileFor(7), std::filesystem::path("/data/best-runs/level-07.run"));
    EXPECT_EQ(store.fileFor(20), std::filesystem::path("/data/best-runs/level-20.run"));
    EXPECT_FALSE(BestRunStore("", kBuild).keeps());
}

// The comparison is strict: 20.0 against 20.0 keeps the old run, while 0.01 against 0.0 replaces
// it.
TEST(BestRunStore, OnlyMoreTimeLeftReplacesTheKeptRun) {
    struct Case {
        float won, kept;
        bool replaces;
    };
    for (const Case& c :
         {Case{20.5f, 20.0f, true}, Case{20.0f, 20.0f, false}, Case{19.99f, 20.0f, false}, Case{0.01f, 0.0f, true}}) {
        EXPECT_EQ(beatsKeptRun(runOf(1, c.won), runOf(1, c.kept)), c.replaces) << c.won << " against " << c.kept;
    }
}

TEST(BestRunStore, KeepsARunWholeAndReadsItBack) {
    ScratchDir scratch("best-run-store-keep");
    const BestRunStore store(scratch / "best-runs", kBuild);
    // Asking about a level is valid before the folder exists, and the answer is no.
    EXPECT_FALSE(store.holdsSomething(3));
    ASSERT_TRUE(store.keep(3, runText(3, 20.0f))) << "the folder is made on the first keep";
    ASSERT_TRUE(store.keep(3, runText(3, 25.0f)));
    const Result<Replay> read = store.read(3);
    ASSERT_TRUE(read) << read.error();
    // Exact equality is meant here and on the next line: the text form must give back the same
    // float and double.
    EXPECT_EQ(read->facts.levelRun->secondsLeft, 25.0f) << "the second keep replaced the first";
    EXPECT_EQ(read->facts.levelRun->fixedStepRemainder, 0.0125);
    EXPECT_EQ(read->frames, 2);
    EXPECT_EQ(readText(store.fileFor(3)), runText(3, 25.0f));
    // The whole folder is listed, so a leftover under any name would make the list differ from the
    // single expected file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch / "best-runs"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"level-03.run"}) << "no temporary file is left behind";
}

TEST(BestRunStore, RefusesWhatCannotBeWatchedNamingTheFileAndLine) {
    struct Case {
        const char* what;
        std::string text;  // written as level 4's file
        const char* expected;
    };
    // The cases cut or edit this valid text, so each differs from a readable run in one respect.
    const std::string good = runText(4, 10.0f);
    const std::vector<Case> cases = {
        {"another build's run", runText(4, 10.0f, "fedcba9876543210"),
         "level-04.run:1: made by build fedcba9876543210"},
        {"a run cut off before its end", good.substr(0, good.rfind("end")), "the file is cut off"},
        {"a run cut off inside a line", good.substr(0, good.size() - 3), "its last line has no end"},
        {"another level's run", runText(5, 10.0f), "level-04.run:1: a run of level 5, not of level 4"},
        {"a whole recording of play",
         "outrigger-replay 1 build " + std::string(kBuild) + "\nscene \"MyGame\"\nframe 0.5\nend 1\n",
         "a recording of play, not a level's run"},
        {"a run that says no win",
         [&] {
             std::string text = good;
             // The added 1 takes the newline too. Without it an empty line would stay behind and
             // be refused for that instead.
             text.erase(text.find("won "), text.find('\n', text.find("won ")) - text.find("won ") + 1);
             return text;
         }(),
         "says no \"won\""},
        {"a pointer in a run",
         [&] {
             std::string text = good;
             text.insert(text.find("frame"), "screen 1280 720 96\n");
             return text;
         }(),
         "level-04.run:9: a level's run holds keys, axes, operations, time scales and frames only"},
        {"a bad source",
         [&] {
             std::string text = good;
             text.insert(text.find("frame"), "key down 32 finger-x\n");
             return text;
         }(),
         "level-04.run:9: \"finger-x\" is not a finger"},
    };
    for (const Case& c : cases) {
        // A new folder per case keeps one case's file from standing in for the next.
        ScratchDir scratch("best-run-store-refused");
        const BestRunStore store(scratch / "best-runs", kBuild);
        // The file is written past keep, which would otherwise have made the folder.
        std::filesystem::create_directories(scratch / "best-runs");
        writeText(store.fileFor(4), c.text);
        // This asks whether something is in the level's place, not whether it can be read.
        EXPECT_TRUE(store.holdsSomething(4));
        const Result<Replay> read = store.read(4);
        ASSERT_FALSE(read) << c.what;
        // A part of the error is matched, because the scratch folder's path can stand before the
        // file name.
        EXPECT_NE(read.error().find(c.expected), std::string::npos) << c.what << ": " << read.error();
    }
}

TEST(BestRunStore, ADirectoryOrAHugeFileInALevelsPlaceIsRefusedAndLeftAlone) {
    ScratchDir scratch("best-run-store-odd");
    const BestRunStore store(scratch / "best-runs", kBuild);
    // This makes a directory with the very name of level 6's file.
    std::filesystem::create_directories(store.fileFor(6));
    // With a file inside, a keep that cleared or replaced the directory would show up in the last
    // check on it.
    writeText(store.fileFor(6) / "inside", "mine");
    ASSERT_FALSE(store.read(6));
    EXPECT_NE(store.read(6).error().find("directory"), std::string::npos) << store.read(6).error();
    const Status kept = store.keep(6, runText(6, 30.0f));
    ASSERT_FALSE(kept);
    EXPECT_NE(kept.error().find("level-06.run: it is a directory"), std::string::npos) << kept.error();
    EXPECT_EQ(readText(store.fileFor(6) / "inside"), "mine");

    // One byte over the limit is the smallest size that must be refused. The text is no run
    // either, so the error must be about size and not about the header.
    writeText(store.fileFor(8), std::string(kMaximumBestRunBytes + 1, 'x'));
    ASSERT_FALSE(store.read(8));
    EXPECT_NE(store.read(8).error().find("larger"), std::string::npos) << store.read(8).error();
}

}  // namespace
}  // namespace outrigger::testing
