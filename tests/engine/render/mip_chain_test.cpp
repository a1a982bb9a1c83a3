// The textures' smaller levels made on the CPU: the sizes GL expects down to
// 1x1, colour averaged in linear light and alpha as it stands, and the
// threaded painting giving the same pixels as painting one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/mip_chain.hpp"
#include "engine/render/procedural_textures.hpp"

namespace outrigger::testing {
namespace {

TextureImage filled(int width, int height, std::vector<std::uint8_t> texel) {
    TextureImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), texel.begin(), texel.end());
    return image;
}

TEST(MipChain, HasEveryLevelDownToOneTexel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const std::vector<Case> cases = {
        {1, 1, {{1, 1}}},
        {4, 1, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 4}, {1, 2}, {1, 1}}},
        {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {256, 256, {{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<TextureImage> levels = srgbMipChain(filled(c.width, c.height, {10, 20, 30, 40}));
        ASSERT_EQ(levels.size(), c.sizes.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba.size(), static_cast<std::size_t>(c.sizes[i].first * c.sizes[i].second * 4));
        }
    }
}

TEST(MipChain, AFlatColourStaysExactlyAtEveryLevel) {
    // Every code through the linear-light round trip: a flat tile must not drift darker or lighter.
    for (int code = 0; code < 256; ++code) {
        const auto v = static_cast<std::uint8_t>(code);
        const auto a = static_cast<std::uint8_t>(255 - code);
        const std::vector<TextureImage> levels = srgbMipChain(filled(4, 4, {v, v, v, a}));
        for (const TextureImage& level : levels)
            for (std::size_t i = 0; i < level.rgba.size(); i += 4) {
                ASSERT_EQ(level.rgba[i], v) << "code " << code;
                ASSERT_EQ(level.rgba[i + 3], a) << "code " << code;
            }
    }
}

TEST(MipChain, ColourIsAveragedInLinearLightAndAlphaAsItStands) {
    // Black and white texels: half the light is sRGB 188, not the 128 of averaging the codes.
    TextureImage checker{2, 2, {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0}};
    const std::vector<TextureImage> levels = srgbMipChain(checker);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].rgba, (std::vector<std::uint8_t>{188, 188, 188, 128}));
    // One channel at a time: each is averaged on its own.
    TextureImage stripes{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    EXPECT_EQ(srgbMipChain(stripes)[1].rgba, (std::vector<std::uint8_t>{188, 0, 188, 255}));
}

TEST(MipChain, ThreadedPaintingGivesThePixelsOfPaintingOneByOne) {
    const std::vector<std::vector<TextureImage>> painted = paintProceduralTextures();
    const std::vector<std::string>& names = proceduralTextureNames();
    ASSERT_EQ(painted.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::vector<TextureImage> alone = srgbMipChain(*paintProceduralTexture(names[i]));
        ASSERT_EQ(painted[i].size(), alone.size());
        for (std::size_t level = 0; level < alone.size(); ++level)
            EXPECT_TRUE(painted[i][level].rgba == alone[level].rgba) << "level " << level;
    }
}

}  // namespace
}  // namespace outrigger::testing
