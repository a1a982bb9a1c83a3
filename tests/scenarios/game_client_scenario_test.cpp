// The game client from outside: screenshots rendered offscreen with no
// display (one of them of the question to quit), and a clear refusal to open
// a window where there is no display.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

// Runs the game executable as its own process and judges it by exit code, stdout, stderr and the
// files it leaves behind. Each test works in its own scratch folder, so settings, pictures and
// cached shaders are shared only between runs of the same test. Runs that need a GL context skip
// when the game exits with 1 and says it cannot open a window, and that check has to come before
// the exit code is asserted.
const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY"};

TEST(GameClient, WritesAScreenshotWithNoDisplay) {
    ScratchDir scratch("client-shot");
    const auto picture = scratch / "shot.png";
    const GameRun run = runGame({"--scene", "MyGame", "--frames", "10", "--screenshot", picture.string(), "--settings",
                                 (scratch / "settings.db").string()},
                                kNoDisplay);
    // Exit code 1 also stands for real failures, so the message text must match too before the
    // test is skipped.
    if (run.exitCode == 1 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no GL context on this machine: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(picture));
    const std::string bytes = readText(picture);
    // Asserted rather than expected, because the checks below take bytes out of the string.
    ASSERT_GT(bytes.size(), 1000u);
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Written on a worker while the game shut down: whole by the time the process has ended.
    int width = 0, height = 0, channels = 0;
    // Decoding the whole picture catches a file cut short, which the signature alone would not.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    EXPECT_NE(pixels, nullptr) << stbi_failure_reason();
    stbi_image_free(pixels);
    // No --size is given here, so these are the dimensions the game picks by itself.
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_NE(run.err.find("screenshot written to"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(picture.string() + ".partial"));
}

TEST(GameClient, KeepsItsBuiltShadersBesideTheSettings) {
    ScratchDir scratch("client-programs");
    // Each call uses the same scratch folder, so what one run stores is there for the next. The
    // order of the four runs below therefore matters.
    auto shot = [&](const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments{"--frames", "1", "--screenshot", (scratch / "shot.png").string(),
                                           "--settings", (scratch / "settings.db").string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return runGame(arguments, kNoDisplay);
    };
    const GameRun first = shot();
    if (first.exitCode == 1 && first.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no GL context on this machine: " << first.err;
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // A GL driver may support no program binary format at all, and then there is nothing to cache
    // or to test.
    if (first.err.find("the driver offers no program binaries") != std::string::npos)
        GTEST_SKIP() << "this driver keeps no program binaries: " << first.err;
    const std::filesystem::path folder = scratch / "shader-cache";
    // The folder was not named on the command line: it has to appear next to settings.db. The
    // count of 10 recurs in the three later checks, so a change in the number of programs built
    // must be made in all four.
    EXPECT_NE(first.err.find("shader cache: 0 programs loaded, 10 stored in " + folder.string()), std::string::npos)
        << first.err;

    const GameRun second = shot();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The comma before the zero matters: a bare "0 stored" would also match inside "10 stored".
    EXPECT_NE(second.err.find("shader cache: 10 programs loaded, 0 stored"), std::string::npos) << second.err;

    // Damaged files: reported, rebuilt and stored again; the picture is still taken.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Read in full before the stream below opens, since opening with trunc empties the file.
        const std::string bytes = readText(entry.path());
        // Keeps the first third, so 900 bytes become 300. The stream is a temporary and closes at
        // the end of the statement, so the cut file is on disk before the next run.
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 3);
    }
    const GameRun damaged = shot();
    ASSERT_EQ(damaged.exitCode, 0) << damaged.err;
    EXPECT_NE(damaged.err.find("cut short; rebuilt from source"), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("shader cache: 0 programs loaded, 10 stored"), std::string::npos) << damaged.err;

    // Elsewhere when asked.
    const GameRun moved = shot({"--shader-cache", (scratch / "elsewhere").string()});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    // The new folder starts empty, so all 10 are stored again although the default folder is full.
    EXPECT_NE(moved.err.find("10 stored in " + (scratch / "elsewhere").string()), std::string::npos) << moved.err;
}

TEST(GameClient, MarksItsFirstFrameWhenAsked) {
    ScratchDir scratch("client-mark");
    const GameRun headless =
        runGame({"--headless", "--frames", "3", "--mark-first-frame", "--settings", (scratch / "s.db").string()});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    // The first and last match are at the same place only if there is one match or none. The next
    // check rules out none.
    EXPECT_EQ(headless.out.find("first frame\n"), headless.out.rfind("first frame\n")) << "once";
    EXPECT_NE(headless.out.find("first frame\n"), std::string::npos) << headless.out;
    const GameRun unmarked = runGame({"--headless", "--frames", "3", "--settings", (scratch / "s.db").string()});
    EXPECT_EQ(unmarked.out.find("first frame"), std::string::npos) << unmarked.out;

    const GameRun windowed = runGame({"--frames", "1", "--mark-first-frame", "--screenshot",
                                      (scratch / "a.png").string(), "--settings", (scratch / "s.db").string()},
                                     kNoDisplay);
    if (windowed.exitCode == 1 && windowed.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no GL context on this machine: " << windowed.err;
    ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
    // Compares the whole of stdout, so any other line printed there by a windowed run breaks this.
    EXPECT_EQ(windowed.out, "first frame\n");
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
    // The size fields end at byte 23: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    ASSERT_GT(bytes.size(), 24u);
    // The PNG header's width and height, big-endian.
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        // The cast stops a byte of 0x80 or more from being sign-extended over the higher bits
        // where char is signed. For 2340 the bytes are 0, 0, 9, 36, and 9 * 256 + 36 = 2340.
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    EXPECT_EQ(word(16), 2340u);
    EXPECT_EQ(word(20), 1080u);
}

TEST(GameClient, RefusesAWindowNobodyCouldSee) {
    ScratchDir scratch("client-window");
    // With neither --headless nor --screenshot the game has to open a real window, which is what
    // must be refused.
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
    // A scene that cannot be found exits with 2, while the unwritable picture below exits with 1.
    EXPECT_EQ(noScene.exitCode, 2);
    EXPECT_NE(noScene.err.find("NoSuchScene"), std::string::npos) << noScene.err;

    const GameRun badPath =
        runGame({"--scene", "MyGame", "--frames", "1", "--screenshot",
                 (scratch / "no" / "such" / "folder" / "a.png").string(), "--settings", (scratch / "s.db").string()},
                kNoDisplay);
    EXPECT_EQ(badPath.exitCode, 1);
    const std::string unwritable = (scratch / "no" / "such" / "folder" / "a.png").string();
    // Matches the line through its newline, including the system's own reason, so the path must be
    // printed exactly as it was given.
    EXPECT_NE(badPath.err.find("outrigger: cannot write " + unwritable + ": No such file or directory\n"),
              std::string::npos)
        << badPath.err;
    // A failed write must not be followed by the message of success.
    EXPECT_EQ(badPath.err.find("screenshot written to"), std::string::npos) << badPath.err;
}

}  // namespace
}  // namespace outrigger::testing
