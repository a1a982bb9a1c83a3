// The game's command line: every option read as documented, and each kind of
// bad line refused with an error that names the argument at fault.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/command_line.hpp"

namespace outrigger::testing {
namespace {

using Arguments = std::vector<std::string>;

// An empty list is a valid command line. Empty strings mean that no scene, script or settings file
// was named.
TEST(CommandLine, NoArgumentsGiveTheDefaults) {
    const Result<CommandLine> parsed = parseCommandLine({});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_FALSE(parsed->headless);
    EXPECT_FALSE(parsed->help);
    EXPECT_EQ(parsed->scene, "");
    // The frame count is optional so that "not given" differs from a given 0, which is a valid
    // count in the next test.
    EXPECT_FALSE(parsed->frames.has_value());
    EXPECT_FLOAT_EQ(parsed->dt, 1.0f / 60.0f);
    EXPECT_EQ(parsed->script, "");
    EXPECT_EQ(parsed->settings, "");
}

TEST(CommandLine, EachOptionIsRead) {
    // The list starts with the first option; the program's own name is not part of it.
    const Result<CommandLine> parsed =
        parseCommandLine({"--headless", "--scene", "tests/data/scenarios/frame_model.json", "--frames", "305", "--dt",
                          "0.02", "--script", "frame model.script", "--settings", "/tmp/settings.db"});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_TRUE(parsed->headless);
    EXPECT_EQ(parsed->scene, "tests/data/scenarios/frame_model.json");
    // An absent count would compare unequal to 305, so this checks presence and value together.
    EXPECT_EQ(parsed->frames, 305L);
    // Exact equality holds when the text is read to the nearest float, the same value the literal
    // has.
    EXPECT_EQ(parsed->dt, 0.02f);
    // The space stays because a value is one whole argument and is not split again.
    EXPECT_EQ(parsed->script, "frame model.script");
    EXPECT_EQ(parsed->settings, "/tmp/settings.db");

    // The predicate looks at the fields a case is about, and sometimes at a neighbour that must
    // stay unset, as headless must with a scene name.
    struct Case {
        Arguments arguments;
        std::function<bool(const CommandLine&)> holds;
        const char* what;
    };
    // The values include the edges. A dt of 1 is the longest allowed, 1e-3 shows that exponents
    // are read, and "--frames 5 --frames 7" gives 7 because a later option overwrites an earlier
    // one. A single "-" is taken as a value, whereas an option such as "--headless" in a value's
    // place is not. The cases with an empty list check further defaults.
    const std::vector<Case> cases = {
        {{"--help"}, [](const CommandLine& o) { return o.help; }, "help"},
        {{"-h"}, [](const CommandLine& o) { return o.help; }, "short help"},
        {{"--scene", "Demo"}, [](const CommandLine& o) { return o.scene == "Demo" && !o.headless; }, "a scene name"},
        {{"--frames", "0"}, [](const CommandLine& o) { return o.frames == 0L; }, "no frames"},
        {{"--dt", "1"}, [](const CommandLine& o) { return o.dt == 1.0f; }, "the longest frame"},
        {{"--dt", "1e-3"}, [](const CommandLine& o) { return o.dt == 1e-3f; }, "a short frame"},
        {{"--frames", "5", "--frames", "7"}, [](const CommandLine& o) { return o.frames == 7L; }, "the last one wins"},
        {{"--scene", "-"}, [](const CommandLine& o) { return o.scene == "-"; }, "a value with one dash"},
        {{"--fullscreen"}, [](const CommandLine& o) { return o.fullscreen && !o.headless; }, "full screen"},
        {{"--screenshot", "shot.png", "--frames", "30"},
         [](const CommandLine& o) { return o.screenshot == "shot.png" && o.frames == 30L; },
         "a screenshot"},
        {{}, [](const CommandLine& o) { return o.width == 1280 && o.height == 720 && !o.askQuit; }, "the default size"},
        {{"--size", "2340x1080"}, [](const CommandLine& o) { return o.width == 2340 && o.height == 1080; }, "a size"},
        {{"--ask-quit"}, [](const CommandLine& o) { return o.askQuit; }, "the question to quit open"},
        {{}, [](const CommandLine& o) { return o.shaderCache.empty() && !o.markFirstFrame; }, "no cache, no mark"},
        {{"--shader-cache", "/tmp/programs"}, [](const CommandLine& o) { return o.shaderCache == "/tmp/programs"; },
         "a shader cache folder"},
        {{"--headless", "--mark-first-frame"}, [](const CommandLine& o) { return o.markFirstFrame && o.headless; },
         "the first frame marked"},
        {{}, [](const CommandLine& o) { return !o.quality; }, "no quality: the stored or the device's"},
        {{"--quality", "low"}, [](const CommandLine& o) { return o.quality == GraphicsQuality::Low; }, "low"},
        {{"--quality", "medium"}, [](const CommandLine& o) { return o.quality == GraphicsQuality::Medium; }, "medium"},
        {{"--quality", "high"}, [](const CommandLine& o) { return o.quality == GraphicsQuality::High; }, "high"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<CommandLine> result = parseCommandLine(c.arguments);
        // The assertion ends the whole test at the first refused line, since there would be no
        // options for the predicate to look at.
        ASSERT_TRUE(result) << result.error();
        EXPECT_TRUE(c.holds(*result));
    }
}

// Errors are compared whole, so a change to a message's wording must be made here too.
TEST(CommandLine, BadLinesGiveAClearError) {
    struct Case {
        Arguments arguments;
        std::string error;
    };
    // The first rows leave out a value, either at the end of the line or where another option
    // follows. The size "-1280x720" starts with one dash, so it counts as a value and is refused
    // as a size; "20x20" is well formed but below 64. The count of twenty nines is beyond a 64-bit
    // integer and must be refused rather than wrapped or clamped. "10x" and "1/60" begin with a
    // valid number, so the reader has to use up the whole argument. A dt of "nan" must fail as
    // well, although it compares false with both limits.
    const std::vector<Case> cases = {
        {{"--fast"}, R"(unknown argument "--fast")"},
        {{"Demo"}, R"(unknown argument "Demo")"},
        {{"--headless", "--scene"}, "--scene needs a value"},
        {{"--scene", "--headless"}, "--scene needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--settings"}, "--settings needs a value"},
        {{"--frames"}, "--frames needs a value"},
        {{"--dt"}, "--dt needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--size"}, "--size needs a value"},
        {{"--shader-cache"}, "--shader-cache needs a value"},
        {{"--size", "1280"}, R"(--size: "1280" is not WIDTHxHEIGHT in pixels (64 to 8192 each))"},
        {{"--size", "1280x"}, R"(--size: "1280x" is not WIDTHxHEIGHT in pixels (64 to 8192 each))"},
        {{"--size", "20x20"}, R"(--size: "20x20" is not WIDTHxHEIGHT in pixels (64 to 8192 each))"},
        {{"--size", "-1280x720"}, R"(--size: "-1280x720" is not WIDTHxHEIGHT in pixels (64 to 8192 each))"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot draws a picture and --headless draws nothing: use one of them"},
        {{"--script", "a.script"}, "--script plays a scenario with --headless or --screenshot FILE.png, not in a window"},
        {{"--frames", "many"}, R"(--frames: "many" is not a whole number of frames)"},
        {{"--frames", "-5"}, R"(--frames: "-5" is not a whole number of frames)"},
        {{"--frames", "2.5"}, R"(--frames: "2.5" is not a whole number of frames)"},
        {{"--frames", "10x"}, R"(--frames: "10x" is not a whole number of frames)"},
        {{"--frames", ""}, R"(--frames: "" is not a whole number of frames)"},
        {{"--frames", "99999999999999999999"}, R"(--frames: "99999999999999999999" is not a whole number of frames)"},
        {{"--dt", "0"}, R"(--dt: "0" is not a frame length in seconds (0 < dt <= 1))"},
        {{"--dt", "-0.5"}, R"(--dt: "-0.5" is not a frame length in seconds (0 < dt <= 1))"},
        {{"--dt", "1.5"}, R"(--dt: "1.5" is not a frame length in seconds (0 < dt <= 1))"},
        {{"--dt", "nan"}, R"(--dt: "nan" is not a frame length in seconds (0 < dt <= 1))"},
        {{"--dt", "inf"}, R"(--dt: "inf" is not a frame length in seconds (0 < dt <= 1))"},
        {{"--dt", "1/60"}, R"(--dt: "1/60" is not a frame length in seconds (0 < dt <= 1))"},
        {{"--quality"}, "--quality needs a value"},
        {{"--quality", "ultra"}, R"(--quality: "ultra" is not low, medium or high)"},
        {{"--quality", "High"}, R"(--quality: "High" is not low, medium or high)"},
        {{"--quality", "2"}, R"(--quality: "2" is not low, medium or high)"},
        // The first fault is the one reported.
        {{"--frames", "x", "--dt", "0"}, R"(--frames: "x" is not a whole number of frames)"},
    };
    for (const auto& c : cases) {
        std::string line;
        // Brackets make an empty argument visible: the case with an empty count is traced as
        // "[--frames] [] ".
        for (const auto& argument : c.arguments) line += "[" + argument + "] ";
        SCOPED_TRACE(line);
        const Result<CommandLine> result = parseCommandLine(c.arguments);
        // This check does not stop the loop, so one run of the test reports all the cases that
        // fail.
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = commandLineUsage();
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // a prefix.
    EXPECT_EQ(usage.rfind("usage: outrigger ", 0), 0u);
    // The list is kept by hand. An option added to the parser is not checked against the usage
    // text until its name is put here.
    for (const char* option :
         {"--headless", "--scene", "--frames", "--dt", "--script", "--settings", "--fullscreen", "--screenshot",
          "--shader-cache", "--mark-first-frame", "--quality", "--record", "--replay", "--ad-settings", "--size",
          "--ask-quit"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// A replay takes its scene, screen, frame lengths and first state from its recording.
TEST(CommandLine, RecordAndReplayTakeOnlyWhatTheyDoNotReplace) {
    // Recording may run without a window and may name its scene, since a recording has to start
    // from one.
    const Result<CommandLine> record = parseCommandLine({"--headless", "--scene", "MyGame", "--record", "run.replay"});
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->record, "run.replay");
    // A frame count and a script are allowed beside a replay because they replace nothing that the
    // recording holds. The test creates none of these files: the names are just stored.
    const Result<CommandLine> replay =
        parseCommandLine({"--headless", "--replay", "run.replay", "--frames", "10", "--script", "prints.script"});
    ASSERT_TRUE(replay) << replay.error();
    EXPECT_EQ(replay->replay, "run.replay");
    // A replay can also end in a picture or run full screen, as neither changes the recorded
    // input.
    EXPECT_TRUE(parseCommandLine({"--replay", "run.replay", "--screenshot", "last.png"}));
    EXPECT_TRUE(parseCommandLine({"--replay", "run.replay", "--fullscreen"}));

    struct Case {
        Arguments arguments;
        std::string error;
    };
    // A refused pair names the option at fault and the reason. The scene, frame length, screen
    // size and quit question all come from the recording, so a second value for one of them would
    // contradict it. The last row needs three options to fail: a replay takes a screenshot, and it
    // takes a script with --headless, but not the script and the screenshot together.
    const std::vector<Case> cases = {
        {{"--record"}, "--record needs a value"},
        {{"--replay"}, "--replay needs a value"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay: use one of them"},
        {{"--record", "a", "--screenshot", "b.png"}, "--record keeps the input of play; a screenshot takes none"},
        {{"--replay", "a", "--scene", "MyGame"},
         "--replay plays the scene its recording names; --scene is not taken with it"},
        {{"--replay", "a", "--dt", "0.1"}, "--replay gives every frame its recorded length; --dt is not taken with it"},
        {{"--replay", "a", "--size", "640x480"}, "--replay plays on its recorded screen; --size is not taken with it"},
        {{"--replay", "a", "--ask-quit"}, "--replay starts as its recording did; --ask-quit is not taken with it"},
        {{"--replay", "a", "--screenshot", "b.png", "--script", "c"},
         "--replay with a script of prints runs with --headless only"},
    };
    for (const auto& c : cases) {
        // The arguments are joined into one bracketed line that names the case when a check fails.
        std::string line;
        for (const auto& argument : c.arguments) line += "[" + argument + "] ";
        SCOPED_TRACE(line);
        const Result<CommandLine> result = parseCommandLine(c.arguments);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
    }
}

}  // namespace
}  // namespace outrigger::testing
