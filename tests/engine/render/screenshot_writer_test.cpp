// Screenshots written on the worker: every picture handed over is a whole PNG
// once the writer has finished (or is gone), read back pixel for pixel by
// another decoder, and a write that cannot happen is reported with its path.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/png_writer.hpp"
#include "engine/render/screenshot_writer.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

// Every channel varies across the picture, with flat runs and sharp edges, so that each row filter and
// the compressor's matches are exercised.
std::vector<std::uint8_t> pattern(int width, int height, int seed) {
    // Four bytes a pixel. The factors are widened to size_t before they are multiplied, so the
    // product is not worked out in int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
            // The casts keep the low eight bits, so long rows wrap: x 40 with seed 0 gives 280,
            // stored as 24. The seed shifts this channel, and so pictures made with different
            // seeds differ from their first pixel.
            p[0] = static_cast<std::uint8_t>(x * 7 + seed);
            p[1] = static_cast<std::uint8_t>(y * 3);
            // Squares of 8x8 pixels alternate between seed * 13 and 255. These are the flat runs
            // and sharp edges.
            p[2] = static_cast<std::uint8_t>((x / 8 + y / 8) % 2 ? 255 : seed * 13);
            // Alpha changes along both axes: x 3, y 5 gives 3 ^ 5 = 6, stored as 249. A decoder
            // that dropped or multiplied in alpha would not give the same bytes back.
            p[3] = static_cast<std::uint8_t>(255 - (x ^ y));
        }
    return rgba;
}

// What came back from a file. The pixels stay empty when decoding failed, which no expected
// pattern here matches.
struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Decoded decode(const std::filesystem::path& file) {
    const std::string bytes = readBytes(file);
    Decoded out;
    int channels = 0;
    // The pixels belong to stb and must go back through stbi_image_free, so that is the pointer's
    // deleter. The final 4 asks for RGBA whatever the file holds; channels receives the file's own
    // count, which is not checked.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                              &out.width, &out.height, &channels, 4),
        stbi_image_free);
    // A null result leaves the vector empty, so a broken file shows up as a failed comparison in
    // the test and not as a crash here.
    if (pixels) out.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(out.width) * out.height * 4);
    return out;
}

// The files may be read only after finish(), since the writing happens on another thread. The
// index serves as file name and as seed, so two pictures swapped on the way would be noticed.
TEST(ScreenshotWriter, EveryPictureIsWholeOnceFinished) {
    ScratchFolder scratch;
    struct Shot {
        int width, height;
    };
    // One pixel, one row, one column, a picture larger than one compressed chunk, and odd sizes.
    const std::vector<Shot> shots = {{1, 1}, {300, 1}, {1, 200}, {640, 360}, {33, 17}};
    ScreenshotWriter writer;
    for (std::size_t i = 0; i < shots.size(); ++i)
        writer.write(scratch / ("shot" + std::to_string(i) + ".png"),
                     pattern(shots[i].width, shots[i].height, static_cast<int>(i)), shots[i].width, shots[i].height);
    EXPECT_TRUE(writer.finish().empty());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        const Decoded read = decode(scratch / ("shot" + std::to_string(i) + ".png"));
        EXPECT_EQ(read.width, shots[i].width);
        EXPECT_EQ(read.height, shots[i].height);
        // Comparing the whole vectors checks the byte count as well as each channel.
        EXPECT_TRUE(read.rgba == pattern(shots[i].width, shots[i].height, static_cast<int>(i)));
        // The .partial name beside the picture must be gone by the time finish() returns.
        EXPECT_FALSE(std::filesystem::exists(scratch / ("shot" + std::to_string(i) + ".png.partial")));
    }
}

TEST(ScreenshotWriter, ClosingWaitsForWhatWasHandedOver) {
    ScratchFolder scratch;
    {
        // The closing brace destroys the writer without a call to finish(), so the decode below
        // finds a whole picture only if the destructor waits for the write of 1,920,000 bytes.
        ScreenshotWriter writer;
        writer.write(scratch / "last.png", pattern(800, 600, 3), 800, 600);
    }
    const Decoded read = decode(scratch / "last.png");
    EXPECT_EQ(read.width, 800);
    EXPECT_TRUE(read.rgba == pattern(800, 600, 3));
}

TEST(ScreenshotWriter, AWriteThatCannotHappenIsReportedWithItsPath) {
    ScratchFolder scratch;
    {
        // The inner scope closes the stream, so the plain file is on disk before a path is made
        // that treats it as a folder.
        std::ofstream blocker(scratch / "file");
        blocker << "not a folder";
    }
    std::filesystem::create_directory(scratch / "folder");
    struct Case {
        const char* what;
        std::filesystem::path path;
        // The start of the expected message, not all of it. The last case stops after the colon
        // because the system's wording for it is not pinned down.
        std::string error;
    };
    const std::vector<Case> cases = {
        {"a missing folder", scratch / "no" / "such" / "a.png",
         "cannot write " + (scratch / "no" / "such" / "a.png").string() + ": No such file or directory"},
        {"a file for a folder", scratch / "file" / "a.png",
         "cannot write " + (scratch / "file" / "a.png").string() + ": Not a directory"},
        {"a folder for the file", scratch / "folder", "cannot write " + (scratch / "folder").string() + ": "},
    };
    ScreenshotWriter writer;
    for (const Case& c : cases) writer.write(c.path, pattern(4, 4, 0), 4, 4);
    writer.write(scratch / "fine.png", pattern(4, 4, 1), 4, 4);
    // Failures come back in the order the writes were handed over, which lets failures[i] be held
    // against cases[i].
    const std::vector<std::string> failures = writer.finish();
    // An assertion that ends the test, because the loop below indexes failures by the cases'
    // count.
    ASSERT_EQ(failures.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(failures[i].rfind(cases[i].error, 0), 0u) << failures[i];
    }
    EXPECT_TRUE(decode(scratch / "fine.png").rgba == pattern(4, 4, 1)) << "one failure stops no other write";
    EXPECT_TRUE(writer.finish().empty()) << "each failure is reported once";
}

TEST(PngWriter, RefusesPixelsThatDoNotMakeThePicture) {
    ScratchFolder scratch;
    const std::filesystem::path file = scratch / "bad.png";
    struct Case {
        int width, height;
        std::size_t bytes;
        std::string error;
    };
    // 4x4 pixels need 4 * 4 * 4 = 64 bytes, so 63 is one short. Zero and negative sizes share one
    // message, and an empty buffer does not turn it into the other.
    const std::vector<Case> cases = {
        {0, 10, 0, file.string() + ": no pixels to write"},
        {10, -1, 0, file.string() + ": no pixels to write"},
        {4, 4, 63, file.string() + ": fewer pixels than 4x4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Status written = writePng(file, std::vector<std::uint8_t>(c.bytes), c.width, c.height);
        EXPECT_EQ(written.error(), c.error);
        // A refusal must come before the file is created, leaving nothing behind at the path.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace
}  // namespace outrigger::testing
