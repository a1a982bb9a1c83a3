// The game client from outside: screenshots rendered offscreen with no
// display (one of them of the question to quit), and a clear refusal to open
// a window where there is no display.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY"};

TEST(GameClient, WritesAScreenshotWithNoDisplay) {
    ScratchDir scratch("client-shot");
    const auto picture = scratch / "shot.png";
    const GameRun run = runGame({"--scene", "MyGame", "--frames", "10", "--screenshot", picture.string(), "--settings",
                                 (scratch / "settings.db").string()},
                                kNoDisplay);
    if (run.exitCode == 1 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no GL context on this machine: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(picture));
    const std::string bytes = readText(picture);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_NE(run.err.find("screenshot written to"), std::string::npos);
}

TEST(GameClient, ShowsTheQuestionToQuitAtAPhonesSize) {
    ScratchDir scratch("client-quit");
    const auto picture = scratch / "quit.png";
    const GameRun run = runGame({"--scene", "MyGame", "--frames", "3", "--size", "2340x1080", "--ask-quit",
                                 "--screenshot", picture.string(), "--settings", (scratch / "settings.db").string()},
                                kNoDisplay);
    if (run.exitCode == 1 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no GL context on this machine: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = readText(picture);
    ASSERT_GT(bytes.size(), 24u);
    // The PNG header's width and height, big-endian.
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    EXPECT_EQ(word(16), 2340u);
    EXPECT_EQ(word(20), 1080u);
}

TEST(GameClient, RefusesAWindowNobodyCouldSee) {
    ScratchDir scratch("client-window");
    const GameRun run = runGame({"--scene", "MyGame", "--settings", (scratch / "settings.db").string()}, kNoDisplay);
    if (run.exitCode == 1 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no GL context on this machine: " << run.err;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no display to open a window on"), std::string::npos) << run.err;
}

TEST(GameClient, BadScenesAndPathsAreReportedNotCrashedOn) {
    ScratchDir scratch("client-bad");
    const GameRun noScene = runGame({"--scene", "NoSuchScene", "--frames", "1", "--screenshot",
                                     (scratch / "a.png").string(), "--settings", (scratch / "s.db").string()},
                                    kNoDisplay);
    if (noScene.exitCode == 1 && noScene.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no GL context on this machine: " << noScene.err;
    EXPECT_EQ(noScene.exitCode, 2);
    EXPECT_NE(noScene.err.find("NoSuchScene"), std::string::npos) << noScene.err;

    const GameRun badPath =
        runGame({"--scene", "MyGame", "--frames", "1", "--screenshot",
                 (scratch / "no" / "such" / "folder" / "a.png").string(), "--settings", (scratch / "s.db").string()},
                kNoDisplay);
    EXPECT_EQ(badPath.exitCode, 1);
    EXPECT_NE(badPath.err.find("a.png"), std::string::npos) << badPath.err;
}

}  // namespace
}  // namespace outrigger::testing
