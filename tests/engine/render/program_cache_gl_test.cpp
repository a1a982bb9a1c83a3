// The program cache on the real driver: a renderer made from cached programs
// draws the same picture as one built from source, and damaged cache files
// are rebuilt, not trusted.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/game_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "engine/render/program_cache.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

// Draws the play scene on the real driver with a program cache and compares the pictures byte for
// byte. Each test passes caches over one scratch folder to draw(): the first finds nothing and
// stores, later ones load or, after damage, rebuild. Every makeCache() call gives a new object, so
// only the files carry over and the counts start from zero. The world is not stepped after SetUp,
// which keeps the pictures comparable.
constexpr int kPrograms =
    10;  // lit and vertex-lit, sky and its grid, unlit, shadow, flat, present, interface and its atlas

class ProgramCacheOnTheDriver : public ::testing::Test {
protected:
    void SetUp() override {
        GlWindowOptions options;
        options.width = 160;
        options.height = 90;
        options.offscreen = true;
        options.samples = 0;
        if (Status opened = window.create(options); !opened) GTEST_SKIP() << "no GL context here: " << opened.error();
        // Asked after the window opens, because the entry points are looked up in its GL context.
        if (!makeCache().available())
            GTEST_SKIP() << "this driver offers no program binaries (" << makeCache().driver()
                         << "): the renderer builds from source every time";
        ASSERT_EQ(game.load("MyGame").error(), "");
        for (int i = 0; i < 5; ++i) game.world().runFrame(0.02f);
    }

    ProgramCache makeCache() {
        return ProgramCache(scratch / "programs", window.gl(), ProgramBinaryApi::load(SDL_GL_GetProcAddress));
    }

    // The play scene drawn by a renderer made with the cache.
    std::vector<std::uint8_t> draw(ProgramCache& cache) {
        auto created = GlRenderer::create(window.gl(), &cache);
        EXPECT_TRUE(created) << created.error();
        // ASSERT cannot be used in a function that returns a value, so an empty vector tells the
        // caller that no renderer was made.
        if (!created) return {};
        std::unique_ptr<GlRenderer> renderer = std::move(created).value();
        int width = 0, height = 0;
        window.drawableSize(width, height);
        renderer->render(game.world(), UiDrawList{}, width, height, {});
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer->readPixels(rgba, width, height));
        return rgba;
    }

    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> found;
        // The iterator throws when the folder does not exist, so a store has to come first; the
        // order of the paths is unspecified.
        for (const auto& entry : std::filesystem::directory_iterator(scratch / "programs"))
            found.push_back(entry.path());
        return found;
    }

    ScratchFolder scratch;
    GlWindow window;
    HeadlessGame game;
};

TEST_F(ProgramCacheOnTheDriver, CachedProgramsDrawWhatBuiltOnesDraw) {
    ProgramCache first = makeCache();
    const std::vector<std::uint8_t> built = draw(first);
    // Without this, two failed draws would compare as equal empty pictures.
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(first.counts().stored, kPrograms);
    EXPECT_EQ(first.counts().loaded, 0);
    EXPECT_TRUE(first.notes().empty()) << first.notes()[0];
    EXPECT_EQ(files().size(), static_cast<std::size_t>(kPrograms));

    ProgramCache second = makeCache();
    const std::vector<std::uint8_t> cached = draw(second);
    EXPECT_EQ(second.counts().loaded, kPrograms);
    EXPECT_EQ(second.counts().stored, 0);
    EXPECT_TRUE(cached == built) << "the cached programs draw another picture";
}

TEST_F(ProgramCacheOnTheDriver, DamagedFilesAreRebuilt) {
    ProgramCache first = makeCache();
    const std::vector<std::uint8_t> built = draw(first);
    ASSERT_EQ(files().size(), static_cast<std::size_t>(kPrograms));
    // Each file damaged its own way: cut short, emptied, a byte of the binary changed, garbage, doubled.
    int kind = 0;
    for (const std::filesystem::path& file : files()) {
        std::string bytes = readBytes(file);
        // With ten files, the first four get one kind of damage each and the other six are
        // doubled. Which program gets which kind depends on the folder's listing order.
        switch (kind++) {
            case 0: bytes.resize(bytes.size() / 2); break;
            case 1: bytes.clear(); break;
            // XOR with a nonzero value always changes the byte, and the file keeps its length.
            case 2: bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55); break;
            case 3: bytes.assign(bytes.size(), '\x7f'); break;
            default: bytes += bytes; break;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    ProgramCache damaged = makeCache();
    EXPECT_TRUE(draw(damaged) == built);
    EXPECT_EQ(damaged.counts().rejected, kPrograms);
    EXPECT_EQ(damaged.counts().stored, kPrograms);
    EXPECT_EQ(damaged.notes().size(), static_cast<std::size_t>(kPrograms));

    // A further cache has to load all ten, which shows that the rebuild replaced the damaged files
    // with usable ones.
    ProgramCache repaired = makeCache();
    EXPECT_TRUE(draw(repaired) == built);
    EXPECT_EQ(repaired.counts().loaded, kPrograms);
}

}  // namespace
}  // namespace outrigger::testing
